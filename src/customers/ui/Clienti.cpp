/*
 * Implements the customer card window. It builds the edit fields from kFields into five titled
 * sections, adds a command column and a bottom bar with the arrows and the position, and wires
 * each command to its slot. m_controls wraps the line edits, the "Da ricontattare" box, six hidden
 * attachment labels and the position label, so that CardCommands can read, show and save the
 * record. Typing rules run on each user edit and, through eventFilter, when a field loses the
 * focus. Every command that would replace or leave the card (New, the arrows through
 * ShowCustomerCard, closing) first asks mayLeaveCard, which compares the values with the last
 * snapshot. A show started by the program blanks the card.
 */
#include "customers/ui/Clienti.h"

#include "app/ui/FieldFrame.h"
#include "app/ui/FieldGuard.h"
#include "app/Formats.h"
#include "app/ui/Guida.h"
#include "app/ui/Interaction.h"
#include "app/ui/KeyFilter.h"
#include "app/ui/LineEdits.h"
#include "app/ui/OpenURL.h"
#include "app/ProgramFolder.h"
#include "app/ui/PictureButton.h"
#include "app/ui/StatusLine.h"
#include "app/ui/Theme.h"
#include "app/Text.h"
#include "app/ui/Commands.h"
#include "app/ui/SlotGuard.h"
#include "checks/ui/CalcolaCF.h"
#include "checks/ui/Carta.h"
#include "checks/ui/CodFisc.h"
#include "checks/ui/Iban.h"
#include "checks/ui/PartitaIVA.h"
#include "customers/ui/AllegaCartella.h"
#include "customers/ui/CardCommands.h"
#include "customers/ui/Cartella.h"
#include "customers/CustomerRecord.h"
#include "customers/MailTo.h"
#include "reports/ui/CustomerSheet.h"
#include "export/ui/ExpClienti.h"
#include "lists/ui/Ricontatta.h"
#include "lists/ui/TrovaClienti.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace {

using namespace CustomerRecord;

// Upper uppercases while typing. TrimmedUpper and Province also trim. Trimmed only trims.
// DigitKeys filters keys instead of rewriting the text. Trimmed and Province are applied again
// when the field is left.
enum class Rule { None, Upper, TrimmedUpper, Trimmed, Province, DigitKeys };

// One edit field of the card, in record order: its record field, label,
// input rule and place in its section (row, column and span on a 12-column
// grid). The tab order and the Enter chain follow the places, section by
// section, row by row, left to right (readingOrder); the control is "txt" +
// the field name, its highlight frame "eff" + the field name.
struct CardField {
    Field field;
    const char *label;
    Rule rule;
    int section, row, column, span;
    const char *checkButton;
};

// Index i must hold Field i: m_editors, m_lineEdits and fieldText are all indexed by Field values,
// for example m_editors[Cliente]. The array order is not the reading order; PartitaIva is listed
// after ScadeCarta but sits at section 2, row 0, column 6, ahead of Carta's row 1.
constexpr CardField kFields[TfrmClienti::EditCount] = {
    {Cliente, "Cognome e nome o ragione sociale:", Rule::None, 0, 0, 0, 8, nullptr},
    {DataNasc, "Data di nascita:", Rule::None, 0, 0, 8, 4, nullptr},
    {ComuneNasc, "Comune di nascita:", Rule::None, 0, 1, 0, 5, nullptr},
    {ProvNasc, "Prov.", Rule::Province, 0, 1, 5, 2, nullptr},
    {Sesso, "Sesso:", Rule::Upper, 0, 1, 7, 1, nullptr},
    {Recapito, "Telefono preferenziale:", Rule::None, 0, 1, 8, 4, nullptr},
    {IndirizzoRes, "Indirizzo e numero civico:", Rule::None, 0, 2, 0, 5, nullptr},
    {ProvRes, "Prov.", Rule::Province, 0, 2, 5, 2, nullptr},
    {ComuneRes, "Comune di residenza:", Rule::None, 0, 2, 7, 3, nullptr},
    {CapRes, "CAP:", Rule::Upper, 0, 2, 10, 2, nullptr},
    {Estremi, "Modalit\u00E0 di pagamento:", Rule::None, 0, 3, 0, 12, nullptr},
    {TelCasa, "Tel. casa:", Rule::None, 1, 0, 0, 3, nullptr},
    {TelUff, "Tel. ufficio:", Rule::None, 1, 0, 3, 3, nullptr},
    {TelCel, "Tel. cellulare:", Rule::None, 1, 0, 6, 3, nullptr},
    {Fax, "Fax:", Rule::None, 1, 0, 9, 3, nullptr},
    {Email, "E-mail:", Rule::Trimmed, 1, 1, 0, 12, "btnEmail"},
    {CodFisc, "Codice fiscale:", Rule::TrimmedUpper, 2, 0, 0, 6, "btnCodFisc"},
    {Carta, "Carta di credito n.", Rule::DigitKeys, 2, 1, 0, 6, "btnCarta"},
    {ScadeCarta, "Scadenza:", Rule::None, 2, 1, 6, 6, nullptr},
    {PartitaIva, "Partita IVA:", Rule::DigitKeys, 2, 0, 6, 6, "btnPartitaIva"},
    {Iban, "IBAN:", Rule::TrimmedUpper, 2, 2, 0, 12, "btnIban"},
    {Documento, "Tipo e numero documento:", Rule::None, 3, 0, 0, 12, nullptr},
    {EnteRil, "Ente di rilascio:", Rule::None, 3, 1, 0, 7, nullptr},
    {DataRil, "Data di rilascio:", Rule::None, 3, 1, 7, 5, nullptr},
    {Servizi, "Prodotti o servizi abitualmente richiesti:", Rule::None, 3, 2, 0, 12, nullptr},
    {Tariffa, "Tariffa applicata:", Rule::None, 3, 3, 0, 8, nullptr},
    {Tessera, "Tessera n.", Rule::None, 3, 3, 8, 4, nullptr},
    {Questioni, "Questioni in sospeso:", Rule::None, 4, 0, 0, 12, nullptr},
    {Note, "Note:", Rule::None, 4, 2, 0, 12, nullptr},
};

