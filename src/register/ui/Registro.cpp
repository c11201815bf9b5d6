/*
 * Provides the window for editing register cards: a command bar, a card of thirteen edit fields
 * with a box, six hidden attachment labels, and a status line. buildCard builds the fields from
 * kFields. Their focus, mouse and key events all pass through eventFilter. fieldKey decides each
 * key: date fields open TfrmCalendario, amount fields follow Money::keyAction, and Enter moves
 * along the fields. m_controls holds the card's values in record order and a snapshot taken when
 * the card was last marked unchanged, which cardChanged compares against. Save runs the balance,
 * the mandatory fields, the dates, the amount lengths and the letters, in that order, before
 * CardCommands::save. Navigation, closing and Nuovo all ask mayLeaveCard first. Other windows
 * write back through putCustomer, putDate and putAttachments.
 */
#include "register/ui/Registro.h"

#include "app/ui/FieldGuard.h"
#include "app/ui/FlowLayout.h"
#include "app/Formats.h"
#include "app/ui/Guida.h"
#include "app/ui/Interaction.h"
#include "app/ui/KeyFilter.h"
#include "app/ui/LineEdits.h"
#include "app/ui/PictureButton.h"
#include "app/ui/StatusLine.h"
#include "app/ui/Theme.h"
#include "app/Text.h"
#include "app/ui/Commands.h"
#include "app/ui/SlotGuard.h"
#include "customers/ui/AllegaCartella.h"
#include "customers/ui/CardCommands.h"
#include "export/ui/ExpRegistro.h"
#include "lists/ui/Sospese.h"
#include "lists/ui/TrovaClienti.h"
#include "lists/ui/TrovaRegistro.h"
#include "register/ui/Calendario.h"
#include "register/Money.h"
#include "register/RegisterRecord.h"
#include "register/ui/StampaRegistro.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeySequence>
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

using namespace RegisterRecord;

// Kind sets how a field is built and how its keys behave. Date fields are read-only and fill from
// the picker. Upper fields are rewritten on each edit. Amount fields use Money's key rules and are
// rewritten on leaving.
enum class Kind { Text, Upper, Date, Amount };

// One edit field of the card, in record order, which is also the tab order
// and the Enter chain. The control is "txt" + the field name. A label name
// means a label above the field; without one the caption is drawn in the
// picture of captions to the left of the field.
struct CardField {
    Field field;
    const char *caption;
    const char *labelName;
    Kind kind;
    // The edit gets this together with AlignVCenter.
    Qt::Alignment alignment;
};

// buildCard stores the edit of entry i in m_edits[i], while the rest of the window indexes m_edits
// by Field. So entry i must carry field i, as these thirteen do from NumDoc to Note. The four
// labelled fields at the top fill two rows of pairs; Note, also labelled, spans the card's width.
constexpr CardField kFields[TfrmRegistro::EditCount] = {
    {NumDoc, "Documento n.", "lblCampo03", Kind::Text, Qt::AlignCenter},
    {DataDoc, "Data emissione:", "lblCampo04", Kind::Date, Qt::AlignCenter},
    {Cliente, "Cliente:", "lblCampo01", Kind::Text, Qt::AlignLeft},
    {CodFisc, "Codice fiscale:", "lblCampo02", Kind::Upper, Qt::AlignLeft},
    {Data, "Data operazione:", nullptr, Kind::Date, Qt::AlignLeft},
    {Codice, "Codice prodotto / servizio:", nullptr, Kind::Text, Qt::AlignLeft},
    {Tipologia, "Tipologia:", nullptr, Kind::Text, Qt::AlignLeft},
    {Servizi, "Prodotto o servizio fornito:", nullptr, Kind::Text, Qt::AlignLeft},
    {Dettagli, "Dettagli:", nullptr, Kind::Text, Qt::AlignLeft},
    {Dovuto, "Totale dovuto:  \u20AC", nullptr, Kind::Amount, Qt::AlignRight},
    {Acconto, "Acconto:  \u20AC", nullptr, Kind::Amount, Qt::AlignRight},
    {Saldo, "Saldo:  \u20AC", nullptr, Kind::Amount, Qt::AlignRight},
    {Note, "Note:", "lblCampo05", Kind::Text, Qt::AlignLeft},
};

// Save refuses a card while one of these is empty; the first one missing is
// reported and receives the focus.
struct Mandatory {
    Field field;
    const char *message;
};

// These are checked in this order, after the balance and before the dates. NumDoc, DataDoc,
// Tipologia and Dettagli are not here, so a card saves without them.
const Mandatory kMandatory[] = {
    {Cliente, "Attenzione: per salvare la scheda \u00E8 necessario indicare il nome del cliente."},
    {CodFisc, "Attenzione: per salvare la scheda \u00E8 necessario indicare il codice fiscale del cliente."},
    {Data, "Attenzione: per salvare la scheda \u00E8 necessario indicare la data dell'operazione."},
    {Codice, "Attenzione: per salvare la scheda \u00E8 necessario indicare il codice del prodotto o servizio fornito."},
    {Servizi, "Attenzione: per salvare la scheda \u00E8 necessario indicare il prodotto o servizio fornito."},
};

using Command = Commands::Command<TfrmRegistro>;

