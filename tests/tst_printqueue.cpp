// Printing as a shop prints: through the desktop's print server (CUPS) and
// Qt's native printer, never into a PDF file of our own. The print dialog is
// answered with a PDF queue of a private server that scripts/with-cups.sh
// starts around this test (CTest runs it that way); each job the queue
// prints becomes a PDF, read back with pdftotext and pdfinfo and held to the
// same pages as the PDF printout tests.

#include "app/ui/Application.h"
#include "app/ui/PictureButton.h"
#include "start/ui/WindowSet.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"
#include "lists/ui/ListModel.h"
#include "lists/ui/TrovaClienti.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"
#include "reports/ui/Report.h"
#include "summary/ui/MenuRiepCosti.h"
#include "summary/ui/RiepCosti.h"

#include "FakeInteraction.h"
#include "PdfReader.h"
#include "TestFolder.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

const QDateTime kPrinted(QDate(2022, 3, 5), QTime(14, 5, 9));
const QString kFooter = QStringLiteral("Stampa eseguita in data 05/03/2022 alle ore 14:05:09");
const QString kNoPrinter = QStringLiteral("Impossibile stampare: nessuna stampante disponibile.");

// A job that has not left the queue after this long is reported as stuck
// (a guard against hanging, not a measure of speed).
constexpr int kJobDeadlineMs = 120000;

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(60000)) {
        result.output = QStringLiteral("%1 did not finish: %2").arg(program, process.errorString());
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// The last lines of the print server's logs (cupsd's and the PDF
// printer's, side by side), for a failure message.
QString serverLog()
{
    QString text;
    const QFileInfo server(env("QUORVIA_CUPS_LOG"));
    for (const QFileInfo &file : server.dir().entryInfoList(QDir::Files, QDir::Name)) {
        if (file.fileName() != server.fileName() && !file.fileName().startsWith(QLatin1String("cups-pdf")))
            continue;
        QFile log(file.filePath());
        if (!log.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'));
        text += QStringLiteral("--- %1\n").arg(file.fileName())
                + lines.mid(qMax(0, int(lines.size()) - 25)).join(QLatin1Char('\n'));
    }
    return text.isEmpty() ? QStringLiteral("(no server log)") : text;
}

// The text printed to the right of a row title on a pdftotext -layout page.
QString rowValue(const QString &page, const QString &title)
{
    for (const QString &line : PdfReader::lines(page)) {
        const QString start = line.trimmed();
        if (start.startsWith(title))
            return start.mid(title.size()).trimmed();
    }
    return QStringLiteral("<row %1 missing>").arg(title);
}

// The sheet as it comes out of the queue: "A4 portrait" or "A4 landscape".
// A printer feeds A4 upright and turns a landscape page a quarter turn onto
// it, so the way a sheet reads is the way its words run: along the short
// edge for portrait, along the long edge for landscape. The sheet's size
// and rotation count too, for a queue that writes a landscape page as is.
// Anything else comes back as pdfinfo's own words.
QString paper(const QString &file, int page)
{
    const QString out = PdfReader::run(QStringLiteral("pdfinfo"),
                                       {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                        QString::number(page), file});
    const QRegularExpression size(QStringLiteral("^Page +%1 size: +([0-9.]+) x ([0-9.]+) pts").arg(page),
                                  QRegularExpression::MultilineOption);
    const QRegularExpression rotation(QStringLiteral("^Page +%1 rot: +([0-9]+)").arg(page),
                                      QRegularExpression::MultilineOption);
    const auto s = size.match(out);
    const auto r = rotation.match(out);
    if (!s.hasMatch() || !r.hasMatch())
        return out;
    double width = s.captured(1).toDouble();
    double height = s.captured(2).toDouble();
    if (r.captured(1).toInt() % 180 != 0)
        std::swap(width, height);
    // A4 is 595.28 x 841.89 points; a rounding point either way is the same paper.
    const auto near = [](double a, double b) { return qAbs(a - b) < 1.5; };
    const bool a4 = (near(width, 595.28) && near(height, 841.89)) || (near(width, 841.89) && near(height, 595.28));
    if (!a4)
        return out;
    int across = 0;
    int upright = 0;
    for (const PdfReader::Word &w : PdfReader::words(file, page, page)) {
        if (w.text.size() < 3)
            continue;
        if (w.xMax - w.xMin > w.yMax - w.yMin)
            ++across;
        else
            ++upright;
    }
    if (across == upright)
        return QStringLiteral("A4, words run neither way (%1 and %2)").arg(across).arg(upright);
    // Word boxes are measured on the sheet as shown (rotation applied):
    // upright words mean a page turned a quarter turn onto the sheet.
    const bool sheetLandscape = width > height;
    const bool turned = upright > across;
    return sheetLandscape != turned ? QStringLiteral("A4 landscape") : QStringLiteral("A4 portrait");
}

// The document title the queue wrote: the job's name, which cups-pdf takes
// from the PostScript title string, parentheses and all.
QString jobTitle(const QString &file)
{
    QString title = PdfReader::info(file, QStringLiteral("Title"));
    if (title.startsWith(QLatin1Char('(')) && title.endsWith(QLatin1Char(')')))
        title = title.mid(1, title.size() - 2);
    return title;
}

QByteArray customerFile(int count)
{
    using namespace CustomerRecord;
    QByteArray file;
    for (int n = 1; n <= count; ++n) {
        QStringList values(FieldCount);
        values[Cliente] = QStringLiteral("Cliente %1").arg(n, 3, 10, QLatin1Char('0'));
        values[Recapito] = QStringLiteral("02 %1").arg(5550000 + n);
        values[Servizi] = QStringLiteral("Consulenza");
        values[ComuneRes] = QStringLiteral("Cant\u00F9");
        values[Note] = QStringLiteral("Scheda n. %1").arg(n);
        file += layout().encode(values);
    }
    return file;
}

QByteArray registerFile()
{
    using namespace RegisterRecord;
    struct Taking {
        const char *date;
        const char *customer;
        const char *due;
    };
    const Taking takings[] = {{"01/03/2024", "Mario Rossi", "10,10"},
                              {"15/03/2024", "Anna Bianchi", "0,20"},
                              {"31/03/2024", "ROSSI Srl", "3,50"}};
    QByteArray file;
    for (const Taking &t : takings) {
        QStringList values(FieldCount);
        values[NumDoc] = QStringLiteral("F1");
        values[Cliente] = QString::fromUtf8(t.customer);
        values[Data] = QString::fromUtf8(t.date);
        values[Codice] = QStringLiteral("SRV-01");
        values[Servizi] = QStringLiteral("Taglio");
        values[Dovuto] = QString::fromUtf8(t.due);
        values[Saldo] = QStringLiteral("0,00");
        values[DaSaldare] = QStringLiteral("No");
        file += layout().encode(values);
    }
    return file;
}

// Remembers which printer the print dialog opened on.
class DialogRecorder : public FakeInteraction {
public:
    bool choosePrinter(QWidget *parent, QPrinter *printer) override
    {
        preselected.append(printer->printerName());
        copies = printer->copyCount();
        return FakeInteraction::choosePrinter(parent, printer);
    }
    QStringList preselected;
    int copies = 0;
};

} // namespace

class PrintQueueTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void customerCard();
    void registerCard();
    void customerSearchListOfThreePages();
    void incomeStatement();
    // Last: it takes the printers away and then the server.
    void noPrinterGivesTheMessage();

private:
    // Waits until the queue holds no job, then gives the one PDF the queue
    // wrote since the output folder was emptied; an empty text (with the
    // reason reported) when there is none.
    QString takePrintedPdf();
    bool queueIsEmpty(QString *why);
    QStringList outputFiles() const;
    void set(QWidget *window, const char *name, const QString &text);

    QString m_queue;
    QString m_output;
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<DialogRecorder> m_ui;
    std::unique_ptr<WindowSet> m_windows;
};