// Indexed by CardField::section. Section s is built as "panSezione" s+1.
const char *const kSectionTitles[] = {
    "Dati anagrafici", "Recapiti telefonici ed e-mail", "Dati fiscali e di pagamento",
    "Documento e servizi", "Questioni in sospeso e note"};

// A single space-separated string split into the list items of the province drop-downs.
const QStringList kProvinces = QStringLiteral(
    "AG AL AN AO AP AQ AR AT AV BA BG BI BL BN BO BR BS BT BZ CA CB CE CH CI CL CN CO CR CS CT CZ "
    "EE EN FC FE FG FI FM FO FR GE GO GR IM IS KR LC LE LI LO LT LU MB MC MD ME MI MN MO MS MT NA "
    "NO NU OG OR OT PA PC PD PE PG PI PN PO PR PT PU PV PZ RA RC RE RG RI RM RN RO SA SI SO SP SR "
    "SS SV TA TE TN TO TP TR TS TV UD VA VB VC VE VI VR VT VV").split(QLatin1Char(' '));

using Command = Commands::Command<TfrmClienti>;

// Each entry gives the object name, caption, glyph, colour, status hint and slot that
// Commands::build uses to make its button.
const Command kColumnCommands[] = {
    {"cmdNuovo", "Nuovo", "\u271A", Theme::Colour::Blue, "Prepara la schermata per la registrazione di una nuova scheda.", &TfrmClienti::cmdNuovoClick},
    {"cmdDuplica", "Duplica", "\u2750", Theme::Colour::Steelgrey, "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.", &TfrmClienti::cmdDuplicaClick},
    {"cmdFile", "Allega file", "\u2756", Theme::Colour::Purple, "Allega file alla scheda.", &TfrmClienti::cmdFileClick},
    {"cmdSalva", "Salva", "\u2714", Theme::Colour::Green, "Salva la scheda in archivio.", &TfrmClienti::cmdSalvaClick},
    {"cmdTrova", "Trova", "\u2315", Theme::Colour::FindBlue, "Trova una scheda in archivio.", &TfrmClienti::cmdTrovaClick},
    {"cmdAnteprima", "Anteprima", "\u25A4", Theme::Colour::Teal, "Visualizza l'anteprima di stampa della scheda.", &TfrmClienti::cmdAnteprimaClick},
    {"cmdStampa", "Stampa", "\u2261", Theme::Colour::Charcoal, "Stampa la scheda.", &TfrmClienti::cmdStampaClick},
    {"cmdPDF", "Crea PDF", "\u2B07", Theme::Colour::Red, "Esporta la scheda in formato PDF.", &TfrmClienti::cmdPDFClick},
    {"cmdRicontatta", "Da ricontattare", "\u260E", Theme::Colour::Pumpkin, "Visualizza il riepilogo delle persone da ricontattare.", &TfrmClienti::cmdRicontattaClick},
    {"cmdEsporta", "Esporta archivio", "\u21EA", Theme::Colour::DarkGreen, "Esporta le schede in archivio in un file di Microsoft Excel.", &TfrmClienti::cmdEsportaClick},
    {"cmdGuida", "Guida", "?", Theme::Colour::HelpBlue, "Visualizza la guida in linea.", &TfrmClienti::cmdGuidaClick},
    {"cmdEsci", "Esci", "\u2715", Theme::Colour::DarkRed, "Esci dalla schermata di lavoro corrente.", &TfrmClienti::cmdEsciClick},
};

