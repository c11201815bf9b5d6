/*
 * A dialog that computes a person's codice fiscale from surname, name, date of birth, sex and
 * place of birth, redoing it on every edit. When its parent is a customer card it starts from the
 * card's fields and can write the result back; otherwise the insert button stays disabled. The
 * place is a Belfiore entry: listPlaces lists up to twelve matching the typed town for the birth
 * date and chooses one only when it is unique, and lstLuoghiClick lets the user pick one. showCode
 * keeps m_code and m_missing current, and btnInserisciClick reads them.
 */
#include "checks/ui/CalcolaCF.h"

#include "app/Text.h"
#include "app/ui/FixedWindow.h"
#include "app/ui/Guida.h"
#include "app/ui/HandBack.h"
#include "app/ui/Interaction.h"
#include "app/ui/LineEdits.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"
#include "checks/CodiceFiscale.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Item = HandBack::PersonalData::Item;

// Enough to pick from while typing; typing more narrows the list.
constexpr int kListedPlaces = 12;

QLineEdit *edit(const char *name, int maxLength)
{
    // setMaxLength also cuts text put in by setText, so a longer card value is truncated.
    auto *line = new QLineEdit;
    line->setObjectName(QLatin1String(name));
    line->setMaxLength(maxLength);
    return line;
}

QPushButton *button(const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption));
    b->setObjectName(QLatin1String(name));
    return b;
}

QDate birthDateOf(const QLineEdit *field)
{
    // The default "today" puts a two-digit year in the century that keeps the date from being
    // later than today.
    return CodiceFiscale::readDate(field->text());
}

// "Corigliano Calabro (CS), fino al 30/03/2018" for a code no longer in use.
QString listed(const Belfiore::Place &place)
{
    QString text = place.display();
    if (!place.to.isNull())
        text += QStringLiteral(", fino al ") + place.to.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    return text;
}

} // namespace

