/*
 * Checks a credit card number in a CheckDialog. The constructor gives the shared field the
 * digit-only key rule and re-applies the trim rule on each user edit. Controlla passes the text to
 * IdentifierChecks::checkCarta and reports the outcome in a message box. An empty field leaves the
 * window open with focus back in the field; every other outcome closes it after the message.
 */
#include "checks/ui/Carta.h"

#include "app/ui/Interaction.h"
#include "app/ui/Theme.h"
#include "checks/IdentifierChecks.h"

#include <QLineEdit>

TfrmCarta::TfrmCarta(QWidget *parent)
    : CheckDialog({"frmCarta", " Controllo carta di credito",
                   "Immettere il numero di carta di credito e premere il pulsante di controllo.", "txtNumero", 30,
                   "CC", Theme::Colour::Pumpkin},
                  parent)
{
    // txtNumero points at the line edit the base built and placed; the subclass adds no widget of
    // its own.
    txtNumero = field();
    digitKeysOnly();
    // textEdited fires on user edits only, not on setText, so a number placed by the opener stays
    // as it was until the user types.
    connect(txtNumero, &QLineEdit::textEdited, this, &TfrmCarta::txtNumeroTyping);
}

void TfrmCarta::txtNumeroTyping()
{
    trimUpperField();
}

void TfrmCarta::btnControllaClick()
{
    using Outcome = IdentifierChecks::CartaResult::Outcome;
    const IdentifierChecks::CartaResult result = IdentifierChecks::checkCarta(txtNumero->text());
    switch (result.outcome) {
    // Returns before close(), so the user can type the number without reopening the window.
    case Outcome::Empty:
        MessageBox::warning(this, QStringLiteral(
            "Attenzione: immettere il numero di carta di credito prima di premere il pulsante di controllo."));
        txtNumero->setFocus();
        return;
    case Outcome::Wrong:
        MessageBox::warning(this, QStringLiteral(
            "Attenzione: il numero digitato risulta ERRATO!\r\n\r\n"
            "Non \u00E8 quindi possibile fornire informazioni relative al tipo di carta di credito."));
        break;
    case Outcome::Valid:
        MessageBox::information(this, QStringLiteral("Il numero di carta di credito ") + result.number
                                          + QStringLiteral(" risulta valido.") + QStringLiteral("\r\n\r\n")
                                          + QStringLiteral("La carta di credito \u00E8 del tipo ") + result.issuer
                                          + QLatin1Char('.'));
        break;
    case Outcome::ValidUnknownIssuer:
        // A right check digit whose leading characters match no issuer.
        MessageBox::information(this, QStringLiteral("Il numero di carta di credito ") + result.number
                                          + QStringLiteral(" risulta valido.\r\n\r\n"
                                                           "Non \u00E8 per\u00F2 possibile riconoscere il tipo "
                                                           "di carta di credito."));
        break;
    }
    // Reached by every outcome but Empty: one reported check ends the dialog.
    close();
}
