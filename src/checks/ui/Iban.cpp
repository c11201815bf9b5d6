/*
 * Checks an IBAN in a CheckDialog. The field takes trimmed, upper-cased text up to
 * IdentifierChecks::IbanMaxLength characters. Controlla reports the outcome of
 * IdentifierChecks::checkIban. The three shape errors (overall length, length for the country and
 * an unknown country prefix) keep the window open with focus in the field; Valid and Wrong close
 * it after the message.
 */
#include "checks/ui/Iban.h"

#include "app/ui/Interaction.h"
#include "app/ui/Theme.h"
#include "checks/IdentifierChecks.h"

#include <QLineEdit>

TfrmIban::TfrmIban(QWidget *parent)
    : CheckDialog({"frmIban", " Controllo IBAN", "Immettere l'IBAN e premere il pulsante di controllo.", "txtIban",
                   IdentifierChecks::IbanMaxLength, "IBAN", Theme::Colour::Purple},
                  parent)
{
    txtIban = field();
    // User edits only, so an IBAN put in by the opener is checked as it stands until the user
    // types.
    connect(txtIban, &QLineEdit::textEdited, this, &TfrmIban::txtIbanTyping);
}

void TfrmIban::txtIbanTyping()
{
    trimUpperField();
}

void TfrmIban::btnControllaClick()
{
    using Outcome = IdentifierChecks::IbanResult::Outcome;
    const IdentifierChecks::IbanResult result = IdentifierChecks::checkIban(txtIban->text());
    switch (result.outcome) {
    case Outcome::WrongLength:
        MessageBox::warning(this, QStringLiteral(
            "Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."));
        txtIban->setFocus();
        return;
    case Outcome::WrongCountryLength:
        // result.country is the prefix that was read and result.countryLength the length that
        // country requires; both fill in the message.
        MessageBox::warning(this, QStringLiteral("Attenzione: gli IBAN che iniziano con ") + result.country
                                      + QStringLiteral(" devono essere composti da ")
                                      + QString::number(result.countryLength)
                                      + QStringLiteral(" caratteri alfanumerici."));
        txtIban->setFocus();
        return;
    // The prefix is quoted back so the user sees which letters matched no country.
    case Outcome::UnknownCountry:
        MessageBox::warning(this, QStringLiteral("Attenzione: l'IBAN digitato inizia con ") + result.country
                                      + QStringLiteral(", che non \u00E8 la sigla di alcun paese che adotta "
                                                       "l'IBAN."));
        txtIban->setFocus();
        return;
    case Outcome::Valid:
        MessageBox::information(this, QStringLiteral("L'IBAN digitato \u00E8 VALIDO."));
        break;
    case Outcome::Wrong:
        MessageBox::warning(this, QStringLiteral("Attenzione: l'IBAN digitato \u00E8 ERRATO!"));
        break;
    }
    // Reached only by Valid or Wrong; each shape error returned above with the window still open.
    close();
}