// The command bar, left to right; lblPosizione stands after cmdIndietro.
const Command kCommands[] = {
    {"cmdNuovo", "Nuovo", "\u271A", Theme::Colour::Blue, "Prepara la schermata per la registrazione di una nuova scheda.", &TfrmRegistro::cmdNuovoClick},
    {"cmdDuplica", "Duplica", "\u2750", Theme::Colour::Steelgrey, "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.", &TfrmRegistro::cmdDuplicaClick},
    {"cmdSalva", "Salva", "\u2714", Theme::Colour::Green, "Salva la scheda corrente in archivio.", &TfrmRegistro::cmdSalvaClick},
    {"cmdTrova", "Trova", "\u2315", Theme::Colour::FindBlue, "Trova una scheda in archivio.", &TfrmRegistro::cmdTrovaClick},
    {"cmdFile", "Allega file", "\u2295", Theme::Colour::Purple, "Allega file alla scheda corrente.", &TfrmRegistro::cmdFileClick},
    {"cmdStampa", "Stampa", "\u25A4", Theme::Colour::Charcoal, "Stampa la scheda corrente.", &TfrmRegistro::cmdStampaClick},
    {"cmdPrimo", "", "\u21E4", Theme::Colour::Blue, "Visualizza la prima scheda in archivio.", &TfrmRegistro::cmdPrimoClick},
    {"cmdIndietro", "", "\u25C0", Theme::Colour::Blue, "Visualizza la scheda precedente in archivio.", &TfrmRegistro::cmdIndietroClick},
    {"cmdAvanti", "", "\u25B6", Theme::Colour::Blue, "Visualizza la scheda successiva in archivio.", &TfrmRegistro::cmdAvantiClick},
    {"cmdUltimo", "", "\u21E5", Theme::Colour::Blue, "Visualizza l'ultima scheda in archivio.", &TfrmRegistro::cmdUltimoClick},
    {"cmdEsporta", "Esporta archivio", "\u21EA", Theme::Colour::DarkGreen, "Esporta le schede in archivio in un file di Microsoft Excel.", &TfrmRegistro::cmdEsportaClick},
    {"cmdListino", "Conti da saldare", "\u20AC", Theme::Colour::Pumpkin, "Visualizza il riepilogo dei conti da saldare.", &TfrmRegistro::cmdListinoClick},
    {"cmdGuida", "Guida", "?", Theme::Colour::HelpBlue, "Visualizza la pagina della guida sensibile al contesto.", &TfrmRegistro::cmdGuidaClick},
    {"cmdEsci", "Esci", "\u2715", Theme::Colour::DarkRed, "Esci da questa schermata di lavoro.", &TfrmRegistro::cmdEsciClick},
};

// Sized so that the whole bar fits a screen 1366 pixels wide.
const Commands::Shape kCommandShape = {QSize(104, 48), QSize(38, 40)};

// The status panel shows this when the window is built.
const QString kCreationText = QStringLiteral("Pronto per archiviare una nuova scheda...");
// This is the status hint of the two date fields, which are read-only.
const QString kDateHint = QStringLiteral(
    "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario.");
// A blank card shows this in each amount field.
const QString kZero = QStringLiteral("0,00");
// %1 is the amount's name as written in saveCard, and %2 is the field's capacity from the layout.
const QString kAmountTooLong = QStringLiteral(
    "Attenzione: per salvare la scheda \u00E8 necessario che l'importo del campo %1 non superi i %2 caratteri.");
// %1 is the name from fieldName, and %2 is the text as it stands in the field.
const QString kUnreadableAmount = QStringLiteral(
    "Attenzione: l'importo del campo %1 non \u00E8 un numero valido (\"%2\").\n\r\n\r"
    "Scrivere l'importo con la virgola prima dei centesimi e, se si vuole, con il punto tra le migliaia "
    "(ad esempio 1250,50 oppure 1.250,50).");
// %1 is the name from fieldName, and %2 is the trimmed text that did not parse as a date.
const QString kUnrealDate = QStringLiteral(
    "Attenzione: il campo %1 non contiene una data valida (\"%2\").\n\r\n\r"
    "Premere Invio nel campo per scegliere la data dal calendario, oppure Canc per cancellarla.");