TfrmCalcolaCF::TfrmCalcolaCF(QWidget *parent)
    : QDialog(parent)
    , m_card(dynamic_cast<HandBack::PersonalData *>(parent))
{
    setObjectName(QStringLiteral("frmCalcolaCF"));
    setWindowTitle(QStringLiteral(" Calcolo codice fiscale"));
    FixedWindow::setUp(this, FixedWindow::Centre::OnScreen);

    auto *title = new QLabel(QStringLiteral(
        "Controllare i dati del cliente: il codice fiscale si aggiorna a ogni modifica."));
    title->setObjectName(QStringLiteral("lblTitolo"));
    txtCognome = edit("txtCognome", 50);
    txtNome = edit("txtNome", 50);
    txtDataNasc = edit("txtDataNasc", 30);
    txtDataNasc->setPlaceholderText(QStringLiteral("gg/mm/aaaa"));
    txtSesso = edit("txtSesso", 1);
    txtSesso->setMaximumWidth(40);
    txtComuneNasc = edit("txtComuneNasc", 50);
    txtProvNasc = edit("txtProvNasc", 2);
    txtProvNasc->setMaximumWidth(50);
    lstLuoghi = new QListWidget;
    lstLuoghi->setObjectName(QStringLiteral("lstLuoghi"));
    lstLuoghi->setFixedHeight(130);
    lblCodice = new QLabel;
    lblCodice->setObjectName(QStringLiteral("lblCodice"));
    lblCodice->setWordWrap(true);
    lblCodice->setTextFormat(Qt::PlainText);
    QFont large = lblCodice->font();
    large.setBold(true);
    large.setPointSize(large.pointSize() + 3);
    lblCodice->setFont(large);
    lblCodice->setMinimumHeight(48);

    auto *sexAndProvince = new QHBoxLayout;
    sexAndProvince->addWidget(txtSesso);
    sexAndProvince->addStretch();
    auto *town = new QHBoxLayout;
    town->addWidget(txtComuneNasc, 1);
    town->addWidget(new QLabel(QStringLiteral("Prov.")));
    town->addWidget(txtProvNasc);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Cognome:"), txtCognome);
    form->addRow(QStringLiteral("Nome:"), txtNome);
    form->addRow(QStringLiteral("Data di nascita:"), txtDataNasc);
    form->addRow(QStringLiteral("Sesso (M o F):"), sexAndProvince);
    form->addRow(QStringLiteral("Luogo di nascita:"), town);
    form->addRow(QString(), lstLuoghi);
    form->addRow(QStringLiteral("Codice fiscale:"), lblCodice);

    btnInserisci = button("btnInserisci", "Inserisci nella scheda");
    btnGuida = button("btnGuida", "Guida");
    btnChiudi = button("btnChiudi", "Chiudi");
    btnInserisci->setEnabled(m_card != nullptr);
    SlotGuard::connect(btnInserisci, &QPushButton::clicked, this, &TfrmCalcolaCF::btnInserisciClick);
    SlotGuard::connect(btnGuida, &QPushButton::clicked, this, &TfrmCalcolaCF::btnGuidaClick);
    SlotGuard::connect(btnChiudi, &QPushButton::clicked, this, &TfrmCalcolaCF::btnChiudiClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnGuida);
    buttons->addStretch();
    buttons->addWidget(btnInserisci);
    buttons->addWidget(btnChiudi);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 14);
    layout->setSpacing(10);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(520);

    // Town and province are not connected here; they reach showCode through listPlaces.
    for (QLineEdit *field : {txtCognome, txtNome, txtDataNasc, txtSesso})
        connect(field, &QLineEdit::textChanged, this, &TfrmCalcolaCF::showCode);
    // textEdited fires only when the user types, not on setText, so values set by fillFromCard do
    // not pass through this handler.
    connect(txtSesso, &QLineEdit::textEdited, this, [this] {
        replaceText(txtSesso, Text::upperAscii(Text::trimmed(txtSesso->text())));
    });
    connect(txtProvNasc, &QLineEdit::textEdited, this, [this] {
        replaceText(txtProvNasc, Text::upperAscii(Text::trimmed(txtProvNasc->text())));
    });
    // The date decides which places were in use, so it lists them again.
    for (QLineEdit *field : {txtDataNasc, txtComuneNasc, txtProvNasc})
        connect(field, &QLineEdit::textChanged, this, &TfrmCalcolaCF::listPlaces);
    connect(lstLuoghi, &QListWidget::itemClicked, this, &TfrmCalcolaCF::lstLuoghiClick);
    connect(lstLuoghi, &QListWidget::itemActivated, this, &TfrmCalcolaCF::lstLuoghiClick);

    setTabOrder(txtCognome, txtNome);
    setTabOrder(txtNome, txtDataNasc);
    setTabOrder(txtDataNasc, txtSesso);
    setTabOrder(txtSesso, txtComuneNasc);
    setTabOrder(txtComuneNasc, txtProvNasc);
    setTabOrder(txtProvNasc, lstLuoghi);
    setTabOrder(lstLuoghi, btnInserisci);
    setTabOrder(btnInserisci, btnChiudi);
    setTabOrder(btnChiudi, btnGuida);

    // The signals are already connected, so fillFromCard's changes recompute as they happen; the
    // explicit calls also cover a dialog with no card, where no field is set.
    fillFromCard();
    listPlaces();
    showCode();
    Theme::apply(this, Theme::Look::Check, QColor(Theme::Colour::Blue));
}

// Surname and name split from the card's name field (the user corrects a
// wrong split), the date in its usual form when the card's text is one.
void TfrmCalcolaCF::fillFromCard()
{
    if (!m_card)
        return;
    const CodiceFiscale::SplitName split = CodiceFiscale::splitName(m_card->personalField(Item::Name));
    txtCognome->setText(split.surname);
    txtNome->setText(split.name);
    const QString dateText = Text::trimmed(m_card->personalField(Item::BirthDate));
    const QDate date = CodiceFiscale::readDate(dateText);
    // An unreadable date keeps its own text, so the user sees it and can correct it.
    txtDataNasc->setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : dateText);
    const QString sex = Text::upperAscii(Text::trimmed(m_card->personalField(Item::Sex)));
    // Anything other than M or F is dropped, so showCode asks for the sex instead of using a wrong
    // letter.
    txtSesso->setText(sex == QLatin1String("M") || sex == QLatin1String("F") ? sex : QString());
    txtComuneNasc->setText(Text::trimmed(m_card->personalField(Item::BirthTown)));
    txtProvNasc->setText(Text::upperAscii(Text::trimmed(m_card->personalField(Item::BirthProvince))));
}

