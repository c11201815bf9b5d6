#include "reports/ui/ListPrintout.h"

#include "FakeInteraction.h"
#include "PdfReader.h"
#include "TestFolder.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QtTest>

namespace {

const QDateTime kPrinted(QDate(2022, 3, 5), QTime(14, 5, 9));

// A line as long as the widest list lines, ending in a tail that the right
// edge of the memo cuts off.
QString listLine(int n)
{
    return QStringLiteral("%1 ROSSI MARIO%2Via Roma 12%3")
        .arg(n, 4)
        .arg(QString(30, QLatin1Char(' ')))
        .arg(QString(200, QLatin1Char('.')) + QStringLiteral("CODATAGLIATA"));
}

QStringList listLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(listLine(i));
    return lines;
}

// Remembers what the print dialog was opened with.
class RecordingInteraction : public FakeInteraction {
public:
    bool choosePrinter(QWidget *parent, QPrinter *printer) override
    {
        copies = printer->copyCount();
        printerName = printer->printerName();
        return FakeInteraction::choosePrinter(parent, printer);
    }
    int copies = 0;
    QString printerName;
};

} // namespace

class ListPrintoutTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Report::setClock(kPrinted); }
    void cleanup() { Report::setClock(QDateTime()); }

    void design();
    void layoutNumbers_data();
    void layoutNumbers();
    void emptyListIsOnePage();
    void longListFlowsOverPages_data();
    void longListFlowsOverPages();
    void incomeStatementFooterHasTime();
    void printedListReadsBack();
    void printDialogPreselection();
    void cancelledDialogPrintsNothing();
};

