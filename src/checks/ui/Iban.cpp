#include "checks/ui/Iban.h"

#include "app/ui/Interaction.h"
#include "app/ui/Theme.h"
#include "checks/IdentifierChecks.h"

#include <QLineEdit>

TfrmIban::TfrmIban(QWidget *parent)
    : CheckDialog({"frmIban", " Controllo IBAN", "Immettere l'IBAN e premere il pulsante di controllo.", "txtIban",
                   IdentifierChecks::IbanLength, "IBAN", Theme::Colour::Purple},
                  parent)
{
    txtIban = field();
    connect(txtIban, &QLineEdit::textEdited, this, &TfrmIban::txtIbanTyping);
}

void TfrmIban::txtIbanTyping()
{
    trimUpperField();
}

void TfrmIban::btnControllaClick()
{
    using Outcome = IdentifierChecks::IbanResult::Outcome;
    switch (IdentifierChecks::checkIban(txtIban->text()).outcome) {
    case Outcome::WrongLength:
        MessageBox::warning(this, QStringLiteral(
            "Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."));
        txtIban->setFocus();
        return;
    case Outcome::Valid:
        MessageBox::information(this, QStringLiteral("L'IBAN digitato \u00E8 VALIDO."));
        break;
    case Outcome::Wrong:
        MessageBox::warning(this, QStringLiteral("Attenzione: l'IBAN digitato \u00E8 ERRATO!"));
        break;
    }
    close();
}