void PrintQueueTest::initTestCase()
{
    m_queue = env("QUORVIA_PRINT_QUEUE");
    m_output = env("QUORVIA_PRINT_OUTPUT");
    QVERIFY2(!m_queue.isEmpty() && !m_output.isEmpty() && !env("CUPS_SERVER").isEmpty(),
             "no print server: run this test through scripts/with-cups.sh (ctest does)");
    // Qt reaches CUPS through its print support plugin; without it there
    // would be no printer at all.
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    QVERIFY2(printers.contains(m_queue),
             qPrintable(QStringLiteral("Qt does not see the queue %1 (it sees: %2); is Qt's CUPS print "
                                       "support installed (libqt6printsupport6)?")
                            .arg(m_queue, printers.join(QStringLiteral(", ")))));
    QCOMPARE(QPrinterInfo::defaultPrinterName(), env("QUORVIA_DEFAULT_QUEUE"));
}

void PrintQueueTest::init()
{
    Report::setClock(kPrinted);
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<DialogRecorder>();
    m_ui->printToQueue = m_queue;
    m_windows = std::make_unique<WindowSet>();
    for (const QString &name : outputFiles())
        QFile::remove(QDir(m_output).filePath(name));
}

void PrintQueueTest::cleanup()
{
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
    Report::setClock(QDateTime());
}