// Their captions are empty because they show glyphs only. buildBottomBar places the position label
// between cmdIndietro and cmdAvanti.
const Command kArrowCommands[] = {
    {"cmdPrimo", "", "\u21E4", Theme::Colour::Blue, "Visualizza la prima scheda in archivio.", &TfrmClienti::cmdPrimoClick},
    {"cmdIndietro", "", "\u25C0", Theme::Colour::Blue, "Visualizza la scheda precedente in archivio.", &TfrmClienti::cmdIndietroClick},
    {"cmdAvanti", "", "\u25B6", Theme::Colour::Blue, "Visualizza la scheda successiva in archivio.", &TfrmClienti::cmdAvantiClick},
    {"cmdUltimo", "", "\u21E5", Theme::Colour::Blue, "Visualizza l'ultima scheda in archivio.", &TfrmClienti::cmdUltimoClick},
};

// The small buttons beside some fields.
const Command kCheckButtons[] = {
    {"btnEmail", "", "\u2709", Theme::Colour::Blue, "Invia una e-mail all'indirizzo indicato.", &TfrmClienti::btnEmailClick},
    {"btnCodFisc", "", "\u2713", Theme::Colour::Blue, "Verifica il codice fiscale.", &TfrmClienti::btnCodFiscClick},
    {"btnCarta", "", "\u2713", Theme::Colour::Blue, "Verifica il numero di carta di credito.", &TfrmClienti::btnCartaClick},
    {"btnPartitaIva", "", "\u2713", Theme::Colour::Blue, "Verifica il numero di partita IVA.", &TfrmClienti::btnPartitaIvaClick},
    {"btnIban", "", "\u2713", Theme::Colour::Blue, "Verifica l'IBAN.", &TfrmClienti::btnIbanClick},
};

// Beside the codice fiscale's check button.
const Command kComputeCodFisc = {"btnCalcolaCF", "", "\u2211", Theme::Colour::Blue,
                                 "Calcola il codice fiscale dai dati anagrafici.", &TfrmClienti::btnCalcolaCFClick};

// Commands use the captioned size. Check buttons give no captioned size and only a small plain
// size.
const Commands::Shape kCommandShape = {QSize(150, 48), QSize(36, 30)};
const Commands::Shape kCheckButtonShape = {QSize(), QSize(26, 24), PictureButton::Style::Small};

// The status text shown before any hint replaces it.
const QString kCreationText = QStringLiteral("Pronto per archiviare una nuova scheda...");

// The fields by their place on the card, as the eye reads them.
std::array<int, TfrmClienti::EditCount> readingOrder()
{
    std::array<int, TfrmClienti::EditCount> order{};
    for (int i = 0; i < TfrmClienti::EditCount; ++i)
        order[size_t(i)] = i;
    // A stable sort by (section, row, column), so fields with equal places keep their array order.
    // The order is built again on every Enter press and on every tab-chain build.
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
        const CardField &x = kFields[a];
        const CardField &y = kFields[b];
        return std::tie(x.section, x.row, x.column) < std::tie(y.section, y.row, y.column);
    });
    return order;
}

QString controlName(const char *prefix, Field field)
{
    // For example, prefix "txt" with a field's layout name gives that edit's object name.
    return QLatin1String(prefix) + QLatin1String(layout().name(field));
}

} // namespace

TfrmClienti::TfrmClienti(QWidget *parent)
    : QWidget(parent)
{
    Formats::apply();
    setObjectName(QStringLiteral("frmClienti"));
    setWindowTitle(QStringLiteral(" Quorvia 3.0 - Anagrafica Clienti"));
    buildWindow();
}

// Hidden while still whole: hiding moves the focus, and a province field
// losing it runs this window's rules, which must not meet a half-destroyed
// window.
TfrmClienti::~TfrmClienti()
{
    hide();
}