// The name of a field in a message: its caption without the colon and the
// euro sign.
QString fieldName(const CardField &entry)
{
    // For example, "Totale dovuto:  €" loses the euro sign, then the spaces at its ends, then the
    // colon, giving "Totale dovuto". "Documento n." has no colon and stays as it is.
    QString name = QString::fromUtf8(entry.caption);
    name.remove(QStringLiteral("\u20AC"));
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

// The captions of the fields in the middle of the card, drawn as one
// picture beside them; each caption follows its field's row.
class FieldCaptions : public QWidget {
public:
    // The captions are bold, and sizeHint measures them in that same font.
    explicit FieldCaptions(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("icoCampi"));
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
    }

    // Only the pointer to the cell is kept, and paintEvent reads its geometry on every paint. The
    // cell and this widget are both children of the card's frame.
    void add(const QString &caption, QWidget *field)
    {
        m_rows.append({caption, field});
        updateGeometry();
    }

    // The width is the widest caption plus 24 pixels: the 12 pixels paintEvent leaves at the
    // right, and 12 more at the left. The grid sets the real height from the rows the picture
    // spans.
    QSize sizeHint() const override
    {
        int width = 0;
        for (const Row &row : m_rows)
            width = qMax(width, fontMetrics().horizontalAdvance(row.caption));
        return {width + 24, 10};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QColor(Theme::Colour::Ink));
        for (const Row &row : m_rows) {
            const QRect field = row.field->geometry();
            // The cell's geometry is in its parent's coordinates. Mapping its top into this widget
            // puts the caption level with its field, even though the cell is in another column.
            const QPoint top = mapFrom(row.field->parentWidget(), field.topLeft());
            // Each caption is right-aligned in a box that ends 12 pixels short of the right edge.
            // It is vertically centred on the cell's height, so a cell taller than a line still
            // has its caption centred.
            p.drawText(QRect(0, top.y(), width() - 12, field.height()),
                       Qt::AlignRight | Qt::AlignVCenter, row.caption);
        }
    }

private:
    struct Row {
        QString caption;
        QWidget *field;
    };
    QList<Row> m_rows;
};

} // namespace

TfrmRegistro::TfrmRegistro(QWidget *parent)
    : QWidget(parent)
{
    Formats::apply();
    setObjectName(QStringLiteral("frmRegistro"));
    setWindowTitle(QStringLiteral(" Quorvia 3.0 - Registro Incassi"));
    buildWindow();
}

void TfrmRegistro::buildWindow()
{
    panInfo = new QLabel(kCreationText);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    // panInfo is the label that the status line writes its texts into; it is laid out in the
    // footer below.
    m_statusLine = new StatusLine(panInfo, this);

    auto *footer = new QFrame;
    footer->setObjectName(QStringLiteral("panPiede"));
    footer->setProperty("panel", true);
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(12, 4, 12, 4);
    footerLayout->addWidget(panInfo);
    m_statusLine->addBackground(footer);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 8);
    outer->setSpacing(10);
    outer->addWidget(buildCommandBar());
    outer->addWidget(buildCard(), 1);
    outer->addWidget(footer);

    // The six labels hold the three file paths and then their three descriptions, following
    // DaSaldare in the record. putAttachments fills them by this index, and saveCard checks the
    // descriptions at indices 3 to 5.
    const char *const attachmentNames[6] = {"File01", "File02", "File03", "Desc01", "Desc02", "Desc03"};
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(QLatin1String(attachmentNames[i]), this);
        label->setObjectName(QStringLiteral("lbl") + QLatin1String(attachmentNames[i]));
        label->hide();
        attachmentLabels[i] = label;
    }
    m_statusLine->addBackground(this);

    // m_controls binds the record to the widgets in record order: the thirteen edits, the box,
    // then the six labels, with lblPosizione for the position. values, show, markUnchanged and
    // save all work through it.
    m_controls = {{m_edits.begin(), m_edits.end()}, chkDaSaldare, attachmentLabels, lblPosizione, {}, {}};
    // This runs after every widget exists, because setTabChain finds the picture buttons and the
    // commands by object name.
    setTabChain();
    Theme::apply(this, Theme::Look::RegisterCard);
    FieldGuard::guardFields(this);
}

// Tab goes round the card as it reads: the fields, each picture after the
// field it stands beside, the box, then the command bar left to right.
void TfrmRegistro::setTabChain()
{
    QList<QWidget *> chain;
    for (QLineEdit *edit : m_edits) {
        chain.append(edit);
        // The customer import arrow comes after the tax code it stands beside, and Calcola comes
        // after Saldo.
        if (edit == m_edits[CodFisc])
            chain.append(findChild<QWidget *>(QStringLiteral("btnImpEsame")));
        if (edit == m_edits[Saldo])
            chain.append(findChild<QWidget *>(QStringLiteral("btnCalcola")));
    }
    chain.append(chkDaSaldare);
    // The commands are found by the names Commands::build gave them in buildCommandBar, in the
    // same left-to-right order as kCommands.
    for (const Command &c : kCommands)
        chain.append(findChild<QWidget *>(QLatin1String(c.name)));
    // Each neighbour is linked to the next in turn. This replaces the order buildCard set, with
    // the buttons and commands added.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QWidget *TfrmRegistro::buildCommandBar()
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("panComandi"));
    bar->setProperty("panel", true);
    // Two groups: the card commands with the arrows, and the rest, which
    // stands at the right end. On a screen too narrow for one row the second
    // group wraps under the first instead of being cut off.
    auto *layout = new FlowLayout(bar);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    // Each group is a row with no margins and its own layout. The loop below relies on that layout
    // to add buttons.
    const auto makeGroup = [this] {
        auto *group = new QWidget;
        auto *row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        m_statusLine->addBackground(group);
        return group;
    };
    QWidget *group = makeGroup();
    layout->addWidget(group);
    for (const Command &c : kCommands) {
        // cmdEsporta starts the second group, which is added as the trailing widget and so stands
        // at the right end.
        if (qstrcmp(c.name, "cmdEsporta") == 0) {
            group = makeGroup();
            layout->addTrailingWidget(group);
        }
        // This cast holds because each group comes from makeGroup, which always gives it a
        // QHBoxLayout.
        auto *row = static_cast<QHBoxLayout *>(group->layout());
        row->addWidget(Commands::build(this, m_statusLine, c, kCommandShape));
        // lblPosizione shows the card's archive position between the back and forward arrows.
        // ShowRegisterCard and cmdDuplicaClick read it back through CardStore::positionFromText.
        if (qstrcmp(c.name, "cmdIndietro") == 0) {
            lblPosizione = new QLabel;
            lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
            lblPosizione->setAlignment(Qt::AlignCenter);
            lblPosizione->setMinimumWidth(60);
            QFont bold = lblPosizione->font();
            bold.setBold(true);
            // The font is three points larger than the buttons' font.
            bold.setPointSize(bold.pointSize() + 3);
            lblPosizione->setFont(bold);
            row->addWidget(lblPosizione);
        }
    }
    m_statusLine->addBackground(bar);
    return bar;
}

