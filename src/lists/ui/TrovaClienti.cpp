#include "lists/ui/TrovaClienti.h"

#include "start/ui/WindowSet.h"
#include "customers/CardStore.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"

#include <QLabel>

const QString TfrmTrovaClienti::PrintTitle = QStringLiteral("Riepilogo clienti");

namespace {

using namespace CustomerRecord;

const std::array<FilterSpec, SearchWindow::FilterCount> kFilters = {{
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
    static QString key;
    return key;
}

void TfrmTrovaClienti::openCard(qint64 record)
{
    const QString marker = lblMemory->text();
    if (marker != QLatin1String("clienti") && marker != QLatin1String("registro"))
        return;
    const QStringList values = CardStore::read(CustomerRecord::FileName, CustomerRecord::layout(), record);
    if (marker == QLatin1String("clienti")) {
        WindowSet::instance().frmClienti->ShowCustomerCard(values, record + 1);
        return;
    }
    // "registro": only the name and the codice fiscale of the customer.
    TfrmRegistro *card = WindowSet::instance().frmRegistro;
    card->setFieldText(RegisterRecord::Cliente, values.at(CustomerRecord::Cliente));
    card->setFieldText(RegisterRecord::CodFisc, values.at(CustomerRecord::CodFisc));
}