void TfrmClienti::buildWindow()
{
    setFont(Theme::text(14));

    panInfo = new QLabel(kCreationText);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    // m_statusLine must exist before the sections and commands are built, because they register
    // their hints and backgrounds with it.
    m_statusLine = new StatusLine(panInfo, this);

    auto *centre = new QWidget;
    centre->setObjectName(QStringLiteral("panCentrale"));
    auto *centreLayout = new QHBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(12);
    centreLayout->addWidget(buildSections(), 1);
    centreLayout->addWidget(buildCommandColumn());

    // The card keeps its natural size, centred in the maximised window.
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("panScheda"));
    // Row and column stretches 0 and 2 centre the panel. Column 1, weighted 100 to 1, takes nearly
    // all the width up to the panel's 1560-pixel limit.
    panel->setMaximumWidth(1560);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(centre, 1);
    panelLayout->addWidget(buildBottomBar());
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(16, 12, 16, 8);
    outer->addWidget(panel, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(1, 100);
    outer->setColumnStretch(2, 1);

    // The six attachment texts have no visible field. These labels hold them in record order, with
    // names in 0 to 2 and descriptions in 3 to 5, and are named "lbl" plus the field name from
    // File01 on.
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(controlName("lbl", Field(File01 + i)));
        label->hide();
        attachmentLabels[i] = label;
    }

    m_statusLine->addBackground(this);
    m_statusLine->addBackground(centre);
    m_statusLine->addBackground(panel);

    // Built only after buildSections and buildBottomBar, which create chkRicontatta and
    // lblPosizione. The aggregate order is edits, flag, attachments, position, baseline,
    // unchanged.
    m_controls = {{m_lineEdits.begin(), m_lineEdits.end()}, chkRicontatta, attachmentLabels, lblPosizione, {}, {}};
    // Runs after every widget exists, because the chain finds the buttons by object name.
    setTabChain();
    Theme::apply(this, Theme::Look::CustomerCard);
    FieldGuard::guardFields(this);
}

