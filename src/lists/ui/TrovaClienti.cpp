/*
 * Sets up the customer search window by handing SearchWindow ten filter fields, the customer file
 * and its layout, and ListLines::customerLine to write each found card. Opening a found card reads
 * that record from the customer file. It then passes the card to the opener that the marker in
 * lblMemory names: in full to the customer card, or as name and codice fiscale to the register
 * card.
 */
#include "lists/ui/TrovaClienti.h"

#include "app/ui/HandBack.h"
#include "customers/CardStore.h"
#include "customers/CustomerRecord.h"

#include <QLabel>

const QString TfrmTrovaClienti::PrintTitle = QStringLiteral("Riepilogo clienti");

namespace {

using namespace CustomerRecord;

// Each entry gives a key, the label shown beside the filter, and the CustomerRecord field that the
// filter matches.
const std::array<SearchField, SearchWindow::FilterCount> kFilters = {{
    {"Cliente", "Cognome e nome o ragione sociale:", Cliente},
    {"ComuneRes", "Comune di residenza:", ComuneRes},
    {"PartitaIva", "Partita IVA:", PartitaIva},
    {"CodFisc", "Codice fiscale:", CodFisc},
    {"Documento", "Tipo e numero documento:", Documento},
    {"EnteRil", "Ente di rilascio:", EnteRil},
    {"Servizi", "Prodotti o servizi abitualmente richiesti:", Servizi},
    {"Tessera", "Tessera n.", Tessera},
    {"Questioni", "Questioni in sospeso:", Questioni},
    {"Note", "Note:", Note},
}};

} // namespace

TfrmTrovaClienti::TfrmTrovaClienti(QWidget *parent)
    : SearchWindow(QStringLiteral("frmTrovaClienti"), QStringLiteral(" Trova clienti in archivio"),
                   PrintTitle, kFilters, CustomerRecord::FileName, CustomerRecord::layout(),
                   &ListLines::customerLine, true, parent)
{
}

QString &TfrmTrovaClienti::lastFindKey()
{
    // One text shared by every customer search window while the program runs, kept apart from the
    // one TrovaRegistro keeps.
    static QString key;
    return key;
}

void TfrmTrovaClienti::openCard(qint64 record)
{
    const Caller caller = CallerMarker::parse(lblMemory->text());
    if (caller != Caller::Clienti && caller != Caller::Registro)
        HandBack::wrongCaller(this, caller);
    const QStringList values = CardStore::read(CustomerRecord::FileName, CustomerRecord::layout(), record);
    if (caller == Caller::Clienti) {
        HandBack::opener<HandBack::CustomerCard>(this).ShowCustomerCard(values, record + 1);
        return;
    }
    // The register card: only the name and the codice fiscale of the customer.
    HandBack::opener<HandBack::Customer>(this).putCustomer(values.at(CustomerRecord::Cliente),
                                                           values.at(CustomerRecord::CodFisc));
}
