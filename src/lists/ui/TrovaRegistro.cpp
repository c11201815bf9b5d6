/*
 * Sets up the register search window the way the customer one is set up, with ten filters over the
 * register file and ListLines::registerLine for each found line, but passing false where the
 * customer window passes true. Opening a found card reads that record and shows it in the register
 * card window, the only opener it accepts.
 */
#include "lists/ui/TrovaRegistro.h"

#include "app/ui/HandBack.h"
#include "customers/CardStore.h"
#include "lists/ListSearch.h"
#include "register/RegisterRecord.h"

#include <QLabel>

const QString TfrmTrovaRegistro::PrintTitle = QStringLiteral("Riepilogo operazioni in Registro");

namespace {

using namespace RegisterRecord;

// Only the Dovuto filter carries a fourth member, ListSearch::ungroupedAmount; the other nine
// leave it at its default.
const std::array<SearchField, SearchWindow::FilterCount> kFilters = {{
    {"NumDoc", "Documento n.", NumDoc},
    {"DataDoc", "Data emissione (gg/mm/aaaa):", DataDoc},
    {"Data", "Data operazione (gg/mm/aaaa):", Data},
    {"Codice", "Codice prodotto / servizio:", Codice},
    {"Tipologia", "Tipologia:", Tipologia},
    {"Servizi", "Prodotto o servizio fornito:", Servizi},
    {"Dettagli", "Dettagli:", Dettagli},
    {"Dovuto", "Totale dovuto: \u20AC", Dovuto, &ListSearch::ungroupedAmount},
    {"Cliente", "Cliente:", Cliente},
    {"Note", "Note:", Note},
}};

} // namespace

TfrmTrovaRegistro::TfrmTrovaRegistro(QWidget *parent)
    : SearchWindow(QStringLiteral("frmTrovaRegistro"), QStringLiteral(" Trova operazioni in Registro"),
                   PrintTitle, kFilters, RegisterRecord::FileName, RegisterRecord::layout(),
                   &ListLines::registerLine, false, parent)
{
}

QString &TfrmTrovaRegistro::lastFindKey()
{
    // Kept apart from the customer window's last search text.
    static QString key;
    return key;
}

void TfrmTrovaRegistro::openCard(qint64 record)
{
    const Caller caller = CallerMarker::parse(lblMemory->text());
    if (caller != Caller::Registro)
        HandBack::wrongCaller(this, caller);
    const QStringList values = CardStore::read(RegisterRecord::FileName, RegisterRecord::layout(), record);
    HandBack::opener<HandBack::RegisterCard>(this).ShowRegisterCard(values, record + 1);
}
