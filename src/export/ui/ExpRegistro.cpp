/*
 * Sets up the register export: a 15-column grid (row number plus 14 record fields), the 14 sheet
 * columns of "Registro_Operazioni.xls", and rowOf, which decodes the leading fields of one
 * operation record in record order. Grid rows go to the file unchanged, so grid column i + 1 and
 * sheet column i must hold the same field.
 */
#include "export/ui/ExpRegistro.h"

#include "register/RegisterRecord.h"

using namespace RegisterRecord;

namespace {

const QList<GridColumn> kGridColumns = {
    {"colNum", "N.", 60, false},
    {"colNumDoc", "Documento n.", 160, true},
    {"colDataDoc", "Data emissione", 150, true},
    {"colCliente", "Cliente", 250, true},
    {"colCodFisc", "Codice fiscale", 200, true},
    {"colData", "Data operazione", 150, false},
    {"colCodice", "Codice prodotto o servizio", 200, false},
    {"colTipologia", "Tipologia", 200, false},
    {"colServizi", "Prodotto o servizio fornito", 250, false},
    {"colDettagli", "Dettagli", 300, true},
    {"colDovuto", "Totale dovuto", 150, true},
    {"colAcconto", "Acconto", 150, true},
    {"colSaldo", "Saldo", 150, true},
    {"colNote", "Note", 350, true},
    {"colDaSaldare", "Conto da saldare", 150, true},
};

// Grid columns 1 to 14 are the first fourteen fields in record order;
// amounts and dates stay the texts they are stored as in the grid, and the
// file gives the spreadsheet their values.
constexpr int kShownFields = DaSaldare + 1;

} // namespace

const QList<Spreadsheet::Column> &TfrmExpRegistro::fileColumns()
{
    // Built once, on the first call. Data emissione and the three amount columns are editable in
    // the grid. A typed text there that does not read as a date or an amount stays text in the
    // file. Conto da saldare is plain text.
    static const QList<Spreadsheet::Column> columns = {
        {QStringLiteral("Documento n."), 250},
        {QStringLiteral("Data emissione"), 200, Spreadsheet::Kind::Date},
        {QStringLiteral("Cliente"), 250},
        {QStringLiteral("Codice fiscale"), 250},
        {QStringLiteral("Data operazione"), 200, Spreadsheet::Kind::Date},
        {QStringLiteral("Codice prodotto o servizio"), 250},
        {QStringLiteral("Tipologia"), 250},
        {QStringLiteral("Prodotto o servizio fornito"), 280},
        {QStringLiteral("Dettagli"), 400},
        {QStringLiteral("Totale dovuto"), 200, Spreadsheet::Kind::Amount},
        {QStringLiteral("Acconto"), 200, Spreadsheet::Kind::Amount},
        {QStringLiteral("Saldo"), 200, Spreadsheet::Kind::Amount},
        {QStringLiteral("Note"), 400},
        {QStringLiteral("Conto da saldare"), 200},
    };
    return columns;
}

QStringList TfrmExpRegistro::rowOf(const QByteArray &record)
{
    const RecordLayout &fields = RegisterRecord::layout();
    QStringList row;
    row.reserve(kShownFields);
    // Field indexes run from 0 to DaSaldare. Any field after DaSaldare is neither shown nor
    // exported.
    for (int field = 0; field < kShownFields; ++field)
        row.append(fields.decodeField(record, field));
    return row;
}

// Because archiveFile is not CustomerRecord::FileName, cmdImportaClick imports into the register.
TfrmExpRegistro::TfrmExpRegistro(QWidget *parent)
    : ExportWindow({QStringLiteral("frmExpRegistro"),
                    QStringLiteral(" Esporta archivio operazioni in Microsoft Excel"), FileName, Size,
                    &TfrmExpRegistro::rowOf, kGridColumns, QStringLiteral("Registro_Operazioni.xls"),
                    QStringLiteral("Registro Operazioni"), fileColumns(), HelpTopic::EsportaRegistro},
                   parent)
{
}