QWidget *TfrmRegistro::buildCard()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("panScheda"));
    card->setProperty("panel", true);
    m_statusLine->addBackground(card);

    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    auto *captions = new FieldCaptions;
    const RecordLayout &record = RegisterRecord::layout();

    // Rows of the grid: column 0 holds the captions' picture, columns 1 and
    // 2 the fields; the labelled fields stand in pairs above the picture.
    int row = 0;
    // pairColumn switches between 0 and 1 across the labelled fields, so two labelled fields sit
    // side by side. row moves down two, one for the label and one for the field, only when a pair
    // is complete.
    int pairColumn = 0;
    QWidget *previous = nullptr;
    for (int i = 0; i < EditCount; ++i) {
        const CardField &entry = kFields[i];
        auto *edit = new QLineEdit;
        // The name and capacity come from the record layout, so for example txtNumDoc holds at
        // most 20 characters. Amounts lift this limit again below.
        edit->setObjectName(QStringLiteral("txt") + QLatin1String(record.name(entry.field)));
        edit->setMaxLength(record.capacity(entry.field));
        edit->setAlignment(entry.alignment | Qt::AlignVCenter);
        // Date fields change only through the picker, putDate, blankCard, the card shown, or
        // Backspace and Delete in fieldKey.
        edit->setReadOnly(entry.kind == Kind::Date);
        edit->setProperty("highlighted", false);
        edit->setMinimumHeight(26);
        // Each edit reports to eventFilter, which handles the yellow highlight, the selection on
        // amounts and the key rules.
        edit->installEventFilter(this);
        m_edits[i] = edit;
        if (entry.kind == Kind::Date)
            m_statusLine->addHint(edit, kDateHint);
        if (entry.kind == Kind::Upper) {
            // Only user edits trigger this. putCustomer and the card shown use setText, which does
            // not emit textEdited, so their text stays as given.
            connect(edit, &QLineEdit::textEdited, this, [edit] {
                replaceText(edit, Text::upperAscii(Text::trimmed(edit->text())));
            });
        }

        QWidget *cell = edit;
        // The tax code gets the import arrow and stretches to fill its cell. Saldo gets the
        // Calcola strip at its fixed width, followed by a stretch.
        if (entry.field == CodFisc || entry.field == Saldo) {
            cell = new QWidget;
            auto *line = new QHBoxLayout(cell);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(6);
            line->addWidget(edit, entry.field == CodFisc ? 1 : 0);
            PictureButton *button;
            if (entry.field == CodFisc) {
                button = new PictureButton(QStringLiteral("btnImpEsame"), QString(), QStringLiteral("\u2B05"),
                                           QColor(Theme::Colour::Green), PictureButton::Style::Arrow);
                button->setFixedSize(34, 28);
                SlotGuard::connect(button, &PictureButton::clicked, this, &TfrmRegistro::btnImpEsameClick);
                m_statusLine->addHint(button, QStringLiteral("Importa i dati dall'archivio anagrafico dei clienti."));
            } else {
                button = new PictureButton(QStringLiteral("btnCalcola"), QStringLiteral("\u25C0\u25C0  Calcola"),
                                           QString(), QColor(Theme::Colour::Blue), PictureButton::Style::Strip);
                button->setFixedSize(140, 28);
                SlotGuard::connect(button, &PictureButton::clicked, this, &TfrmRegistro::btnCalcolaClick);
                m_statusLine->addHint(button, QStringLiteral("Calcola il saldo sottraendo l'acconto al totale dovuto."));
            }
            line->addWidget(button);
            if (entry.field == Saldo)
                line->addStretch();
        }
        if (entry.kind == Kind::Amount) {
            // Pasted or dropped text holds the amount keys' characters too;
            // what still cannot be read keeps its text and is marked.
            FieldGuard::acceptOnly(edit, FieldInput::Accepts::Amount);
            // A longer paste is refused whole: cut to the field it would be
            // another figure.
            edit->setMaxLength(32767);
            // Typing stays within the field's capacity from the layout, which is 15 for each
            // amount.
            FieldGuard::limitTyped(edit, record.capacity(entry.field));
            // The property starts false, so markAmount's first call repolishes only if the text
            // really cannot be read.
            edit->setProperty("unreadable", false);
            // While a field is marked, each change checks it again, so the mark clears once the
            // text reads. An unmarked field is checked only on focus out, on a card shown, on a
            // blank card and on Calcola.
            connect(edit, &QLineEdit::textChanged, this, [this, i] {
                if (m_edits[i]->property("unreadable").toBool())
                    markAmount(i);
            });
            // Saldo's cell already holds the edit beside Calcola. Dovuto and Acconto get a holder
            // with a stretch, so the 170-pixel edit stays at the left.
            edit->setFixedWidth(170);
            if (entry.field != Saldo) {
                auto *holder = new QWidget;
                auto *line = new QHBoxLayout(holder);
                line->setContentsMargins(0, 0, 0, 0);
                line->addWidget(edit);
                line->addStretch();
                cell = holder;
            }
        }

        if (entry.labelName) {
            auto *label = new QLabel(QString::fromUtf8(entry.caption));
            label->setObjectName(QLatin1String(entry.labelName));
            label->setProperty("above", true);
            label->setBuddy(edit);
            // Note spans both field columns on a row of its own.
            const bool wide = entry.field == Note;
            const int column = wide ? 1 : 1 + pairColumn;
            const int span = wide ? 2 : 1;
            // With kFields as it is: NumDoc and DataDoc use rows 0 and 1, Cliente and CodFisc rows
            // 2 and 3, and the eight unlabelled fields rows 4 to 11. Note then moves row from 12
            // to 13, its label goes on 13 and its field on 14, and row ends at 15. The captions
            // picture placed at row 4 across 8 rows depends on this.
            if (wide)
                row += 1;
            grid->addWidget(label, row, column, 1, span);
            grid->addWidget(cell, row + 1, column, 1, span);
            pairColumn = wide ? 0 : 1 - pairColumn;
            if (pairColumn == 0)
                row += 2;
        } else {
            // The caption is drawn level with this cell by the picture in column 0, not by a
            // label.
            grid->addWidget(cell, row, 1, 1, 2);
            captions->add(QString::fromUtf8(entry.caption), cell);
            ++row;
        }
        // Tab follows kFields order for now; setTabChain later sets the whole chain again.
        if (previous)
            setTabOrder(previous, edit);
        previous = edit;
    }
    // The picture of captions spans the rows of the unlabelled fields.
    grid->addWidget(captions, 4, 0, 8, 1);

    chkDaSaldare = new QCheckBox(QStringLiteral("Conto da saldare"));
    chkDaSaldare->setObjectName(QStringLiteral("chkDaSaldare"));
    m_statusLine->addHint(chkDaSaldare, QStringLiteral(
        "Spunta questa casella per annotare che il conto deve essere ancora saldato."));
    // row is 15 here, so the box goes on row 16 and row 17 takes the spare height.
    grid->addWidget(chkDaSaldare, row + 1, 1, 1, 2);
    setTabOrder(previous, chkDaSaldare);
    grid->setRowStretch(row + 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return card;
}

