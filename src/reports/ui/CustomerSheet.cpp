/*
 * Builds the one-page customer data sheet and fills it from the card window's texts. design()
 * places a logo, a title bar, a separator, 24 title/value pairs one centimetre apart and a footer
 * bar, all in a single report-title band. fill() starts from a fresh design and writes each row's
 * title and value from kRows. It also puts the postcode before the town of residence and stamps
 * the footer with the given time. preview, print and exportPdf each fill with the current time and
 * pass the prepared template to the matching Report function.
 */
#include "reports/ui/CustomerSheet.h"

#include "app/Text.h"
#include "customers/CustomerRecord.h"

namespace CustomerSheet {

using namespace Report;
using namespace CustomerRecord;

namespace {

// The title and footer bars use DarkOrange behind white text; the row titles use Teal.
const QColor DarkOrange(0xFF, 0x8C, 0x00);
const QColor Teal(0x00, 0x80, 0x80);

// One row of the sheet: its title and its value, made of a fixed prefix, a
// field and, for the rows that join two fields, a separator and a second
// field. Each field is trimmed; the joined text is not trimmed again.
struct Row {
    // The row title on paper, and also in the PDF unless pdfTitle is set; it is read as UTF-8.
    const char *title;
    const char *pdfTitle;  // nullptr: as on paper
    const char *prefix;
    // first is always read; second is read only when separator is set, so single-field rows repeat
    // first there as a placeholder.
    Field first;
    const char *separator;  // nullptr: one field only
    Field second;
};

// The postcode goes before the town of residence, as in a postal address
// ("20100 Milano MI"); without a postcode the row is as before.
constexpr int ResidenceRow = 7;

// Must equal the number of entries in kRows and the number of pairs design() adds, because fill()
// reads kRows[k - 1] for k from 1 to RowCount.
constexpr int RowCount = 24;

constexpr Row kRows[RowCount] = {
    // title                              PDF title                           prefix  field       separator                second
    {"Cognome e nome:",                   nullptr,                            "",     Cliente,      nullptr,                 Cliente},
    {"Data di nascita:",                  nullptr,                            "",     DataNasc,     nullptr,                 DataNasc},
    {"Comune di nascita:",                nullptr,                            "",     ComuneNasc,   " ",                     ProvNasc},
    {"Sesso:",                            nullptr,                            "",     Sesso,        nullptr,                 Sesso},
    {"Telefono preferenziale:",           nullptr,                            "",     Recapito,     nullptr,                 Recapito},
    {"Indirizzo di residenza:",           nullptr,                            "",     IndirizzoRes, nullptr,                 IndirizzoRes},
    {"Comune di residenza:",              nullptr,                            "",     ComuneRes,    " ",                     ProvRes},
    {"Modalit\u00E0 pagamento:",          nullptr,                            "",     Estremi,      nullptr,                 Estremi},
    {"Tel. casa:",                        nullptr,                            "",     TelCasa,      nullptr,                 TelCasa},
    {"Tel. ufficio:",                     nullptr,                            "",     TelUff,       nullptr,                 TelUff},
    {"Tel. cellulare:",                   nullptr,                            "",     TelCel,       nullptr,                 TelCel},
    {"Fax:",                              nullptr,                            "",     Fax,          nullptr,                 Fax},
    {"E-mail:",                           nullptr,                            "",     Email,        nullptr,                 Email},
    {"Codice fiscale:",                   nullptr,                            "",     CodFisc,      nullptr,                 CodFisc},
    {"Partita IVA:",                      nullptr,                            "",     PartitaIva,   nullptr,                 PartitaIva},
    {"Carta di credito:",                 nullptr,                            "N. ",  Carta,        "  -  Scadenza: ",       ScadeCarta},
    {"IBAN:",                             nullptr,                            "",     Iban,         nullptr,                 Iban},
    {"Tipo e numero documento:",          nullptr,                            "",     Documento,    nullptr,                 Documento},
    {"Ente di rilascio:",                 nullptr,                            "",     EnteRil,      "  -  Data rilascio: ",  DataRil},
    {"Prodotti o servizi richiesti:",     "Servizi abitualmente richiesti:",  "",     Servizi,      nullptr,                 Servizi},
    {"Tariffa applicata:",                nullptr,                            "",     Tariffa,      nullptr,                 Tariffa},
    {"Tessera n.",                        nullptr,                            "",     Tessera,      nullptr,                 Tessera},
    {"Questioni in sospeso:",             nullptr,                            "",     Questioni,    nullptr,                 Questioni},
    {"Note:",                             nullptr,                            "",     Note,         nullptr,                 Note},
};

// Builds a control name from a prefix and a row number padded to two digits: ("txtCampo", 7) gives
// "txtCampo07", and 24 gives "txtCampo24".
QString numbered(const char *prefix, int row)
{
    return QString::fromLatin1(prefix) + QString::number(row).rightJustified(2, QLatin1Char('0'));
}

} // namespace

Template design()
{
    Template report(QStringLiteral("Scheda informativa"), QPageLayout::Portrait, 10.0);

    Look title;
    title.points = 16;
    title.colour = Qt::white;
    title.background = DarkOrange;
    title.alignment = Qt::AlignCenter;

    Look rowTitle;
    rowTitle.points = 9;
    rowTitle.colour = Qt::white;
    rowTitle.background = Teal;

    Look rowValue;
    rowValue.points = 10;

    // The footer copies the title look (white on DarkOrange, centred) and changes only the size,
    // to 10 points.
    Look footer = title;
    footer.points = 10;

    // The whole sheet is one band on one page; positions in centimetres.
    Band &page = report.addBand(QStringLiteral("Page1"), BandKind::ReportTitle, cm(27.5));
    //                                                left     top      width     height
    page.add(picture(QStringLiteral("imgLogo"),     {cm(0.3), cm(0.3), cm(1.7),  cm(1.3)}, QStringLiteral("folder")));
    page.add(text(QStringLiteral("txtTitolo"),      {cm(2.3), cm(0.3), cm(16.5), cm(0.9)}, title, QStringLiteral("Titolo Scheda")));
    page.add(line(QStringLiteral("linSepara01"),    {cm(2.3), cm(1.6), cm(16.5), 0.0}, Qt::black, 1.0));
    for (int k = 1; k <= RowCount; ++k) {
        // Rows step down 1 cm from 2.4 cm, so row 24 spans 25.4 to 26.0 cm. That is above the
        // lower separator at 26.5 cm and the footer, which ends at 27.5 cm, the band's height.
        const double top = cm(2.4 + (k - 1) * 1.0);
        // Both boxes of a row carry the placeholder "Campo k" until fill() overwrites them.
        const QString design = QStringLiteral("Campo %1").arg(k);
        page.add(text(numbered("titCampo", k),      {cm(0.3), top,     cm(5.2),  cm(0.6)}, rowTitle, design));
        page.add(text(numbered("txtCampo", k),      {cm(6.0), top,     cm(12.8), cm(0.6)}, rowValue, design));
    }
    page.add(line(QStringLiteral("linSepara02"),    {cm(0.3), cm(26.5), cm(18.5), 0.0}, Qt::black, 1.0));
    page.add(text(QStringLiteral("txtCalce"),       {cm(0.3), cm(26.9), cm(18.5), cm(0.6)}, footer, QStringLiteral("Termine scheda")));
    return report;
}

Template fill(const QStringList &values, Output output, const QDateTime &at)
{
    const bool pdf = output == Output::Pdf;
    // QStringList::value gives an empty string for an index past the end, so a list shorter than
    // the fields leaves the later rows blank instead of failing.
    auto value = [&values](Field field) { return Text::trimmed(values.value(field)); };

    Template report = design();
    report.setOrientation(QPageLayout::Portrait);
    report.setText(QStringLiteral("txtTitolo"), pdf ? QStringLiteral("SCHEDA ANAGRAFICA CLIENTE")
                                                    : QStringLiteral("SCHEDA ANAGRAFICA"));
    for (int k = 1; k <= RowCount; ++k) {
        const Row &row = kRows[k - 1];
        // Only the PDF uses pdfTitle, and only on the one row that sets it (row 20); paper always
        // keeps title.
        report.setText(numbered("titCampo", k),
                       QString::fromUtf8(pdf && row.pdfTitle ? row.pdfTitle : row.title));
        QString text = QString::fromUtf8(row.prefix) + value(row.first);
        // A joined row keeps its separator even when the second field is empty: card "1234" with
        // no expiry gives "N. 1234  -  Scadenza: ".
        if (row.separator)
            text += QString::fromUtf8(row.separator) + value(row.second);
        // k counts from 1, so ResidenceRow 7 is kRows[6], the town of residence. The postcode is
        // trimmed before the test, so one made only of spaces adds nothing.
        if (k == ResidenceRow && !value(CapRes).isEmpty())
            text = value(CapRes) + QLatin1Char(' ') + text;
        report.setText(numbered("txtCampo", k), text);
    }
    // The footer text comes from printedOn for the time the caller passed, so fill() itself reads
    // no clock.
    report.setText(QStringLiteral("txtCalce"), printedOn(at));
    return report;
}

void preview(QWidget *owner, const QStringList &values)
{
    Report::preview(owner, fill(values, Output::Paper, now()).prepare());
}

bool print(QWidget *owner, const QStringList &values)
{
    // Returns Report::print's result unchanged.
    return Report::print(owner, fill(values, Output::Paper, now()).prepare());
}

void exportPdf(const QStringList &values, const QString &fileName)
{
    // The title and subject in the PDF's metadata are both the template's name.
    PdfInfo info;
    info.title = QStringLiteral("Scheda informativa");
    info.subject = QStringLiteral("Scheda informativa");
    // The file name is used as given; the Pdf variant changes only the title bar text and row 20's
    // title.
    Report::exportPdf(fill(values, Output::Pdf, now()).prepare(), fileName, info);
}

} // namespace CustomerSheet