QWidget *TfrmClienti::buildSections()
{
    // Sections 0 to 2 stack in the left column. Section 3 sits top right, and section 4 spans the
    // two rows below it.
    QFrame *sections[5];
    QGridLayout *grids[5];
    auto *area = new QWidget;
    auto *areaLayout = new QGridLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(10);
    for (int s = 0; s < 5; ++s) {
        sections[s] = new QFrame;
        sections[s]->setObjectName(QStringLiteral("panSezione%1").arg(s + 1));
        sections[s]->setProperty("section", true);
        auto *layout = new QVBoxLayout(sections[s]);
        layout->setContentsMargins(12, 8, 12, 10);
        layout->setSpacing(4);
        auto *title = new QLabel(QString::fromUtf8(kSectionTitles[s]));
        title->setProperty("sectionTitle", true);
        layout->addWidget(title);
        grids[s] = new QGridLayout;
        grids[s]->setHorizontalSpacing(8);
        grids[s]->setVerticalSpacing(0);
        // Twelve equally stretched columns make a field's span a fixed share of its section's
        // width. For example, span 6 is half.
        for (int c = 0; c < 12; ++c)
            grids[s]->setColumnStretch(c, 1);
        layout->addLayout(grids[s]);
        // The stretch keeps the fields at the top of a section that is taller than they need.
        layout->addStretch();
        m_statusLine->addBackground(sections[s]);
    }
    areaLayout->addWidget(sections[0], 0, 0);
    areaLayout->addWidget(sections[1], 1, 0);
    areaLayout->addWidget(sections[2], 2, 0);
    areaLayout->addWidget(sections[3], 0, 1);
    areaLayout->addWidget(sections[4], 1, 1, 2, 1);
    areaLayout->setColumnStretch(0, 1);
    areaLayout->setColumnStretch(1, 1);

    const RecordLayout &record = CustomerRecord::layout();
    for (int i = 0; i < EditCount; ++i) {
        const CardField &entry = kFields[i];
        QWidget *editor;
        QLineEdit *line;
        // The combo is editable and starts with no item. NoInsert keeps typed text out of the
        // list, and without a completer typing is not auto-finished.
        if (entry.rule == Rule::Province) {
            auto *combo = new QComboBox;
            combo->setEditable(true);
            combo->addItems(kProvinces);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            combo->setCurrentIndex(-1);
            combo->setMaxVisibleItems(16);
            line = combo->lineEdit();
            // Choosing an item from the list applies the same rule as typing.
            connect(combo, &QComboBox::textActivated, this, [this, i](const QString &) {
                applyTypingRule(i);
            });
            editor = combo;
        } else {
            line = new QLineEdit;
            editor = line;
        }
        editor->setObjectName(controlName("txt", entry.field));
        // The edit cannot hold more than the record field can store.
        line->setMaxLength(record.capacity(entry.field));
        m_editors[i] = editor;
        m_lineEdits[i] = line;
        line->installEventFilter(this);
        // A combo edit takes the focus itself (its line edit is only its
        // proxy): the province rules watch the combo.
        if (editor != line)
            editor->installEventFilter(this);
        // Keys and input are restricted to digits.
        if (entry.rule == Rule::DigitKeys) {
            line->installEventFilter(new DigitKeyFilter(false, line));
            FieldGuard::acceptOnly(line, FieldInput::Accepts::Digits);
        }
        if (entry.rule == Rule::DigitKeys || entry.field == Iban) {
            // Numbers and codes are often copied in groups ("IT60 X054 ..."):
            // the blanks go before the field's capacity applies, which the
            // guard keeps instead of the edit's own cut.
            line->setMaxLength(32767);
            FieldGuard::limitTyped(line, record.capacity(entry.field));
            FieldGuard::dropPastedBlanks(line);
        }
        // textEdited fires only for the user's own edits, so a record loaded with setText is not
        // rewritten.
        connect(line, &QLineEdit::textEdited, this, [this, i] { applyTypingRule(i); });
        // Enter moves to the next field in reading order. The modulo wraps the last field back to
        // the first, for example from Note to Cliente.
        connect(line, &QLineEdit::returnPressed, this, [this, i] {
            const auto order = readingOrder();
            const auto at = std::find(order.begin(), order.end(), i) - order.begin();
            m_editors[size_t(order[size_t((at + 1) % EditCount)])]->setFocus(Qt::TabFocusReason);
        });

        // The frame takes the "eff" name and draws the highlight around the editor.
        auto *frame = new FieldFrame(editor, controlName("eff", entry.field), QColor(Theme::Colour::Highlight));
        QWidget *cell = frame;
        // A field with a check button gets a row with the framed editor and its button. The codice
        // fiscale also gets the compute button.
        if (entry.checkButton) {
            cell = new QWidget;
            auto *row = new QHBoxLayout(cell);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(2);
            row->addWidget(frame, 1);
            for (const Command &b : kCheckButtons) {
                if (qstrcmp(b.name, entry.checkButton) == 0)
                    row->addWidget(Commands::build(this, m_statusLine, b, kCheckButtonShape));
            }
            if (entry.field == CodFisc)
                row->addWidget(Commands::build(this, m_statusLine, kComputeCodFisc, kCheckButtonShape));
        }
        auto *label = new QLabel(QString::fromUtf8(entry.label));
        label->setObjectName(QStringLiteral("lbl") + QLatin1String(record.name(entry.field)));
        label->setBuddy(editor);
        QGridLayout *grid = grids[entry.section];
        // Each field row takes two grid rows: field row r puts its label at grid row 2r and its
        // editor at 2r+1.
        grid->addWidget(label, entry.row * 2, entry.column, 1, entry.span);
        grid->addWidget(cell, entry.row * 2 + 1, entry.column, 1, entry.span);

        // Questioni's editor fills grid rows 0 and 1, and Note's row 2 starts at grid row 4. The
        // holder goes into grid row 2, between them.
        if (entry.field == Questioni) {
            chkRicontatta = new QCheckBox(QStringLiteral("Da ricontattare"));
            chkRicontatta->setObjectName(QStringLiteral("chkRicontatta"));
            m_statusLine->addHint(chkRicontatta, QStringLiteral(
                "Spunta questa casella per indicare che il cliente \u00E8 da ricontattare per questioni in sospeso."));
            auto *folder = new PictureButton(QStringLiteral("cmdAssocia"), QStringLiteral("Cartella associata"),
                                             QStringLiteral("\u2302"), QColor(Theme::Colour::Copper));
            // A fixed size keeps the folder button the same in every layout.
            folder->setFixedSize(170, 46);
            SlotGuard::connect(folder, &PictureButton::clicked, this, &TfrmClienti::cmdAssociaClick);
            m_statusLine->addHint(folder, QStringLiteral("Gestisci la cartella associata alla scheda."));
            auto *holder = new QWidget;
            holder->setObjectName(QStringLiteral("panCartella"));
            m_statusLine->addBackground(holder);
            auto *row = new QHBoxLayout(holder);
            row->setContentsMargins(3, 6, 3, 6);
            row->addWidget(chkRicontatta);
            row->addStretch();
            row->addWidget(folder);
            grid->addWidget(holder, 2, 0, 1, 12);
        }
    }
    return area;
}

QWidget *TfrmClienti::buildCommandColumn()
{
    auto *column = new QFrame;
    column->setObjectName(QStringLiteral("panComandi"));
    column->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    for (const Command &c : kColumnCommands) {
        // Full height where there is room; lower, all twelve still whole, on
        // a short screen.
        PictureButton *button = Commands::build(this, m_statusLine, c, kCommandShape);
        button->setFixedWidth(kCommandShape.captioned.width());
        button->setMinimumHeight(34);
        button->setMaximumHeight(kCommandShape.captioned.height());
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        layout->addWidget(button);
        // The stretch after Guida pushes Esci to the bottom of the column.
        if (qstrcmp(c.name, "cmdGuida") == 0)
            layout->addStretch();
    }
    m_statusLine->addBackground(column);
    return column;
}