QString TfrmRegistro::fieldText(int field) const
{
    return m_edits[field]->text();
}

void TfrmRegistro::setFieldText(int field, const QString &text)
{
    m_edits[field]->setText(text);
}

QStringList TfrmRegistro::cardValues() const
{
    return m_controls.values();
}

void TfrmRegistro::ShowRegisterCard(const QStringList &record, qint64 position)
{
    // This is decided before mayLeaveCard, which may save the card on screen. If the record asked
    // for is that same card, the copy handed in is older than that save.
    const bool sameCard = position == CardStore::positionFromText(lblPosizione->text());
    // If the user declines, the card and its edits stay on screen and nothing is shown.
    if (!mayLeaveCard())
        return;
    // The card on screen, saved just now, is read again: the record handed
    // in was read before the save.
    m_controls.show(sameCard ? CardCommands::readAgain(FileName, RegisterRecord::layout(), position, record) : record,
                    position);
    // A damaged card shows its amounts as stored, marked where unreadable.
    for (Field amount : {Dovuto, Acconto, Saldo})
        markAmount(amount);
}

void TfrmRegistro::markAmount(int field)
{
    QLineEdit *edit = m_edits[field];
    QString value;
    // Only whether the text reads as an amount matters here; the value written out is not used.
    const bool unreadable = !Money::fieldValue(edit->text(), &value);
    // The style is reapplied only when the state changes. unpolish and polish make the style sheet
    // read the new dynamic property.
    if (edit->property("unreadable").toBool() == unreadable)
        return;
    edit->setProperty("unreadable", unreadable);
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
    edit->update();
}

// Amounts compare by their value: leaving a field that held "120" shows
// "120,00", which is no edit.
bool TfrmRegistro::cardChanged() const
{
    // An amount that reads is replaced by its value, while an unreadable one keeps its text. So
    // "120" and "120,00" compare equal, but "12a" and "12" do not.
    const auto comparable = [](QStringList values) {
        for (Field amount : {Dovuto, Acconto, Saldo}) {
            QString value;
            if (amount < values.size() && Money::fieldValue(values.at(amount), &value))
                values[amount] = value;
        }
        return values;
    };
    // m_controls.unchanged is the list of values last marked unchanged, for example by blankCard.
    return comparable(cardValues()) != comparable(m_controls.unchanged);
}

