/*
 * Checks a partita IVA in a CheckDialog. The field takes digit keys only, and typing is capped at
 * IdentifierChecks::PartitaIvaLength. Controlla reports the outcome of
 * IdentifierChecks::checkPartitaIva. Unlike the free-text checks, it connects no typing handler. A
 * wrong length keeps the window open; each other outcome closes it after a message that names the
 * office, or quotes its code.
 */
#include "checks/ui/PartitaIVA.h"

#include "app/ui/Interaction.h"
#include "app/ui/Theme.h"
#include "checks/IdentifierChecks.h"

#include <QLineEdit>

TfrmPartitaIva::TfrmPartitaIva(QWidget *parent)
    : CheckDialog({"frmPartitaIva", " Controllo partita IVA",
                   "Immettere il numero di partita IVA e premere il pulsante di controllo.", "txtPartitaIva",
                   IdentifierChecks::PartitaIvaLength, "P.IVA", Theme::Colour::Teal},
                  parent)
{
    txtPartitaIva = field();
    // The key rule already keeps letters and spaces out of what is typed, so no trimUpperField
    // handler is connected.
    digitKeysOnly();
}

void TfrmPartitaIva::btnControllaClick()
{
    using Outcome = IdentifierChecks::PartitaIvaResult::Outcome;
    const IdentifierChecks::PartitaIvaResult result = IdentifierChecks::checkPartitaIva(txtPartitaIva->text());
    switch (result.outcome) {
    case Outcome::WrongLength:
        MessageBox::warning(this, QStringLiteral(
            "Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."));
        txtPartitaIva->setFocus();
        return;
    case Outcome::Wrong:
        MessageBox::warning(this, QStringLiteral(
            "Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
            "Non \u00E8 quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha rilasciato."));
        break;
    case Outcome::Valid:
        MessageBox::information(this, QStringLiteral(
            "Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
            "E' stato rilasciato dall'Ufficio IVA del Comune di ") + result.office + QLatin1Char('.'));
        break;
    case Outcome::ValidSpecialOffice:
        MessageBox::information(this, QStringLiteral(
            "Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
            "Il codice ufficio ") + result.officeCode + QStringLiteral(
            " (ottava, nona e decima cifra) non indica un Ufficio IVA provinciale: "
            "\u00E8 un codice usato per casi particolari."));
        break;
    // Shown as a warning, not information, although the check digit is right.
    case Outcome::ValidUnknownOffice:
        // A right check digit alone does not make the number real.
        MessageBox::warning(this, QStringLiteral(
            "Attenzione: la cifra di controllo del numero di partita IVA digitato \u00E8 esatta, "
            "ma il codice ufficio ") + result.officeCode + QStringLiteral(
            " (ottava, nona e decima cifra) non \u00E8 assegnato a nessun Ufficio IVA."
            "\r\n\r\nVerificare il numero con il cliente."));
        break;
    }
    // Reached by every outcome but WrongLength.
    close();
}
