/*
 * Lays out and fills the one-page register card printout. design() builds one report-title band
 * holding a title bar, 13 framed rows, a vertical line between labels and values, and a gold
 * footer bar. Each row has a label on the left and an empty value box on the right. fill() asks a
 * callback for each value box's text by name, trims it, and writes the printing time into the
 * footer. The value boxes take the object names of the card window's edit fields, so a caller can
 * answer with a lookup by name.
 */
#include "reports/ui/RegisterCard.h"

#include "app/Text.h"

namespace RegisterCard {

using namespace Report;

namespace {

const QColor LightSteelBlue(0xB0, 0xC4, 0xDE);
const QColor Gold(0xFF, 0xD7, 0x00);
// The same grey draws each row's frame and the separator line.
const QColor RowFrame(0x80, 0x80, 0x80);

struct Row {
    const char *label;
    const char *value;
};

constexpr Row kRows[] = {
    {"Documento n.", "txtNumDoc"},
    {"Data emissione:", "txtDataDoc"},
    {"Cliente:", "txtCliente"},
    {"Codice fiscale:", "txtCodFisc"},
    {"Data operazione:", "txtData"},
    {"Codice prodotto o servizio:", "txtCodice"},
    {"Tipologia:", "txtTipologia"},
    {"Prodotto o servizio fornito:", "txtServizi"},
    {"Dettagli:", "txtDettagli"},
    {"Totale dovuto:  \u20AC", "txtDovuto"},
    {"Acconto:  \u20AC", "txtAcconto"},
    {"Saldo:  \u20AC", "txtSaldo"},
    {"Note:", "txtNote"},
};

// RowCount comes from kRows, so the layout loop and ValueNames follow any added row; FooterTop
// does not, and must stay below the last row's bottom.
constexpr int RowCount = int(sizeof kRows / sizeof kRows[0]);

// Millimetres from the printable area's top left corner.
constexpr double TitleTop = 1.0;
constexpr double BarHeight = 5.8;
constexpr double BarWidth = 188.0;
constexpr double FirstRowTop = 7.0;
constexpr double RowPitch = 5.0;
constexpr double RowLeft = 1.0;
constexpr double RowRight = 189.0;
constexpr double RowHeight = 4.6;
constexpr double LabelLeft = 2.0;
constexpr double SeparatorX = 42.0;
constexpr double ValueLeft = 44.0;
constexpr double ValueWidth = 144.0;
// The rows end at 7 + 12 x 5 + 4.6 = 71.6 mm, so the footer at 72 mm sits just under row 13, and
// the band is 72 + 5.8 = 77.8 mm high.
constexpr double FooterTop = 72.0;

QString numbered(const char *prefix, int row)
{
    return QString::fromLatin1(prefix) + QString::number(row).rightJustified(2, QLatin1Char('0'));
}

} // namespace

// The value box names in kRows order, built once; fill() asks the callback for exactly these
// names.
const QStringList ValueNames = [] {
    QStringList names;
    for (const Row &row : kRows)
        names.append(QString::fromLatin1(row.value));
    return names;
}();

Template design()
{
    Template report(QStringLiteral("Scheda Operazione"), QPageLayout::Portrait, 10.0);

    Look titleBar;
    titleBar.points = 9;
    titleBar.background = LightSteelBlue;
    titleBar.alignment = Qt::AlignCenter;

    Look footerBar = titleBar;
    footerBar.points = 8;
    footerBar.background = Gold;

    Look rowBand;
    rowBand.frame = RowFrame;

    Look rowText;
    rowText.points = 7;

    Band &page = report.addBand(QStringLiteral("Page1"), BandKind::ReportTitle, mm(FooterTop + BarHeight));
    //                                              left          top                width                  height
    page.add(text(QStringLiteral("txtIntestazione"), {mm(RowLeft), mm(TitleTop), mm(BarWidth), mm(BarHeight)},
                  titleBar, QStringLiteral("SCHEDA OPERAZIONE")));
    for (int k = 1; k <= RowCount; ++k) {
        const double top = FirstRowTop + (k - 1) * RowPitch;
        page.add(frame(numbered("frmRiga", k), {mm(RowLeft), mm(top), mm(RowRight - RowLeft), mm(RowHeight)}, rowBand));
        page.add(text(numbered("lblRiga", k),   {mm(LabelLeft), mm(top), mm(SeparatorX - LabelLeft), mm(RowHeight)},
                      rowText, QString::fromUtf8(kRows[k - 1].label)));
        page.add(text(QString::fromLatin1(kRows[k - 1].value),
                                                {mm(ValueLeft), mm(top), mm(ValueWidth), mm(RowHeight)}, rowText, QString()));
    }
    // This is 71.6 mm with 13 rows. The separator at 42 mm runs from 7 mm down to here, between
    // the 40 mm label column and the values starting at 44 mm.
    const double rowsBottom = FirstRowTop + (RowCount - 1) * RowPitch + RowHeight;
    page.add(line(QStringLiteral("linSepara"),   {mm(SeparatorX), mm(FirstRowTop), 0.0, mm(rowsBottom - FirstRowTop)},
                  RowFrame, 1.0));
    page.add(text(QStringLiteral("txtCalce"),    {mm(RowLeft), mm(FooterTop), mm(BarWidth), mm(BarHeight)},
                  footerBar, QStringLiteral("Data e ora stampa")));
    return report;
}

Template fill(const std::function<QString(const QString &)> &valueOf, const QDateTime &at)
{
    Template report = design();
    report.setOrientation(QPageLayout::Portrait);
    for (const QString &name : ValueNames)
        report.setText(name, Text::trimmed(valueOf(name)));
    report.setText(QStringLiteral("txtCalce"), printedOn(at));
    return report;
}

} // namespace RegisterCard