bool TfrmRegistro::mayLeaveCard()
{
    // saveCard is passed as a callback, so it runs only if mayReplace calls it, and its result is
    // what mayReplace receives.
    return CardCommands::mayReplace(this, cardChanged(), [this] { return saveCard(); });
}

void TfrmRegistro::putCustomer(const QString &name, const QString &codFisc)
{
    // setText does not emit textEdited, so the tax code is written exactly as given, without the
    // upper-casing.
    setFieldText(Cliente, name);
    setFieldText(CodFisc, codFisc);
}

void TfrmRegistro::putDate(Caller field, const QString &date)
{
    // Only the two register date markers write a field. Every other marker goes to wrongCaller.
    switch (field) {
    case Caller::RegistroDataDoc:
        setFieldText(DataDoc, date);
        return;
    case Caller::RegistroData:
        setFieldText(Data, date);
        return;
    case Caller::Clienti:
    case Caller::Registro:
        break;
    }
    HandBack::wrongCaller(this, field);
}

void TfrmRegistro::putAttachments(const QStringList &texts)
{
    // A missing entry clears its label, because QStringList::value gives an empty string past the
    // end.
    for (int i = 0; i < int(attachmentLabels.size()); ++i)
        attachmentLabels[size_t(i)]->setText(texts.value(i));
}

int TfrmRegistro::fieldOf(QObject *watched) const
{
    for (int i = 0; i < EditCount; ++i) {
        if (m_edits[i] == watched)
            return i;
    }
    // -1 means the object is not a card edit, and eventFilter then passes its event on untouched.
    return -1;
}

void TfrmRegistro::setHighlight(int field, bool on)
{
    QLineEdit *edit = m_edits[field];
    // As in markAmount, the style is reapplied only when the highlight changes.
    if (edit->property("highlighted").toBool() == on)
        return;
    edit->setProperty("highlighted", on);
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
    edit->update();
}

// Exactly one field is yellow: the window's focus field, which it keeps while
// another window is in front. The focus may have moved meanwhile without
// any event reaching the field that lost it (a message box was up).
void TfrmRegistro::refreshHighlights()
{
    // focusWidget still names this window's focus child while another window is active. So after a
    // message box the old field is unhighlighted even if it never got a focus-out.
    QWidget *focus = focusWidget();
    for (int i = 0; i < EditCount; ++i)
        setHighlight(i, m_edits[i] == focus);
}

bool TfrmRegistro::eventFilter(QObject *watched, QEvent *event)
{
    const int field = fieldOf(watched);
    if (field < 0)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        refreshHighlights();
        // Typing over an amount replaces it: "200" over "0,00" is 200.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus coming back with the window or from a popup does not select. Tab, Shift+Tab, Enter
        // from moveOn and clicks do select.
        if (kFields[field].kind == Kind::Amount && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason) {
            m_edits[field]->selectAll();
            // After a click, the mouse release would place the cursor and lose the selection.
            // Remembering the edit lets the release select it again.
            m_selectOnRelease = reason == Qt::MouseFocusReason ? m_edits[field] : nullptr;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_selectOnRelease == watched) {
            m_selectOnRelease = nullptr;
            // A drag that selected part of the text keeps that selection; only a plain click
            // selects the whole field.
            if (!m_edits[field]->hasSelectedText())
                m_edits[field]->selectAll();
        }
        break;
    case QEvent::FocusOut: {
        // Another window coming to the front (a message, the date picker)
        // does not leave the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        refreshHighlights();
        if (kFields[field].kind == Kind::Amount) {
            // An amount that cannot be read keeps its text, marked.
            QString value;
            // A readable amount is rewritten in its normal form, so "120" becomes "120,00".
            if (Money::fieldValue(m_edits[field]->text(), &value))
                m_edits[field]->setText(value);
            markAmount(field);
        }
        break;
    }
    case QEvent::KeyPress:
        // The field's key rules decide here, and true keeps the key from reaching the edit.
        return fieldKey(field, static_cast<QKeyEvent *>(event));
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The key rules of the fields; true discards the key.
bool TfrmRegistro::fieldKey(int field, QKeyEvent *event)
{
    const int key = event->key();
    auto moveOn = [&] {
        // Enter moves to the next field in kFields order, going from Note back to NumDoc. The Tab
        // focus reason makes a target amount field select its text.
        m_edits[(field + 1) % EditCount]->setFocus(Qt::TabFocusReason);
        return true;
    };
    switch (kFields[field].kind) {
    case Kind::Date:
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            // Clearing is the only change the keyboard can make to a date. Returning true keeps
            // the key from the read-only edit.
            m_edits[field]->clear();
            return true;
        }
        if (isEditingKey(event) && !event->matches(QKeySequence::Paste) && !event->matches(QKeySequence::Cut)
            && !event->matches(QKeySequence::Undo) && !event->matches(QKeySequence::Redo))
            return false;
        // Enter opens the picker too, so Tab must stay the way out of the field
        // for a keyboard user; a modifier alone is no key.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
            || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            return false;
        // Enter takes the date and goes on along the Enter chain.
        if (openDatePicker(kFields[field].field == DataDoc ? Caller::RegistroDataDoc : Caller::RegistroData)
            && (key == Qt::Key_Return || key == Qt::Key_Enter))
            moveOn();
        // Any other key is used up, whether or not a date was imported.
        return true;
    case Kind::Amount: {
        if (isEditingKey(event))
            return false;
        // What the key would replace: the selection, or nothing at the cursor.
        const QLineEdit *edit = m_edits[field];
        const QString text = edit->text();
        // For example, with "1.250,50" and the cursor after "1.250", the key is judged with
        // "1.250" before it and ",50" after it.
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
        switch (Money::keyAction(key, event->modifiers(), event->text(), text.left(start), text.mid(end))) {
        case Money::KeyAction::MoveOn:
            return moveOn();
        case Money::KeyAction::Pass:
            return false;
        case Money::KeyAction::Discard:
            return true;
        }
        // This is reached only if keyAction returns a value outside the three cases, and the key
        // is then discarded.
        return true;
    }
    case Kind::Text:
    case Kind::Upper:
        // In text fields only Enter is handled, moving to the next field; every other key goes to
        // the edit.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return moveOn();
        return false;
    }
    return false;
}