QStringList PrintQueueTest::outputFiles() const
{
    return QDir(m_output).entryList(QDir::Files);
}

bool PrintQueueTest::queueIsEmpty(QString *why)
{
    const Run jobs = run(QStringLiteral("lpstat"), {QStringLiteral("-o"), m_queue});
    if (jobs.exitCode != 0) {
        *why = QStringLiteral("lpstat failed: ") + jobs.output;
        return true;
    }
    return jobs.output.trimmed().isEmpty();
}

QString PrintQueueTest::takePrintedPdf()
{
    QString why;
    QDeadlineTimer deadline(kJobDeadlineMs);
    while (!queueIsEmpty(&why)) {
        if (deadline.hasExpired()) {
            qWarning("The job is still in the queue:\n%s", qPrintable(serverLog()));
            return QString();
        }
        QTest::qWait(100);
    }
    if (!why.isEmpty()) {
        qWarning("%s", qPrintable(why));
        return QString();
    }
    const QStringList files = outputFiles();
    if (files.size() != 1 || !files.first().endsWith(QLatin1String(".pdf"))) {
        qWarning("The queue wrote %s instead of one PDF; the server says:\n%s",
                 files.isEmpty() ? "nothing" : qPrintable(files.join(QStringLiteral(", "))),
                 qPrintable(serverLog()));
        return QString();
    }
    return QDir(m_output).filePath(files.first());
}

void PrintQueueTest::set(QWidget *window, const char *name, const QString &text)
{
    QWidget *w = window->findChild<QWidget *>(QLatin1String(name));
    QLineEdit *edit = qobject_cast<QLineEdit *>(w);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        edit = combo->lineEdit();
    QVERIFY2(edit, name);
    edit->setText(text);
}

void PrintQueueTest::customerCard()
{
    TfrmClienti *card = m_windows->frmClienti;
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card));
    set(card, "txtCliente", QStringLiteral("Rossi Mario"));
    set(card, "txtComuneRes", QStringLiteral("Cant\u00F9 "));
    set(card, "txtProvRes", QStringLiteral("CO"));
    set(card, "txtNote", QStringLiteral("Rinnovo entro [DATE]"));
    QTest::mouseClick(card->findChild<PictureButton *>(QStringLiteral("cmdStampa")), Qt::LeftButton);
    QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->lastText()));
    // The dialog opened on the server's default printer, one copy; the
    // job went where the dialog was answered.
    QCOMPARE(m_ui->preselected, QStringList{env("QUORVIA_DEFAULT_QUEUE")});
    QCOMPARE(m_ui->copies, 1);

    const QString pdf = takePrintedPdf();
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(PdfReader::pages(pdf), 1);
    QCOMPARE(paper(pdf, 1), QStringLiteral("A4 portrait"));
    const QString page = PdfReader::text(pdf);
    QCOMPARE(PdfReader::lines(page).filter(QStringLiteral("SCHEDA")).value(0).trimmed(),
             QStringLiteral("SCHEDA ANAGRAFICA"));
    QCOMPARE(rowValue(page, QStringLiteral("Cognome e nome:")), QStringLiteral("Rossi Mario"));
    QCOMPARE(rowValue(page, QStringLiteral("Comune di residenza:")), QStringLiteral("Cant\u00F9 CO"));
    QCOMPARE(rowValue(page, QStringLiteral("Carta di credito:")), QStringLiteral("N. - Scadenza:"));
    QCOMPARE(rowValue(page, QStringLiteral("Note:")), QStringLiteral("Rinnovo entro [DATE]"));
    QVERIFY(page.contains(QStringLiteral("Modalit\u00E0 pagamento:")));
    QCOMPARE(PdfReader::lines(page).filter(QStringLiteral("Stampa eseguita")).value(0).trimmed(), kFooter);
    // The job carries the report's name.
    QCOMPARE(jobTitle(pdf), QStringLiteral("Scheda informativa"));
}