QWidget *TfrmClienti::buildBottomBar()
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("panBarra"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 4, 12, 4);
    // The status line keeps at least 300 pixels when the window is narrow.
    panInfo->setMinimumWidth(300);
    layout->addWidget(panInfo, 1);
    lblPosizione = new QLabel;
    lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setMinimumWidth(70);
    QFont bold = lblPosizione->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblPosizione->setFont(bold);
    m_statusLine->addBackground(lblPosizione);
    for (const Command &c : kArrowCommands) {
        layout->addWidget(Commands::build(this, m_statusLine, c, kCommandShape));
        // The position label ends up between the back arrow and the forward arrow.
        if (qstrcmp(c.name, "cmdIndietro") == 0)
            layout->addWidget(lblPosizione);
    }
    m_statusLine->addBackground(bar);
    return bar;
}

// Tab goes round the card as it reads: the fields with the check button
// beside each, the box and the folder after the pending questions; then
// the command column and the arrows of the bottom bar.
void TfrmClienti::setTabChain()
{
    QList<QWidget *> chain;
    for (int i : readingOrder()) {
        chain.append(m_editors[size_t(i)]);
        if (const char *button = kFields[i].checkButton)
            chain.append(findChild<QWidget *>(QLatin1String(button)));
        if (kFields[i].field == CodFisc)
            chain.append(findChild<QWidget *>(QLatin1String(kComputeCodFisc.name)));
        if (kFields[i].field == Questioni)
            chain << chkRicontatta << findChild<QWidget *>(QStringLiteral("cmdAssocia"));
    }
    for (const Command &c : kColumnCommands)
        chain.append(findChild<QWidget *>(QLatin1String(c.name)));
    for (const Command &c : kArrowCommands)
        chain.append(findChild<QWidget *>(QLatin1String(c.name)));
    // Links each widget to the next one in the list.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QString TfrmClienti::fieldText(int field) const
{
    // field is a Field value, so this relies on kFields being in Field order.
    return m_lineEdits[field]->text();
}

void TfrmClienti::setFieldText(int field, const QString &text)
{
    m_lineEdits[field]->setText(text);
}

QStringList TfrmClienti::cardValues() const
{
    return m_controls.values();
}

void TfrmClienti::ShowCustomerCard(const QStringList &record, qint64 position)
{
    // Taken before mayLeaveCard, because a save there can rewrite the position label.
    const bool sameCard = position == CardStore::positionFromText(lblPosizione->text());
    if (!mayLeaveCard())
        return;
    // The card on screen, saved just now, is read again: the record handed
    // in was read before the save.
    m_controls.show(sameCard ? CardCommands::readAgain(FileName, CustomerRecord::layout(), position, record) : record,
                    position);
}

bool TfrmClienti::mayLeaveCard()
{
    // Any difference between the values and the last snapshot counts as an unsaved edit, including
    // the flag and the attachment texts.
    return CardCommands::mayReplace(this, cardValues() != m_controls.unchanged, [this] { return saveCard(); });
}

void TfrmClienti::putAttachments(const QStringList &texts)
{
    // texts.value gives an empty string past the end, so a short list blanks the remaining labels.
    for (int i = 0; i < int(attachmentLabels.size()); ++i)
        attachmentLabels[size_t(i)]->setText(texts.value(i));
}

namespace {

Field cardFieldOf(HandBack::PersonalData::Item item)
{
    using Personal = HandBack::PersonalData::Item;
    switch (item) {
    case Personal::Name: return Cliente;
    case Personal::BirthDate: return DataNasc;
    case Personal::BirthTown: return ComuneNasc;
    case Personal::BirthProvince: return ProvNasc;
    case Personal::Sex: return Sesso;
    case Personal::CodFisc: return CodFisc;
    }
    // A value not covered by the switch falls back to the name field.
    return Cliente;
}

} // namespace

QString TfrmClienti::personalField(PersonalData::Item item) const
{
    return fieldText(cardFieldOf(item));
}

void TfrmClienti::putPersonalField(PersonalData::Item item, const QString &text)
{
    setFieldText(cardFieldOf(item), text);
}

qint64 TfrmClienti::position() const
{
    return CardStore::positionFromText(lblPosizione->text());
}

void TfrmClienti::applyTypingRule(int i)
{
    QLineEdit *edit = m_lineEdits[i];
    switch (kFields[i].rule) {
    case Rule::Upper:
        // Upper does not trim, so leading and trailing blanks stay.
        replaceText(edit, Text::upperAscii(edit->text()));
        break;
    case Rule::TrimmedUpper:
    case Rule::Province:
        replaceText(edit, Text::upperAscii(Text::trimmed(edit->text())));
        break;
    case Rule::Trimmed:
        replaceText(edit, Text::trimmed(edit->text()));
        break;
    case Rule::None:
    case Rule::DigitKeys:
        break;
    }
}

void TfrmClienti::applyLeavingRule(int i)
{
    // Only these two rules run again on leaving. The others change the text only as the user
    // types.
    if (kFields[i].rule == Rule::Trimmed || kFields[i].rule == Rule::Province)
        applyTypingRule(i);
}

bool TfrmClienti::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
        // The list of a province opening or closing, or another window
        // coming to the front, is no entering or leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // For a province field, a focus change caused by its own popup or by window activation is
        // ignored. A non-province field applies its leaving rule on every focus loss.
        const bool fieldChange = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
        for (int i = 0; i < EditCount; ++i) {
            // Both the combo and its line edit are watched, so either one matches the province
            // field.
            if (m_lineEdits[i] != watched && m_editors[i] != watched)
                continue;
            if (kFields[i].rule == Rule::Province && !fieldChange)
                continue;
            if (event->type() == QEvent::FocusOut) {
                applyLeavingRule(i);
            } else if (kFields[i].rule == Rule::Province) {
                // The drop-down starts with no item selected; the text stays.
                auto *combo = static_cast<QComboBox *>(m_editors[i]);
                const QString text = combo->currentText();
                // The blocker keeps the reset from sending the combo's change signals.
                const QSignalBlocker blocker(combo);
                combo->setCurrentIndex(-1);
                combo->setEditText(text);
            }
        }
    }
    // The event is never consumed and always passes on to the standard handling.
    return QWidget::eventFilter(watched, event);
}