// True when a date was imported.
bool TfrmRegistro::openDatePicker(Caller field)
{
    TfrmCalendario picker(this);
    // The marker tells the picker which of the two date fields to write back through putDate.
    picker.lblMemory->setText(CallerMarker::text(field));
    // The calendar opens on the field's own date, or on today.
    picker.startAt(Formats::parseDate(Text::trimmed(fieldText(field == Caller::RegistroDataDoc ? DataDoc : Data))));
    // Only Importa accepts the picker, and it does so after putDate has filled the field.
    return Interaction::current().showModal(&picker) == QDialog::Accepted;
}

void TfrmRegistro::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show called from code starts a blank card. A spontaneous one, such as restoring a
    // minimized window, keeps the card and its edits.
    if (!event->spontaneous())
        blankCard();
    // The highlight is refreshed on every show, because the focus may have moved while the window
    // was hidden.
    refreshHighlights();
}

void TfrmRegistro::closeEvent(QCloseEvent *event)
{
    // Declining, or a save that fails, keeps the window open.
    if (!mayLeaveCard()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TfrmRegistro::cmdNuovoClick()
{
    if (mayLeaveCard())
        blankCard();
}

void TfrmRegistro::blankCard()
{
    for (QLineEdit *edit : m_edits)
        edit->clear();
    // A blank card is dated today, and its amounts read 0,00.
    setFieldText(Data, Formats::dateText(QDate::currentDate()));
    for (Field amount : {Dovuto, Acconto, Saldo})
        setFieldText(amount, kZero);
    chkDaSaldare->setChecked(false);
    for (QLabel *label : attachmentLabels)
        label->clear();
    lblPosizione->clear();
    // This runs after the zeros are set, so a mark left from the previous card goes away.
    for (Field amount : {Dovuto, Acconto, Saldo})
        markAmount(amount);
    // This is taken last, so a blank card with today's date and zero amounts counts as unchanged.
    m_controls.markUnchanged();
    // Focus goes to the document number, the first field in the tab order.
    m_edits[NumDoc]->setFocus();
}

void TfrmRegistro::btnCalcolaClick()
{
    computeBalance();
}

bool TfrmRegistro::computeBalance()
{
    Money::AmountField unreadable = Money::AmountField::None;
    // balance takes the three texts in the order due, deposit, balance. If one cannot be read, it
    // names that field through unreadable.
    const Money::Amounts amounts = Money::balance({fieldText(Dovuto), fieldText(Acconto), fieldText(Saldo)},
                                                  &unreadable);
    if (unreadable != Money::AmountField::None) {
        // The Money field is mapped back to the card field it came from, and any other value means
        // Saldo.
        const Field field = unreadable == Money::AmountField::Deposit ? Acconto
                            : unreadable == Money::AmountField::Due   ? Dovuto
                                                                      : Saldo;
        markAmount(field);
        MessageBox::warning(this, kUnreadableAmount.arg(fieldName(kFields[field]), fieldText(field)));
        m_edits[field]->setFocus();
        return false;
    }
    // The fields are written back only when all three read, so a failed calculation leaves every
    // field as typed.
    setFieldText(Dovuto, amounts.due);
    setFieldText(Acconto, amounts.deposit);
    setFieldText(Saldo, amounts.balance);
    for (Field amount : {Dovuto, Acconto, Saldo})
        markAmount(amount);
    return true;
}

// A date given must be a day of the calendar; an empty issue date is
// allowed, an empty operation date is refused as a missing field.
bool TfrmRegistro::datesAreReal()
{
    for (Field date : {DataDoc, Data}) {
        const QString text = Text::trimmed(fieldText(date));
        // An empty date passes here. An empty operation date is refused earlier by kMandatory, and
        // an empty issue date is allowed.
        if (text.isEmpty() || Formats::parseDate(text).isValid())
            continue;
        MessageBox::warning(this, kUnrealDate.arg(fieldName(kFields[date]), text));
        m_edits[date]->setFocus();
        return false;
    }
    return true;
}

void TfrmRegistro::cmdSalvaClick()
{
    saveCard();
}

bool TfrmRegistro::saveCard()
{
    // The amounts as they will be stored, taken before the fields show them:
    // an edit of 15 characters would silently cut a longer one.
    const Money::Amounts amounts = Money::balance({fieldText(Dovuto), fieldText(Acconto), fieldText(Saldo)});
    // The balance comes first. An unreadable amount stops the save before the mandatory fields are
    // checked.
    if (!computeBalance())
        return false;
    for (const Mandatory &m : kMandatory) {
        if (Text::trimmed(fieldText(m.field)).isEmpty()) {
            MessageBox::warning(this, QString::fromUtf8(m.message));
            m_edits[m.field]->setFocus();
            return false;
        }
    }
    if (!datesAreReal())
        return false;
    // text refers to the amounts taken before computeBalance, so the length check sees each value
    // in full.
    const struct {
        Field field;
        const QString &text;
        const char *name;
    } stored[] = {{Dovuto, amounts.due, "Totale dovuto"}, {Acconto, amounts.deposit, "Acconto"},
                  {Saldo, amounts.balance, "Saldo"}};
    for (const auto &amount : stored) {
        // Each amount's capacity is 15 characters, as set in the layout table.
        if (!RegisterRecord::layout().fits(amount.field, amount.text)) {
            MessageBox::warning(this, kAmountTooLong.arg(QLatin1String(amount.name))
                                          .arg(RegisterRecord::layout().capacity(amount.field)));
            m_edits[amount.field]->setFocus();
            return false;
        }
    }
    // All thirteen edits and the three description labels are checked for letters the archive can
    // store, each named in the message as it appears on the card. The three file paths are not in
    // this list.
    std::vector<CardCommands::NamedText> texts;
    for (int i = 0; i < EditCount; ++i)
        texts.push_back({fieldName(kFields[i]), m_edits[i], nullptr});
    for (int i = 0; i < 3; ++i)
        texts.push_back({QStringLiteral("Descrizione del file allegato %1").arg(i + 1), nullptr,
                         attachmentLabels[size_t(3 + i)]});
    if (!CardCommands::onlyStorableLetters(this, texts))
        return false;
    // The save is given cardValues, which covers the edits, the box and all six labels, in record
    // order.
    return CardCommands::save(this, m_controls, FileName, RegisterRecord::layout(), cardValues());
}

void TfrmRegistro::cmdDuplicaClick()
{
    // This is read before duplicate runs, because duplicate is handed lblPosizione. A stored card
    // has a position greater than 0.
    const bool stored = CardStore::positionFromText(lblPosizione->text()) > 0;
    // The register reports an unreachable archive here as a warning.
    CardCommands::duplicate(this, lblPosizione, attachmentLabels, FileName, Size, m_edits[NumDoc],
                            Interaction::Kind::Warning);
    // The card is marked duplicated only if the card on screen came from the archive.
    if (stored)
        m_controls.markDuplicated();
}

void TfrmRegistro::navigate(CardStore::Move move)
{
    // ShowRegisterCard asks about edits not saved before it replaces them.
    CardCommands::move(this, lblPosizione, FileName, RegisterRecord::layout(), move,
                       [this](const QStringList &record, qint64 position) { ShowRegisterCard(record, position); });
}

// Each arrow moves through CardCommands::move, which gives the record read to ShowRegisterCard.
void TfrmRegistro::cmdPrimoClick() { navigate(CardStore::Move::First); }
void TfrmRegistro::cmdIndietroClick() { navigate(CardStore::Move::Previous); }
void TfrmRegistro::cmdAvantiClick() { navigate(CardStore::Move::Next); }
void TfrmRegistro::cmdUltimoClick() { navigate(CardStore::Move::Last); }

void TfrmRegistro::cmdEsciClick()
{
    close();
}

void TfrmRegistro::cmdFileClick()
{
    // The attachments window is modal and lives only for the duration of this call.
    TfrmAllegaCartella attachments(this);
    QStringList texts;
    for (QLabel *label : attachmentLabels)
        texts.append(label->text());
    // The attachments window gets the register's marker and the six label texts, three paths then
    // three descriptions.
    attachments.fill(CallerMarker::text(Caller::Registro), texts);
    Interaction::current().showModal(&attachments);
}

void TfrmRegistro::cmdEsportaClick()
{
    TfrmExpRegistro exporter(this);
    Interaction::current().showModal(&exporter);
}

void TfrmRegistro::btnImpEsameClick()
{
    TfrmTrovaClienti search(this);
    // The marker names the register as the window that opened the search.
    search.lblMemory->setText(CallerMarker::text(Caller::Registro));
    Interaction::current().showModal(&search);
}

void TfrmRegistro::cmdTrovaClick()
{
    TfrmTrovaRegistro search(this);
    // As for the customer search, the marker names the register as the opener.
    search.lblMemory->setText(CallerMarker::text(Caller::Registro));
    Interaction::current().showModal(&search);
}

void TfrmRegistro::cmdListinoClick()
{
    TfrmSospese list(this);
    Interaction::current().showModal(&list);
}

void TfrmRegistro::cmdStampaClick()
{
    TfrmStampaRegistro dialog(this);
    Interaction::current().showModal(&dialog);
}

void TfrmRegistro::cmdGuidaClick()
{
    showHelp(this, HelpTopic::Registro);
}