void PrintQueueTest::registerCard()
{
    TfrmRegistro *registro = m_windows->frmRegistro;
    registro->show();
    QVERIFY(QTest::qWaitForWindowExposed(registro));
    set(registro, "txtCliente", QStringLiteral("Bianchi Laura"));
    set(registro, "txtDovuto", QStringLiteral("150,00"));

    bool closedAfterPrinting = false;
    m_ui->onModal = [&](QDialog *dialog) {
        dialog->show();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnStampa")), Qt::LeftButton);
        closedAfterPrinting = !dialog->isVisible() && dialog->result() == QDialog::Accepted;
        return dialog->result();
    };
    QTest::mouseClick(registro->findChild<PictureButton *>(QStringLiteral("cmdStampa")), Qt::LeftButton);
    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmStampaRegistro")});
    QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->lastText()));
    QVERIFY(closedAfterPrinting);

    const QString pdf = takePrintedPdf();
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(PdfReader::pages(pdf), 1);
    QCOMPARE(paper(pdf, 1), QStringLiteral("A4 portrait"));
    const QString page = PdfReader::text(pdf);
    QCOMPARE(PdfReader::lines(page).value(0).trimmed(), QStringLiteral("SCHEDA OPERAZIONE"));
    QCOMPARE(rowValue(page, QStringLiteral("Cliente:")), QStringLiteral("Bianchi Laura"));
    QCOMPARE(rowValue(page, QStringLiteral("Totale dovuto: \u20AC")), QStringLiteral("150,00"));
    QCOMPARE(rowValue(page, QStringLiteral("Data operazione:")),
             QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(page.contains(kFooter));
    QCOMPARE(jobTitle(pdf), QStringLiteral("Scheda Operazione"));
}

void PrintQueueTest::customerSearchListOfThreePages()
{
    // Under the title the first page holds 53 lines, the next ones 56 each.
    m_folder->write(CustomerRecord::FileName, customerFile(120));
    TfrmTrovaClienti search(m_windows->frmClienti);
    search.lblMemory->setText(QStringLiteral("clienti"));
    search.show();
    QVERIFY(QTest::qWaitForWindowExposed(&search));
    QTest::mouseClick(search.btnCerca, Qt::LeftButton);
    const QStringList lines = search.lines();
    QCOMPARE(lines.size(), 120);
    QTest::mouseClick(search.btnStampa, Qt::LeftButton);
    QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->lastText()));
    QCOMPARE(m_ui->printDialogs, 1);

    const QString pdf = takePrintedPdf();
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(PdfReader::pages(pdf), 3);
    for (int p = 1; p <= 3; ++p)
        QCOMPARE(paper(pdf, p), QStringLiteral("A4 landscape"));
    const QString first = PdfReader::text(pdf, 1, 1);
    const QString second = PdfReader::text(pdf, 2, 2);
    const QString last = PdfReader::text(pdf, 3, 3);
    const QString footer = QStringLiteral("Stampa eseguita in data 05/03/2022");
    QCOMPARE(PdfReader::lines(first).value(0).trimmed(), QStringLiteral("Riepilogo clienti"));
    QVERIFY(!second.contains(QStringLiteral("Riepilogo")) && !last.contains(QStringLiteral("Riepilogo")));
    QVERIFY(!first.contains(footer) && !second.contains(footer));
    QCOMPARE(first.count(QStringLiteral("Cliente ")), 53);
    QCOMPARE(second.count(QStringLiteral("Cliente ")), 56);
    QCOMPARE(last.count(QStringLiteral("Cliente ")), 11);

    // Printed at its own size, not shrunk to fit: the lines of a full page
    // are 12.822 units (9.6165 points) apart, as designed.
    QList<double> rows;
    for (const PdfReader::Word &w : PdfReader::words(pdf, 2, 2)) {
        if (w.text == QLatin1String("Cliente")) {
            const bool upright = w.yMax - w.yMin > w.xMax - w.xMin;
            rows.append(upright ? (w.xMin + w.xMax) / 2 : (w.yMin + w.yMax) / 2);
        }
    }
    QCOMPARE(rows.size(), 56);
    std::sort(rows.begin(), rows.end());
    const double pitch = (rows.last() - rows.first()) / (rows.size() - 1);
    QVERIFY2(qAbs(pitch - 12.822 / 96.0 * 72.0) < 0.02, qPrintable(QString::number(pitch)));

    // The last card's line, as the list shows it (pdftotext keeps the
    // words and their order; a run of blanks may come out shorter), then
    // the footer after it.
    const QString lastLine = lines.last();
    QVERIFY(lastLine.startsWith(QStringLiteral("Cliente 120")));
    const QStringList printed = PdfReader::lines(last);
    int at = -1;
    for (int i = 0; i < printed.size(); ++i) {
        if (printed.at(i).simplified() == lastLine.simplified())
            at = i;
    }
    QVERIFY2(at >= 0, qPrintable(last));
    QVERIFY(printed.indexOf(QRegularExpression(QStringLiteral("^\\s*") + footer + QStringLiteral("\\s*$"))) > at);
    QCOMPARE(jobTitle(pdf), QStringLiteral("Riepilogo dati"));
}