void ListPrintoutTest::design()
{
    const Report::Template list = ListPrintout::design();
    QCOMPARE(list.name(), QStringLiteral("Riepilogo dati"));
    QCOMPARE(list.orientation(), QPageLayout::Landscape);
    QCOMPARE(list.pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(list.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    QCOMPARE(list.object(QStringLiteral("txtTitolo")).text(), QStringLiteral("Riepilogo"));
    QCOMPARE(list.object(QStringLiteral("txtRiepilogo")).look.font, QStringLiteral("Courier New"));
    QCOMPARE(list.object(QStringLiteral("txtPagina")).text(), QStringLiteral("Stampa eseguita in data [DATE]"));
    QVERIFY(list.band(QStringLiteral("MasterData")).allowSplit);
    QCOMPARE(ListPrintout::design(ListPrintout::Variant::IncomeStatement).name(),
             QStringLiteral("Riepilogo incassi"));
    QCOMPARE(Report::resolvedFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    QCOMPARE(Report::resolvedFamily(QStringLiteral("Verdana")), QStringLiteral("DejaVu Sans"));
    QCOMPARE(Report::resolvedFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
}

void ListPrintoutTest::layoutNumbers_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("memo");
    QTest::addColumn<double>("band");
    QTest::newRow("empty") << 0 << 0.0 << 10.0;
    QTest::newRow("one line") << 1 << 12.822 << 22.822;
    QTest::newRow("40 lines") << 40 << 512.88 << 522.88;
}

void ListPrintoutTest::layoutNumbers()
{
    QFETCH(int, lines);
    QFETCH(double, memo);
    QFETCH(double, band);
    const Report::Template list = ListPrintout::fill(QStringLiteral("Riepilogo clienti"), listLines(lines));
    QCOMPARE(list.height(QStringLiteral("txtRiepilogo")), memo);
    QCOMPARE(list.height(QStringLiteral("MasterData")), band);
    QCOMPARE(list.object(QStringLiteral("txtRiepilogo")).lines, listLines(lines));
    QCOMPARE(list.object(QStringLiteral("txtTitolo")).text(), QStringLiteral("Riepilogo clienti"));

    // The footer follows the band: title 30.23624, the band, then the
    // footer's own 7.55906 above its bar.
    const Report::Prepared page = list.prepare(kPrinted);
    QCOMPARE(page.pages.size(), 1);
    const Report::Object *footer = page.find(0, QStringLiteral("txtPagina"));
    QVERIFY(footer);
    QVERIFY(qAbs(footer->rect.top() - (30.23624 + band + 7.55906)) < 1e-6);
}

void ListPrintoutTest::emptyListIsOnePage()
{
    const Report::Prepared page =
        ListPrintout::fill(QStringLiteral("Riepilogo conti da saldare"), {}).prepare(kPrinted);
    QCOMPARE(page.pages.size(), 1);
    QCOMPARE(page.find(0, QStringLiteral("txtTitolo"))->text(), QStringLiteral("Riepilogo conti da saldare"));
    QVERIFY(page.find(0, QStringLiteral("txtRiepilogo"))->lines.isEmpty());
    QCOMPARE(page.find(0, QStringLiteral("txtPagina"))->text(), QStringLiteral("Stampa eseguita in data 05/03/2022"));
}

void ListPrintoutTest::longListFlowsOverPages_data()
{
    // Under the title the first page holds 53 lines, every further page 56
    // (190 mm of landscape A4 less the margins are 718.1 units).
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("footerPage");
    QTest::newRow("one page with the footer") << 50 << 1 << 0;
    QTest::newRow("footer moves on") << 51 << 2 << 1;
    QTest::newRow("band end moves on") << 53 << 2 << 1;
    QTest::newRow("300 lines") << 300 << 6 << 5;
    QTest::newRow("footer alone on the last page") << 53 + 56 << 3 << 2;
}

void ListPrintoutTest::longListFlowsOverPages()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    QFETCH(int, footerPage);
    const QStringList input = listLines(lines);
    const Report::Prepared report = ListPrintout::fill(QStringLiteral("Riepilogo clienti"), input).prepare(kPrinted);
    QCOMPARE(report.pages.size(), pages);

    QStringList printed;
    for (int p = 0; p < report.pages.size(); ++p) {
        QCOMPARE(report.find(p, QStringLiteral("txtTitolo")) != nullptr, p == 0);
        QCOMPARE(report.find(p, QStringLiteral("txtPagina")) != nullptr, p == footerPage);
        for (const Report::Object &object : report.pages.at(p).objects) {
            QVERIFY(object.rect.bottom() <= report.printableHeight() + 0.001);
            QVERIFY(object.rect.top() >= 0.0);
        }
        if (const Report::Object *memo = report.find(p, QStringLiteral("txtRiepilogo"))) {
            printed += memo->lines;
            if (const Report::Object *footer = report.find(p, QStringLiteral("txtPagina")))
                QVERIFY(footer->rect.top() >= memo->rect.bottom() + 10.0);
        }
    }
    QCOMPARE(printed, input);
    QCOMPARE(report.find(0, QStringLiteral("txtRiepilogo"))->lines.size(), qMin(lines, 53));
}

void ListPrintoutTest::incomeStatementFooterHasTime()
{
    // Only the footer's date and time are filled in; the lines and the title
    // print as the list shows them.
    const QStringList lines = {QStringLiteral("Nota: richiamare il [DATE] alle [TIME]")};
    const Report::Prepared report =
        ListPrintout::fill(QStringLiteral("Riepilogo [DATE]"), lines, ListPrintout::Variant::IncomeStatement)
            .prepare(kPrinted);
    QCOMPARE(report.name, QStringLiteral("Riepilogo incassi"));
    QCOMPARE(report.find(0, QStringLiteral("txtPagina"))->text(),
             QStringLiteral("Stampa eseguita in data 05/03/2022 alle ore 14:05:09"));
    QCOMPARE(report.find(0, QStringLiteral("txtRiepilogo"))->lines, lines);
    QCOMPARE(report.find(0, QStringLiteral("txtTitolo"))->text(), QStringLiteral("Riepilogo [DATE]"));
}

void ListPrintoutTest::printedListReadsBack()
{
    TestFolder folder;
    FakeInteraction ui;
    ui.printToPdf = folder.file(QStringLiteral("lista.pdf"));
    QVERIFY(ListPrintout::print(nullptr, QStringLiteral("Riepilogo clienti"), listLines(300)));
    QCOMPARE(ui.printDialogs, 1);

    QCOMPARE(PdfReader::pages(ui.printToPdf), 6);
    QVERIFY(PdfReader::info(ui.printToPdf, QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")));
    const QString first = PdfReader::text(ui.printToPdf, 1, 1);
    const QString middle = PdfReader::text(ui.printToPdf, 2, 5);
    const QString last = PdfReader::text(ui.printToPdf, 6, 6);
    QVERIFY(first.contains(QStringLiteral("Riepilogo clienti")));
    QVERIFY(!middle.contains(QStringLiteral("Riepilogo")) && !last.contains(QStringLiteral("Riepilogo")));
    const QString footer = QStringLiteral("Stampa eseguita in data 05/03/2022");
    QVERIFY(!first.contains(footer) && !middle.contains(footer));
    QVERIFY(last.contains(footer));
    // The footer comes after the last line.
    QVERIFY(last.indexOf(QStringLiteral(" 300 ROSSI MARIO")) < last.indexOf(footer));

    // Courier New and Verdana resolve to fonts every installation has.
    const QString fonts = PdfReader::fonts(ui.printToPdf);
    QVERIFY(fonts.contains(QStringLiteral("LiberationMono ")));
    QVERIFY(fonts.contains(QStringLiteral("DejaVuSans-Bold ")));

    // Every line once, on its own row, cut at the right edge.
    const QString all = PdfReader::text(ui.printToPdf);
    QCOMPARE(all.count(QStringLiteral("ROSSI MARIO")), 300);
    QVERIFY(!all.contains(QStringLiteral("CODATAGLIATA")));
    QVERIFY(!all.contains(QStringLiteral("TAGLIATA")));
}

void ListPrintoutTest::printDialogPreselection()
{
    TestFolder folder;
    RecordingInteraction ui;
    ui.printToPdf = folder.file(QStringLiteral("lista.pdf"));
    ListPrintout::print(nullptr, QStringLiteral("Riepilogo clienti"), listLines(1));
    QCOMPARE(ui.copies, 1);
    QCOMPARE(ui.printerName, QPrinterInfo::defaultPrinterName());
}

void ListPrintoutTest::cancelledDialogPrintsNothing()
{
    TestFolder folder;
    FakeInteraction ui;
    ui.acceptPrintDialog = false;
    ui.printToPdf = folder.file(QStringLiteral("lista.pdf"));
    QVERIFY(!ListPrintout::print(nullptr, QStringLiteral("Riepilogo clienti"), listLines(5)));
    QCOMPARE(ui.printDialogs, 1);
    QVERIFY(!QFile::exists(ui.printToPdf));
}

QTEST_MAIN(ListPrintoutTest)
#include "tst_listprintout.moc"
