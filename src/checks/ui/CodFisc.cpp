/*
 * Extends the shared check for codici fiscali with a live decoding panel. When the parent is a
 * customer card, it also adds a button that writes the decoded birth data into the card. Each text
 * change reruns showDecoding: it reads the code with CodiceFiscale::read, lists what the code says
 * and where the card disagrees, and enables Compila scheda only while filling would change the
 * card. btnCompilaClick reads the code again, fills the birth fields or, after confirmation,
 * overwrites them, then redraws the panel. Controlla only grades the check character and closes.
 */
#include "checks/ui/CodFisc.h"

#include "app/ui/HandBack.h"
#include "app/ui/Interaction.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"
#include "checks/IdentifierChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Item = HandBack::PersonalData::Item;

} // namespace

TfrmCodFisc::TfrmCodFisc(QWidget *parent)
    : CheckDialog({"frmCodFisc", " Controllo codice fiscale",
                   "Immettere il codice fiscale e premere il pulsante di controllo.", "txtCodFisc", 16,
                   "CF", Theme::Colour::Blue},
                  parent)
    , m_card(dynamic_cast<HandBack::PersonalData *>(parent))
{
    txtCodFisc = field();
    connect(txtCodFisc, &QLineEdit::textEdited, this, &TfrmCodFisc::txtCodFiscTyping);

    lblDecodifica = new QLabel;
    lblDecodifica->setObjectName(QStringLiteral("lblDecodifica"));
    lblDecodifica->setTextFormat(Qt::PlainText);
    lblDecodifica->setWordWrap(true);
    lblDecodifica->setMaximumWidth(480);
    lblDecodifica->hide();
    // Placed in the grid row the base leaves free, between the field and the buttons.
    addPanel(lblDecodifica);
    if (m_card) {
        btnCompila = new QPushButton(QStringLiteral("Compila scheda"));
        btnCompila->setObjectName(QStringLiteral("btnCompila"));
        btnCompila->setToolTip(QStringLiteral(
            "Riporta nella scheda data, sesso, comune e provincia di nascita indicati dal codice."));
        SlotGuard::connect(btnCompila, &QPushButton::clicked, this, &TfrmCodFisc::btnCompilaClick);
        addButton(btnCompila);
    }
    // textChanged, unlike textEdited, also fires when the opener sets the text, so a code placed
    // from the card is decoded too; the call below draws the panel for the current text.
    connect(txtCodFisc, &QLineEdit::textChanged, this, &TfrmCodFisc::showDecoding);
    showDecoding();
    // Applied again because the base applied the theme before this label and this button existed.
    Theme::apply(this, Theme::Look::Check, QColor(Theme::Colour::Blue));
}

void TfrmCodFisc::txtCodFiscTyping()
{
    trimUpperField();
}

CodiceFiscale::CardData TfrmCodFisc::cardData() const
{
    // Only called with m_card set: showDecoding guards with m_card or btnCompila, which exists
    // only with a card, and btnCompilaClick returns when m_card is null.
    return {m_card->personalField(Item::Name), m_card->personalField(Item::BirthDate),
            m_card->personalField(Item::BirthTown), m_card->personalField(Item::BirthProvince),
            m_card->personalField(Item::Sex)};
}

void TfrmCodFisc::showDecoding()
{
    const std::optional<CodiceFiscale::Decoding> decoding = CodiceFiscale::read(txtCodFisc->text());
    QStringList lines;
    if (decoding) {
        lines = CodiceFiscale::describe(*decoding);
        if (m_card) {
            const QStringList differences = CodiceFiscale::disagreements(cardData(), *decoding);
            if (!differences.isEmpty())
                lines << QString() << QStringLiteral("Dati della scheda diversi dal codice:") << differences;
        }
    } else if (IdentifierChecks::checkCodFisc(txtCodFisc->text()).outcome
               == IdentifierChecks::CodFiscResult::Outcome::Valid) {
        lines << QStringLiteral("Il codice non ha la forma di quello di una persona: "
                                "data, sesso e luogo di nascita non si possono leggere.");
    }
    lblDecodifica->setText(lines.join(QLatin1Char('\n')));
    // An empty list hides the panel, so no blank row shows under the field.
    lblDecodifica->setVisible(!lines.isEmpty());
    if (btnCompila) {
        const CodiceFiscale::CardData card = cardData();
        // filled with overwrite true gives the card as the code would make it; if that equals the
        // card already, there is nothing to put and the button stays disabled.
        btnCompila->setEnabled(decoding && !(CodiceFiscale::filled(card, *decoding, true) == card));
    }
}

// Empty birth fields are filled at once; fields the user typed that say
// something else are replaced only when the user agrees.
void TfrmCodFisc::btnCompilaClick()
{
    const std::optional<CodiceFiscale::Decoding> decoding = CodiceFiscale::read(txtCodFisc->text());
    if (!decoding || !m_card)
        return;
    const CodiceFiscale::CardData card = cardData();
    // result keeps the birth fields the user typed; replaced takes the code's values throughout.
    // They differ only where a filled field disagrees with the code, and that is when the user is
    // asked.
    CodiceFiscale::CardData result = CodiceFiscale::filled(card, *decoding, false);
    const CodiceFiscale::CardData replaced = CodiceFiscale::filled(card, *decoding, true);
    if (!(replaced == result)) {
        CodiceFiscale::CardData birthOnly = card;
        // The name is cleared for the comparison shown in the question; this button writes only
        // the four birth fields.
        birthOnly.name.clear();
        const QStringList differences = CodiceFiscale::disagreements(birthOnly, *decoding);
        if (MessageBox::confirm(this, QStringLiteral("Alcuni dati di nascita della scheda sono diversi da quelli "
                                                     "del codice fiscale:\r\n\r\n")
                                          + differences.join(QStringLiteral("\r\n"))
                                          + QStringLiteral("\r\n\r\nSostituirli con i dati del codice?")))
            result = replaced;
    }
    // Writes only the fields whose value changes, so the card's other fields are not put again.
    const auto put = [this](Item item, const QString &before, const QString &after) {
        if (after != before)
            m_card->putPersonalField(item, after);
    };
    put(Item::BirthDate, card.birthDate, result.birthDate);
    put(Item::Sex, card.sex, result.sex);
    put(Item::BirthTown, card.birthTown, result.birthTown);
    put(Item::BirthProvince, card.birthProvince, result.birthProvince);
    // Redrawn so that the panel and the button's enabled state follow the card's new fields.
    showDecoding();
}

void TfrmCodFisc::btnControllaClick()
{
    using Outcome = IdentifierChecks::CodFiscResult::Outcome;
    switch (IdentifierChecks::checkCodFisc(txtCodFisc->text()).outcome) {
    // Only a wrong length keeps the window open for correction; Valid and Wrong fall through to
    // close().
    case Outcome::WrongLength:
        MessageBox::warning(this, QStringLiteral(
            "Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."));
        txtCodFisc->setFocus();
        return;
    case Outcome::Valid:
        MessageBox::information(this, QStringLiteral("Il codice fiscale digitato \u00E8 VALIDO."));
        break;
    case Outcome::Wrong:
        MessageBox::warning(this, QStringLiteral("Attenzione: il codice fiscale digitato \u00E8 ERRATO."));
        break;
    }
    close();
}
