/*
 * Sets up the customer export: a 29-column grid (row number plus 28 record fields), the 28 sheet
 * columns of "Clienti.xls", and rowOf, which turns one customer record into the 28 grid texts. The
 * three lists are tied by position. rowOf's i-th text shows in grid column i + 1 and is written to
 * sheet column i, because the grid rows go to the file unchanged. A field added or moved must
 * therefore change all three in step.
 */
#include "export/ui/ExpClienti.h"

#include "customers/CustomerRecord.h"

using namespace CustomerRecord;

namespace {

// Entry 0 is the row number the model computes, and entries 1 to 28 follow kSources in order.
// Editable columns change only the grid texts that are exported.
const QList<GridColumn> kGridColumns = {
    {"colNum", "N.", 60, false},
    {"colCliente", "Cliente", 250, false},
    {"colDataNasc", "Data di nascita", 120, false},
    {"colComuneNasc", "Comune / Stato estero di nascita", 250, false},
    {"colRecapito", "Tel. preferenziale", 200, false},
    {"colIndirizzoRes", "Indirizzo di residenza", 250, false},
    {"colComuneRes", "Comune di residenza", 250, true},
    {"colEstremi", "Modalit\u00E0 di pagamento", 250, false},
    {"colTelCasa", "Tel. casa", 200, false},
    {"colTelUff", "Tel. ufficio", 200, false},
    {"colTelCel", "Tel. cellulare", 200, false},
    {"colFax", "Fax", 200, false},
    {"colEmail", "E-mail", 250, false},
    {"colCodFisc", "Codice fiscale", 150, false},
    {"colPartitaIva", "Partita IVA", 150, true},
    {"colCarta", "Carta di credito n.", 250, false},
    {"colScadeCarta", "Scadenza", 160, true},
    {"colIban", "IBAN", 250, true},
    {"colDocumento", "Tipo e numero documento", 280, true},
    {"colEnteRil", "Ente di rilascio", 250, false},
    {"colDataRil", "Data di rilascio", 150, true},
    {"colServizi", "Prodotti o servizi richiesti", 280, true},
    {"colTariffa", "Tariffa applicata", 250, false},
    {"colTessera", "Tessera n.", 180, false},
    {"colQuestioni", "Questioni in sospeso", 300, true},
    {"colNote", "Note", 350, true},
    {"colCapRes", "CAP", 80, false},
    {"colSesso", "Sesso", 60, false},
    {"colRicontatta", "Da ricontattare", 130, false},
};

// The record fields behind grid columns 1 to 28; the town columns add the
// province after one blank. The last three came later than the others and
// stand at the end, so that the earlier columns keep their places.
const Field kSources[] = {
    Cliente, DataNasc, ComuneNasc, Recapito, IndirizzoRes, ComuneRes, Estremi, TelCasa, TelUff,
    TelCel, Fax, Email, CodFisc, PartitaIva, Carta, ScadeCarta, Iban, Documento, EnteRil, DataRil,
    Servizi, Tariffa, Tessera, Questioni, Note, CapRes, Sesso, Ricontatta,
};

} // namespace

const QList<Spreadsheet::Column> &TfrmExpClienti::fileColumns()
{
    // Built once, on the first call. Only the two date columns are Kind::Date. The editable Data
    // di rilascio may hold typed text that is no date, and that text stays text in the file. CAP,
    // Tessera n. and the codes take the default Text kind, so digit-only values keep their leading
    // zeros.
    static const QList<Spreadsheet::Column> columns = {
        {QStringLiteral("Cliente"), 280},
        {QStringLiteral("Data di nascita"), 200, Spreadsheet::Kind::Date},
        {QStringLiteral("Comune di nascita"), 250},
        {QStringLiteral("Tel. preferenziale"), 250},
        {QStringLiteral("Indirizzo di residenza"), 300},
        {QStringLiteral("Comune di residenza"), 250},
        {QStringLiteral("Modalit\u00E0 di pagamento"), 250},
        {QStringLiteral("Tel. casa"), 250},
        {QStringLiteral("Tel. ufficio"), 250},
        {QStringLiteral("Tel. cellulare"), 250},
        {QStringLiteral("Fax"), 250},
        {QStringLiteral("E-mail"), 250},
        {QStringLiteral("Codice fiscale"), 250},
        {QStringLiteral("Partita IVA"), 250},
        {QStringLiteral("Carta di credito n."), 300},
        {QStringLiteral("Scadenza"), 150},
        {QStringLiteral("IBAN"), 300},
        {QStringLiteral("Tipo e numero documento"), 280},
        {QStringLiteral("Ente di rilascio"), 250},
        {QStringLiteral("Data di rilascio"), 250, Spreadsheet::Kind::Date},
        {QStringLiteral("Prodotti o servizi richiesti"), 350},
        {QStringLiteral("Tariffa applicata"), 250},
        {QStringLiteral("Tessera n."), 250},
        {QStringLiteral("Questioni in sospeso"), 350},
        {QStringLiteral("Note"), 350},
        {QStringLiteral("CAP"), 100},
        {QStringLiteral("Sesso"), 100},
        {QStringLiteral("Da ricontattare"), 150},
    };
    return columns;
}

QStringList TfrmExpClienti::rowOf(const QByteArray &record)
{
    const RecordLayout &fields = CustomerRecord::layout();
    QStringList row;
    row.reserve(int(std::size(kSources)));
    for (Field field : kSources) {
        QString text = fields.decodeField(record, field);
        // "Roma" with the province "RM" gives "Roma RM". An empty province leaves a trailing blank
        // in the grid, which Spreadsheet::write trims from the file.
        if (field == ComuneNasc)
            text += QLatin1Char(' ') + fields.decodeField(record, ProvNasc);
        else if (field == ComuneRes)
            text += QLatin1Char(' ') + fields.decodeField(record, ProvRes);
        row.append(text);
    }
    return row;
}

// The Setup fields go in declaration order. FileName is what cmdImportaClick compares with
// CustomerRecord::FileName to send imports to the customer archive.
TfrmExpClienti::TfrmExpClienti(QWidget *parent)
    : ExportWindow({QStringLiteral("frmExpClienti"),
                    QStringLiteral(" Esporta archivio clienti in Microsoft Excel"), FileName, Size,
                    &TfrmExpClienti::rowOf, kGridColumns, QStringLiteral("Clienti.xls"),
                    QStringLiteral("Archivio Clienti"), fileColumns(), HelpTopic::EsportaClienti},
                   parent)
{
}
