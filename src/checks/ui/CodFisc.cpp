#include "checks/ui/CodFisc.h"

#include "app/ui/Interaction.h"
#include "app/ui/Theme.h"
#include "checks/IdentifierChecks.h"

#include <QLineEdit>

TfrmCodFisc::TfrmCodFisc(QWidget *parent)
    : CheckDialog({"frmCodFisc", " Controllo codice fiscale",
                   "Immettere il codice fiscale e premere il pulsante di controllo.", "txtCodFisc", 16,
                   "CF", Theme::Colour::Blue},
                  parent)
{
    txtCodFisc = field();
    connect(txtCodFisc, &QLineEdit::textEdited, this, &TfrmCodFisc::txtCodFiscTyping);
}

void TfrmCodFisc::txtCodFiscTyping()
{
    trimUpperField();
}

void TfrmCodFisc::btnControllaClick()
{
    using Outcome = IdentifierChecks::CodFiscResult::Outcome;
    switch (IdentifierChecks::checkCodFisc(txtCodFisc->text()).outcome) {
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