void PrintQueueTest::incomeStatement()
{
    m_folder->write(RegisterRecord::FileName, registerFile());
    TfrmMenuRiepCosti period;
    period.txtCliente->setText(QString());
    period.txtCodice->setText(QString());
    period.lblDataInizio->setText(QStringLiteral("01/03/2024"));
    period.lblDataFine->setText(QStringLiteral("31/03/2024"));
    TfrmRiepCosti statement(&period);
    statement.show();
    QVERIFY(QTest::qWaitForWindowExposed(&statement));
    QCOMPARE(statement.lines()->lines().size(), 3);

    m_ui->answers = {Interaction::Answer::Yes};
    QTest::mouseClick(statement.btnStampa, Qt::LeftButton);
    QCOMPARE(m_ui->takeTexts(), QStringList{QStringLiteral("Si vuole stampare il presente riepilogo?")});
    QCOMPARE(m_ui->printDialogs, 1);

    const QString pdf = takePrintedPdf();
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(PdfReader::pages(pdf), 1);
    QCOMPARE(paper(pdf, 1), QStringLiteral("A4 landscape"));
    const QStringList page = PdfReader::lines(PdfReader::text(pdf));
    QCOMPARE(page.value(0).trimmed(), QStringLiteral("Riepilogo entrate"));
    const QStringList expected = {
        QStringLiteral("Cliente: Mario Rossi"), QStringLiteral("Cliente: Anna Bianchi"),
        QStringLiteral("Cliente: ROSSI Srl"), QStringLiteral("- - - - - - - - - - - - - - - -"),
        QStringLiteral("INTERVALLO SELEZIONATO: Dal 01/03/2024 al 31/03/2024"),
        QStringLiteral("TOTALE IMPORTI INCASSATI: \u20AC 13,80"), kFooter};
    // Each on a line of its own, in this order.
    int from = 0;
    for (const QString &text : expected) {
        int found = -1;
        for (int i = from; i < page.size(); ++i) {
            if (page.at(i).simplified().contains(text)) {
                found = i;
                break;
            }
        }
        QVERIFY2(found >= 0, qPrintable(text + QStringLiteral(" is missing or out of order in:\n")
                                        + page.join(QLatin1Char('\n'))));
        from = found + 1;
    }
    QCOMPARE(jobTitle(pdf), QStringLiteral("Riepilogo incassi"));
}

void PrintQueueTest::noPrinterGivesTheMessage()
{
    TfrmClienti *card = m_windows->frmClienti;
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card));
    set(card, "txtCliente", QStringLiteral("Rossi Mario"));
    auto *print = card->findChild<PictureButton *>(QStringLiteral("cmdStampa"));

    // A server without printers: the dialog has nothing to answer with.
    for (const QString &queue : {m_queue, env("QUORVIA_DEFAULT_QUEUE")}) {
        const Run removed = run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        QVERIFY2(removed.exitCode == 0, qPrintable(removed.output));
    }
    QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());
    m_ui->printToQueue.clear();
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(m_ui->printDialogs, 1);
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Error);
    QCOMPARE(m_ui->takeTexts(), QStringList{kNoPrinter});

    // No server at all.
    const Run stopped = run(QStringLiteral("sh"), {QStringLiteral("-c"), env("QUORVIA_CUPS_STOP")});
    QVERIFY2(stopped.exitCode == 0, qPrintable(stopped.output));
    QDeadlineTimer deadline(kJobDeadlineMs);
    while (run(QStringLiteral("lpstat"), {QStringLiteral("-r")}).output.contains(QStringLiteral("is running"))) {
        QVERIFY2(!deadline.hasExpired(), "the print server does not stop");
        QTest::qWait(100);
    }
    QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(m_ui->printDialogs, 2);
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Error);
    QCOMPARE(m_ui->lastText(), kNoPrinter);
    QVERIFY(outputFiles().isEmpty());
    QCOMPARE(card->findChild<QLineEdit *>(QStringLiteral("txtCliente"))->text(), QStringLiteral("Rossi Mario"));
}

// The application object of the program, so that failures reach its handler.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    PrintQueueTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printqueue.moc"