void TfrmClienti::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show, one that comes from the window system, keeps the card. Only a show
    // started by the program blanks it.
    if (!event->spontaneous())
        blankCard();
}

void TfrmClienti::closeEvent(QCloseEvent *event)
{
    if (!mayLeaveCard()) {
        // Ignoring the event keeps the window open on the card with its edits.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TfrmClienti::cmdNuovoClick()
{
    if (mayLeaveCard())
        blankCard();
}

void TfrmClienti::blankCard()
{
    for (QLineEdit *edit : m_lineEdits)
        edit->clear();
    chkRicontatta->setChecked(false);
    for (QLabel *label : attachmentLabels)
        label->clear();
    for (int i = 0; i < EditCount; ++i) {
        // Reset so that the province list reopens with no item chosen.
        if (kFields[i].rule == Rule::Province)
            static_cast<QComboBox *>(m_editors[i])->setCurrentIndex(-1);
    }
    lblPosizione->clear();
    // The snapshot is taken after clearing, so a blank card has no pending edits until something
    // is typed.
    m_controls.markUnchanged();
    m_editors[Cliente]->setFocus();
}

void TfrmClienti::cmdSalvaClick()
{
    saveCard();
}

bool TfrmClienti::saveCard()
{
    // The name is required. A name of blanks alone counts as empty.
    if (Text::trimmed(fieldText(Cliente)).isEmpty()) {
        MessageBox::warning(this, QStringLiteral(
            "Attenzione: per salvare la scheda \u00E8 necessario indicare il nome del cliente."));
        m_editors[Cliente]->setFocus();
        return false;
    }
    std::vector<CardCommands::NamedText> texts;
    for (int i = 0; i < EditCount; ++i) {
        QString name = QString::fromUtf8(kFields[i].label);
        // The user sees the label without its colon, for example "Data di nascita". "Prov." keeps
        // its dot.
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        texts.push_back({name, m_lineEdits[i], nullptr});
    }
    // Only the descriptions, labels 3 to 5, are screened. The attachment names in 0 to 2 are not.
    for (int i = 0; i < 3; ++i)
        texts.push_back({QStringLiteral("Descrizione del file allegato %1").arg(i + 1), nullptr,
                         attachmentLabels[size_t(3 + i)]});
    if (!CardCommands::onlyStorableLetters(this, texts))
        return false;
    return CardCommands::save(this, m_controls, FileName, CustomerRecord::layout(), cardValues());
}

void TfrmClienti::cmdDuplicaClick()
{
    // Read before duplicate clears the label. duplicate returns early for an unstored card, so
    // markDuplicated runs only when the card was stored.
    const bool stored = position() > 0;
    CardCommands::duplicate(this, lblPosizione, attachmentLabels, FileName, Size, m_editors[Cliente]);
    if (stored)
        m_controls.markDuplicated();
}

void TfrmClienti::navigate(CardStore::Move move)
{
    // The callback goes through ShowCustomerCard, so each arrow first asks about unsaved edits.
    CardCommands::move(this, lblPosizione, FileName, CustomerRecord::layout(), move,
                       [this](const QStringList &record, qint64 position) { ShowCustomerCard(record, position); });
}

void TfrmClienti::cmdPrimoClick() { navigate(CardStore::Move::First); }
void TfrmClienti::cmdIndietroClick() { navigate(CardStore::Move::Previous); }
void TfrmClienti::cmdAvantiClick() { navigate(CardStore::Move::Next); }
void TfrmClienti::cmdUltimoClick() { navigate(CardStore::Move::Last); }

void TfrmClienti::cmdEsciClick()
{
    close();
}

void TfrmClienti::btnEmailClick()
{
    // The address is trimmed before MailTo::url builds the link. The link goes in quotes, like the
    // other paths passed to TMisc::Open.
    TMisc::Open(QLatin1Char('"') + MailTo::url(Text::trimmed(fieldText(Email))) + QLatin1Char('"'));
}

void TfrmClienti::cmdAssociaClick()
{
    // A card without a position has no folder yet.
    if (position() == 0) {
        MessageBox::warning(this, QStringLiteral(
            "Attenzione: l'associazione di una cartella ad un cliente pu\u00F2 avvenire soltanto dopo "
            "che la scheda \u00E8 stata inserita in archivio."));
        return;
    }
    TfrmCartella folder(this);
    // Trimmed here as well as in folderFor. lblMemory is where btnApriCartellaClick reads the
    // position from.
    folder.lblMemory->setText(Text::trimmed(lblPosizione->text()));
    Interaction::current().showModal(&folder);
}

void TfrmClienti::cmdFileClick()
{
    TfrmAllegaCartella attachments(this);
    // The dialog gets the six texts in record order, three names then three descriptions, together
    // with this window's marker.
    QStringList texts;
    for (QLabel *label : attachmentLabels)
        texts.append(label->text());
    attachments.fill(CallerMarker::text(Caller::Clienti), texts);
    Interaction::current().showModal(&attachments);
}

void TfrmClienti::cmdEsportaClick()
{
    TfrmExpClienti exporter(this);
    Interaction::current().showModal(&exporter);
}

void TfrmClienti::cmdTrovaClick()
{
    TfrmTrovaClienti search(this);
    // The marker tells the search dialog which window to show its result in.
    search.lblMemory->setText(CallerMarker::text(Caller::Clienti));
    Interaction::current().showModal(&search);
}

void TfrmClienti::cmdRicontattaClick()
{
    TfrmRicontatta list(this);
    Interaction::current().showModal(&list);
}

void TfrmClienti::cmdGuidaClick()
{
    showHelp(this, HelpTopic::Clienti);
}

// A tax code of digits only is a firm's, which is its partita IVA.
void TfrmClienti::btnCodFiscClick()
{
    const QString code = Text::trimmed(fieldText(CodFisc));
    // A code made only of digits is checked by the partita IVA dialog instead.
    if (Text::isAllDigits(code)) {
        TfrmPartitaIva dialog(this);
        dialog.txtPartitaIva->setText(code);
        Interaction::current().showModal(&dialog);
        return;
    }
    TfrmCodFisc dialog(this);
    dialog.txtCodFisc->setText(code);
    Interaction::current().showModal(&dialog);
}

void TfrmClienti::btnCalcolaCFClick()
{
    TfrmCalcolaCF window(this);
    Interaction::current().showModal(&window);
}

void TfrmClienti::btnPartitaIvaClick()
{
    TfrmPartitaIva dialog(this);
    dialog.txtPartitaIva->setText(Text::trimmed(fieldText(PartitaIva)));
    Interaction::current().showModal(&dialog);
}

void TfrmClienti::btnCartaClick()
{
    TfrmCarta dialog(this);
    dialog.txtNumero->setText(Text::trimmed(fieldText(Carta)));
    Interaction::current().showModal(&dialog);
}

void TfrmClienti::btnIbanClick()
{
    TfrmIban dialog(this);
    dialog.txtIban->setText(Text::trimmed(fieldText(Iban)));
    Interaction::current().showModal(&dialog);
}

// The data sheet is filled from the controls, so unsaved edits print too.
void TfrmClienti::cmdAnteprimaClick()
{
    // The values come from the controls, not from the archive.
    CustomerSheet::preview(this, cardValues());
}

void TfrmClienti::cmdStampaClick()
{
    CustomerSheet::print(this, cardValues());
}

// A failure to write the file reaches the application-wide handler before
// the question is asked.
void TfrmClienti::cmdPDFClick()
{
    // The PDF goes to a fixed file name in the program folder, and each export writes to that same
    // file.
    const QString file = ProgramFolder::filePath(CustomerSheet::PdfFileName);
    CustomerSheet::exportPdf(cardValues(), file);
    if (MessageBox::confirm(this, QStringLiteral(
            "L'esportazione della scheda in PDF \u00E8 terminata con successo.\r\n\r\n"
            "Si vuole aprire il file?")))
        TMisc::Open(QLatin1Char('"') + QDir::toNativeSeparators(file) + QLatin1Char('"'));
}