// The place is the one listed whose whole name is the typed one (in the
// typed province, if any), when there is just one such.
void TfrmCalcolaCF::listPlaces()
{
    const QVector<const Belfiore::Place *> found =
        Belfiore::findByName(txtComuneNasc->text(), birthDateOf(txtDataNasc), kListedPlaces);
    const QString key = Belfiore::nameKey(txtComuneNasc->text());
    const QString province = Text::trimmed(txtProvNasc->text());
    const Belfiore::Place *chosen = nullptr;
    int matches = 0;
    lstLuoghi->clear();
    for (const Belfiore::Place *place : found) {
        lstLuoghi->addItem(listed(*place));
        // Only the listed places are compared. Example: one town name in two provinces with no
        // province typed gives two matches and no choice.
        if (Belfiore::nameKey(place->name) == key && (province.isEmpty() || province == place->province)) {
            chosen = place;
            ++matches;
        }
    }
    // The choice is cleared whenever it is not unique, so an earlier place does not survive an
    // edit.
    m_place = matches == 1 ? chosen : nullptr;
    if (m_place)
        lstLuoghi->setCurrentRow(int(found.indexOf(m_place)));
    showCode();
}

void TfrmCalcolaCF::lstLuoghiClick()
{
    const int row = lstLuoghi->currentRow();
    // Built with the same arguments as in listPlaces, so the row numbers match the rows shown.
    const QVector<const Belfiore::Place *> found =
        Belfiore::findByName(txtComuneNasc->text(), birthDateOf(txtDataNasc), kListedPlaces);
    if (row < 0 || row >= found.size())
        return;
    const Belfiore::Place *place = found.at(row);
    // Both texts change before the list is made again, so the pick stands.
    {
        // Blocking stops listPlaces from running with the new town and the old province between
        // the two changes.
        const QSignalBlocker blockTown(txtComuneNasc);
        const QSignalBlocker blockProvince(txtProvNasc);
        txtComuneNasc->setText(place->name);
        txtProvNasc->setText(place->province);
    }
    listPlaces();
    // Without a date both periods of a code that changed are listed.
    if (!m_place) {
        // When two entries still match, for example both periods of a changed code with no date,
        // the clicked one is taken as it is.
        m_place = place;
        showCode();
    }
}

void TfrmCalcolaCF::showCode()
{
    const QDate birth = birthDateOf(txtDataNasc);
    const QString sex = txtSesso->text();
    QStringList missing;
    if (Text::trimmed(txtCognome->text()).isEmpty())
        missing << QStringLiteral("il cognome");
    if (Text::trimmed(txtNome->text()).isEmpty())
        missing << QStringLiteral("il nome");
    if (!birth.isValid())
        missing << QStringLiteral("una data di nascita valida");
    // Only a single capital M or F is accepted; any other text adds to the missing list.
    if (sex != QLatin1String("M") && sex != QLatin1String("F"))
        missing << QStringLiteral("il sesso (M o F)");
    if (!m_place)
        missing << QStringLiteral("il luogo di nascita, scelto dall'elenco");
    // compute runs only when nothing is missing, which also ensures m_place is set and sex has a
    // first character.
    m_code = missing.isEmpty()
                 ? CodiceFiscale::compute({txtCognome->text(), txtNome->text(), birth, sex.at(0), m_place->code})
                 : QString();
    // Example: with no surname and no date this reads "Manca il cognome, una data di nascita
    // valida."; it is kept for the warning in btnInserisciClick.
    m_missing = missing.isEmpty() ? QString()
                                  : QStringLiteral("Manca ") + missing.join(QStringLiteral(", ")) + QLatin1Char('.');
    lblCodice->setText(m_code.isEmpty() ? m_missing : m_code);
}

// A code the user typed into the card is replaced only when the user agrees.
void TfrmCalcolaCF::btnInserisciClick()
{
    if (!m_card)
        return;
    // An empty m_code means showCode found something missing, and m_missing says what.
    if (m_code.isEmpty()) {
        MessageBox::warning(this, QStringLiteral("Attenzione: il codice fiscale non pu\u00F2 essere calcolato. ")
                                      + m_missing);
        return;
    }
    const QString current = Text::trimmed(m_card->personalField(Item::CodFisc));
    // An empty card field or the same code is written without asking; a different code is replaced
    // only after confirmation.
    if (!current.isEmpty() && current != m_code
        && !MessageBox::confirm(this, QStringLiteral("Il codice fiscale della scheda (%1) \u00E8 diverso da quello "
                                                     "calcolato (%2).\r\n\r\nSostituirlo con quello calcolato?")
                                          .arg(current, m_code)))
        return;
    // The dialog closes only after a write; a refused confirmation keeps it open.
    m_card->putPersonalField(Item::CodFisc, m_code);
    close();
}

void TfrmCalcolaCF::btnGuidaClick()
{
    showHelp(this, HelpTopic::CodiceFiscale);
}

void TfrmCalcolaCF::btnChiudiClick()
{
    close();
}
