/*
 * Lays out and fills the shared landscape list printout. It has a title bar band, a master band
 * holding one monospaced memo, and a footer band with dateFields set. The footer text holds
 * [DATE], plus [TIME] for the income statement. fill() replaces the designed memo and band heights
 * with ones sized to the number of lines.
 */
#include "reports/ui/ListPrintout.h"

namespace ListPrintout {

using namespace Report;

namespace {
const QColor SlateGrey(0x70, 0x80, 0x90);
} // namespace

Template design(Variant variant)
{
    const bool income = variant == Variant::IncomeStatement;
    Template report(income ? QStringLiteral("Riepilogo incassi") : QStringLiteral("Riepilogo dati"),
                    QPageLayout::Landscape, 10.0);

    Look bar;
    bar.font = QStringLiteral("Verdana");
    bar.points = 9;
    bar.bold = true;
    bar.colour = Qt::white;
    bar.background = SlateGrey;
    bar.alignment = Qt::AlignCenter;

    Look listText;
    listText.font = QStringLiteral("Courier New");
    listText.points = 8;

    // The footer keeps the bar's font, colours and centring, at 8 points.
    Look footerBar = bar;
    footerBar.points = 8;

    // Sizes in report units:                           left      top      width       height
    report.addBand(QStringLiteral("ReportTitle"), BandKind::ReportTitle, 30.23624)
        .add(Report::text(QStringLiteral("txtTitolo"), {7.55906, 3.77953, 1031.81169, 18.89765}, bar,
                          QStringLiteral("Riepilogo")));
    report.addBand(QStringLiteral("MasterData"), BandKind::MasterData, 105.82684, /*allowSplit*/ true)
        .add(memo(QStringLiteral("txtRiepilogo"), {11.33859, 0.0, 1031.81169, 102.04731}, listText,
                  LineHeight));
    report.addBand(QStringLiteral("Footer"), BandKind::Footer, 30.23624)
        .add(Report::text(QStringLiteral("txtPagina"), {11.33859, 7.55906, 1028.03216, 18.89765}, footerBar,
                          income ? QStringLiteral("Stampa eseguita in data [DATE] alle ore [TIME]")
                                 : QStringLiteral("Stampa eseguita in data [DATE]")))
        .dateFields = true;
    return report;
}

Template fill(const QString &title, const QStringList &lines, Variant variant)
{
    Template report = design(variant);
    report.setText(QStringLiteral("txtTitolo"), title);
    // Empties the memo first, so only the given lines end up in it.
    report.clearLines(QStringLiteral("txtRiepilogo"));
    for (const QString &line : lines)
        report.appendLine(QStringLiteral("txtRiepilogo"), line);
    // Ten lines give a memo 128.22 units high in a band of 138.22; an empty list gives a memo of
    // height 0 in a band of 10.
    const double height = lines.size() * LineHeight;
    report.setHeight(QStringLiteral("txtRiepilogo"), height);
    report.setHeight(QStringLiteral("MasterData"), height + BandPadding);
    return report;
}

bool print(QWidget *owner, const QString &title, const QStringList &lines, Variant variant)
{
    return Report::print(owner, fill(title, lines, variant).prepare());
}

} // namespace ListPrintout
