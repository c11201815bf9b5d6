// The benchmark of Quorvia's full-archive commands, side by side with what
// the machine itself needs for the same files.
//
//   quorvia_bench [N] [--runs R]
//
// Writes N customer cards and 2N register cards with the program's own
// record writer into a temporary program folder, then times, through the
// windows' own command handlers on offscreen windows, every path below, and
// in the same run the limits on the same files: grep, cat, a plain copy of
// the written export file, and an empty Qt window's start-up. Each figure is
// the median of R runs after one untimed run that warms the page cache.
// Prints one table (path, median, limit, ratio, goal) and where the memory
// went; exits with 1 when a path went wrong (not when a goal is missed).
#include "Cards.h"
#include "Measure.h"

#include "app/ui/Application.h"
#include "app/ui/Interaction.h"
#include "app/ProgramFolder.h"
#include "start/ui/WindowSet.h"
#include "customers/ArchiveFile.h"
#include "customers/CardStore.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"
#include "export/ui/ExpClienti.h"
#include "import/ImportRun.h"
#include "import/TableReader.h"
#include "lists/ui/ListModel.h"
#include "lists/ui/Ricontatta.h"
#include "lists/ui/Sospese.h"
#include "lists/ui/TrovaClienti.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"
#include "summary/ui/MenuRiepCosti.h"
#include "summary/ui/RiepCosti.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

// Answers as a user exporting would (export: yes; open the file: no) and
// counts every message nobody expected.
class BenchInteraction : public Interaction {
public:
    // The constructor installs this object as the current Interaction and keeps the one it
    // replaced, and the destructor puts that one back. As a member of Bench, it answers for the
    // whole run.
    BenchInteraction() { m_previous = Interaction::install(this); }
    ~BenchInteraction() override { Interaction::install(m_previous); }

    // A queue of answers to confirmations, taken from the front one at a time. The export loads
    // Yes then No before each Esporta click, so a third confirmation in that command would find
    // the queue empty.
    QList<Answer> answers;
    // Holds the text of each message, choice, link and modal dialog that had no queued answer.
    // run() turns every entry into a failure, so any of them makes the exit code 1.
    QStringList unexpected;

    Answer message(QWidget *, Kind kind, const QString &text) override
    {
        // A confirmation that arrives with an empty queue falls through: it is recorded and
        // answered No. Every other kind is recorded and answered Ok.
        if (kind == Kind::Confirmation && !answers.isEmpty())
            return answers.takeFirst();
        unexpected.append(text);
        return kind == Kind::Confirmation ? Answer::No : Answer::Ok;
    }
    // Both file dialogs answer with an empty name and record nothing, unlike the other questions.
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    // Records the question and answers as if Escape had been pressed, with the caller's own escape
    // answer.
    int choose(QWidget *, const QString &text, const QStringList &, int, int escapeAnswer) override
    {
        unexpected.append(text);
        return escapeAnswer;
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return QString(); }
    void openUrl(const QString &url) override { unexpected.append(QStringLiteral("open ") + url); }
    // Records the dialog by its object name and reports Rejected without running it, so no modal
    // loop blocks the timed code.
    int showModal(QDialog *dialog) override
    {
        unexpected.append(QStringLiteral("modal ") + dialog->objectName());
        return QDialog::Rejected;
    }
    bool choosePrinter(QWidget *, QPrinter *) override { return false; }
    void preview(QWidget *, QPrinter *, const std::function<void(QPrinter *)> &) override {}

private:
    Interaction *m_previous = nullptr;
};

// Defaults are 100000 customers and 5 runs; parse() overrides them from the command line.
struct Options {
    int customers = 100000;
    int runs = 5;
    QString folder; // kept after the run; empty: a temporary folder
};

struct Limit {
    QString name;
    double ms = 0.0;
};

// printTable() derives the ratio as ms / limit->ms. A null limit shows no ratio. A goalMs above 0
// replaces the goal text that a goalRatio would give.
struct Row {
    QString path;
    double ms = 0.0;
    const Limit *limit = nullptr;
    double goalRatio = 0.0;  // 0: no goal against the limit
    double goalMs = 0.0;     // an absolute goal instead
};

// Both sizes are read when a stage ends; peakKb covers only the time since the previous stage,
// because stage() resets the peak.
struct MemoryStage {
    QString stage;
    long peakKb;
    long residentKb;
};

QString milliseconds(double ms)
{
    if (ms < 0)
        return QStringLiteral("failed");
    if (ms < 1.0)
        return QString::number(ms * 1000.0, 'f', 0) + QStringLiteral(" µs");
    if (ms < 100.0)
        return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
    return QString::number(ms, 'f', 0) + QStringLiteral(" ms");
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MiB");
}

// Example: 2048 kB gives "2.0 MiB".
QString mebi(long kb)
{
    return QString::number(double(kb) / 1024.0, 'f', 1) + QStringLiteral(" MiB");
}

// Flushes after each line so progress shows at once, even when stdout is a pipe.
void say(const QString &text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// args[0] is skipped. "--runs R" and "--folder DIR" take the next argument, and any other argument
// is read as the customer count, a later one replacing an earlier one. A trailing "--runs" with no
// value falls to the count branch and fails toInt. Once *ok is false it stays false. Example: "500
// --runs 3" gives 500 customers and 3 runs.
Options parse(const QStringList &args, bool *ok)
{
    Options options;
    *ok = true;
    for (int i = 1; i < args.size(); ++i) {
        bool number = false;
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
            options.runs = args[++i].toInt(&number);
            *ok = *ok && number && options.runs > 0;
        } else if (args[i] == QLatin1String("--folder") && i + 1 < args.size()) {
            options.folder = args[++i];
        } else {
            options.customers = args[i].toInt(&number);
            *ok = *ok && number && options.customers > 0;
        }
    }
    return options;
}

// Builds the one-line machine description. The CPU model comes from the first "model name" line of
// /proc/cpuinfo, or the architecture if that is absent, and the load average is the first three
// fields of /proc/loadavg.
QString machine()
{
    QString cpu;
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (info.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : info.readAll().split('\n')) {
            if (line.startsWith("model name")) {
                cpu = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
                break;
            }
        }
    }
    // Physical pages times page size, in GiB: 4194304 pages of 4096 bytes give 16.0.
    const double memory = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGE_SIZE))
                          / (1024.0 * 1024.0 * 1024.0);
    QFile load(QStringLiteral("/proc/loadavg"));
    QString loadAverage;
    if (load.open(QIODevice::ReadOnly))
        loadAverage = QString::fromUtf8(load.readAll()).section(QLatin1Char(' '), 0, 2);
    return QStringLiteral("%1, %2 cores, %3 GiB, %4; load average %5")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")))
        .arg(std::thread::hardware_concurrency())
        .arg(memory, 0, 'f', 1)
        .arg(cpu.isEmpty() ? QSysInfo::currentCpuArchitecture() : cpu)
        .arg(loadAverage);
}

class Bench {
public:
    Bench(const Options &options, const QString &folder)
        : m_options(options)
        , m_folder(folder)
    {
    }

    int run();

private:
    // False when a kept folder already held them.
    bool writeArchives();
    // Records the peak and resident size reached since the previous stage, then resets the peak so
    // the next stage's peak starts from the current size.
    void stage(const QString &name);
    // Times only `timed`; setUp and tearDown run outside the clock and may each be empty.
    double once(const std::function<void()> &setUp, const std::function<void()> &timed,
                const std::function<void()> &tearDown);
    double timeCommand(const QStringList &command, const QString &output = QStringLiteral("/dev/null"));
    double startup(const QString &probe, long *peakKb, const QString &variant = QString());
    void check(bool condition, const QString &what);
    void printTable(const std::vector<const Limit *> &limits, const std::vector<Row> &rows) const;

    QString file(const QString &name) const { return QDir(m_folder).filePath(name); }
    QString tool(const QString &name) const
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(name);
    }

    Options m_options;
    QString m_folder;
    BenchInteraction m_interaction;
    std::vector<MemoryStage> m_memory;
    QStringList m_failures;
};

void Bench::check(bool condition, const QString &what)
{
    // Failures are only collected here; they are printed and turned into exit code 1 at the end of
    // run().
    if (!condition)
        m_failures.append(what);
}

void Bench::stage(const QString &name)
{
    m_memory.push_back({name, Measure::peakKb(), Measure::residentKb()});
    Measure::resetPeak();
}

double Bench::once(const std::function<void()> &setUp, const std::function<void()> &timed,
                   const std::function<void()> &tearDown)
{
    if (setUp)
        setUp();
    const double start = Measure::nowMs();
    timed();
    const double elapsed = Measure::nowMs() - start;
    if (tearDown)
        tearDown();
    return elapsed;
}

double Bench::timeCommand(const QStringList &command, const QString &output)
{
    // The C locale: byte-wise, the fastest grep can be. GNU grep stops at the
    // first match when its output is /dev/null, so its count is read here.
    const double ms = Measure::median(Measure::repeat(m_options.runs, [&] {
        QByteArray out;
        // The output argument is passed through as given: /dev/null by default, and an empty
        // string for grep.
        const double elapsed = Measure::run(command, output, &out, {QStringLiteral("LC_ALL=C")});
        return elapsed;
    }));
    // A negative median means the runs failed; it is recorded and still returned, so the table
    // prints "failed".
    check(ms >= 0, command.join(QLatin1Char(' ')) + QStringLiteral(" failed"));
    return ms;
}

// Starts the probe with the current monotonic time in nanoseconds, the program folder and an
// optional variant. The probe's output is read as two space-separated fields: nanoseconds since
// that start, divided by 1e6 for milliseconds, and a peak in kB. Example: "123456789 45000" gives
// 123.46 ms and 45000 kB. A failed launch records a failure and returns -1 without adding a peak.
double Bench::startup(const QString &probe, long *peakKb, const QString &variant)
{
    std::vector<long> peaks;
    const double ms = Measure::median(Measure::repeat(m_options.runs, [&] {
        QByteArray out;
        const QString started = QString::number(Measure::monotonicNs());
        QStringList command{probe, started, m_folder};
        if (!variant.isEmpty())
            command.append(variant);
        if (Measure::run(command, QString(), &out,
                         {QStringLiteral("QT_QPA_PLATFORM=offscreen")}) < 0) {
            check(false, probe + QStringLiteral(" failed"));
            return -1.0;
        }
        const QList<QByteArray> fields = out.trimmed().split(' ');
        peaks.push_back(fields.value(1).toLong());
        return fields.value(0).toDouble() / 1e6;
    }));
    *peakKb = peaks.empty() ? 0 : *std::max_element(peaks.begin(), peaks.end());
    return ms;
}

bool Bench::writeArchives()
{
    const int customers = m_options.customers;
    // A kept folder whose archives already hold N and 2N cards is reused:
    // the cards depend on nothing but N.
    if (QFileInfo(file(CustomerRecord::FileName)).size() == qint64(customers) * CustomerRecord::Size
        && QFileInfo(file(RegisterRecord::FileName)).size() == 2 * qint64(customers) * RegisterRecord::Size)
        return false;
    // Both archives are removed even when only one size is wrong, since the reuse test above needs
    // both to match.
    QFile::remove(file(CustomerRecord::FileName));
    QFile::remove(file(RegisterRecord::FileName));
    BenchCards::Generator cards;
    for (int i = 0; i < customers; ++i)
        CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), cards.customer(i), 0);
    for (int i = 0; i < 2 * customers; ++i)
        CardStore::save(RegisterRecord::FileName, RegisterRecord::layout(), cards.taking(i, customers), 0);
    return true;
}

int Bench::run()
{
    const int n = m_options.customers;
    say(QStringLiteral("Quorvia benchmark — %1").arg(machine()));

    // The first stage measures the process before any window exists; the second shows what
    // creating the start-up windows added.
    stage(QStringLiteral("application started"));
    WindowSet windows;
    stage(QStringLiteral("start-up windows created"));

    // The archive writing is timed once, outside Measure::repeat, and reported in seconds; it is 0
    // s of real work when the folder is reused.
    const double writeStart = Measure::nowMs();
    const bool fresh = writeArchives();
    const double written = Measure::nowMs() - writeStart;
    const QString customersFile = file(CustomerRecord::FileName);
    const QString registerFile = file(RegisterRecord::FileName);
    say(QStringLiteral("%1 customer cards (%2, %3) and %4 register cards (%5, %6) %7; "
                       "medians of %8 runs, page cache warm.")
            .arg(n)
            .arg(CustomerRecord::FileName, megabytes(QFileInfo(customersFile).size()))
            .arg(2 * n)
            .arg(RegisterRecord::FileName, megabytes(QFileInfo(registerFile).size()))
            .arg(fresh ? QStringLiteral("written card by card by the Save command's writer in %1 s")
                             .arg(written / 1000.0, 0, 'f', 1)
                       : QStringLiteral("kept from an earlier run in %1").arg(m_folder))
            .arg(m_options.runs));
    stage(QStringLiteral("archives written"));

    // The limits, on the same files.
    const QString word = QStringLiteral("rossi");
    // Passes an empty output instead of cat's default /dev/null, for the reason given at the top
    // of timeCommand.
    const auto grep = [&](const QString &path) {
        return timeCommand({QStringLiteral("grep"), QStringLiteral("-c"), QStringLiteral("-a"), QStringLiteral("-i"),
                            word, path},
                           QString());
    };
    Limit grepCustomers{QStringLiteral("grep -c -a -i %1 %2").arg(word, CustomerRecord::FileName),
                        grep(customersFile)};
    Limit grepRegister{QStringLiteral("grep -c -a -i %1 %2").arg(word, RegisterRecord::FileName),
                       grep(registerFile)};
    Limit catCustomers{QStringLiteral("cat %1 > /dev/null").arg(CustomerRecord::FileName),
                       timeCommand({QStringLiteral("cat"), customersFile})};
    Limit catRegister{QStringLiteral("cat %1 > /dev/null").arg(RegisterRecord::FileName),
                      timeCommand({QStringLiteral("cat"), registerFile})};

    std::vector<Row> rows;

    // Last card: the customer card window's Last command.
    TfrmClienti *card = windows.frmClienti;
    // The window is shown and events are processed once before timing, so the clicks measure only
    // the Last command.
    card->show();
    QCoreApplication::processEvents();
    std::vector<double> lastTimes;
    // A fixed 20 repeats rather than --runs. The label is cleared before each click so the check
    // below sees text set by the last click.
    for (int i = 0; i < 20; ++i) {
        lastTimes.push_back(once([card] { card->lblPosizione->clear(); }, [card] { card->cmdUltimoClick(); },
                                 nullptr));
    }
    // After Last the position label is expected to read N, the count of cards, so positions count
    // from 1.
    check(card->lblPosizione->text() == QString::number(n), QStringLiteral("Last did not show card %1").arg(n));
    card->hide();
    // The only absolute goal: under 1.0 ms, with no limit to compare against.
    rows.push_back({QStringLiteral("last card (customer card, Last)"), Measure::median(lastTimes), nullptr, 0.0,
                    1.0});
    stage(QStringLiteral("last card"));

    // Customer search: the search window's Cerca with the given filters.
    const auto search = [&](const QString &name, const QString &town, int *found) {
        // Each run builds, shows and fills a new search window in the untimed setUp, so the timing
        // holds only btnCercaClick. The row count is read in tearDown, so *found keeps the last
        // run's figure.
        std::unique_ptr<TfrmTrovaClienti> window;
        return Measure::median(Measure::repeat(m_options.runs, [&] {
            return once(
                [&] {
                    window = std::make_unique<TfrmTrovaClienti>(card);
                    window->lblMemory->setText(QStringLiteral("clienti"));
                    window->show();
                    QCoreApplication::processEvents();
                    window->filterEdits[0]->setText(name);
                    window->filterEdits[1]->setText(town);
                },
                [&] { window->btnCercaClick(); },
                [&] {
                    *found = window->model()->rowCount();
                    window->close();
                    window.reset();
                });
        }));
    };
    int found = 0;
    // Goal: at most 1.5 times the grep of the customer file.
    const double twoFilters = search(QStringLiteral("rossi"), QStringLiteral("roma"), &found);
    check(found > 0, QStringLiteral("the search found nothing"));
    rows.push_back({QStringLiteral("customer search, name + town (%1 found)").arg(found), twoFilters,
                    &grepCustomers, 1.5, 0.0});
    stage(QStringLiteral("customer search"));

    // Empty filters list every customer; the count must equal N.
    const double everyone = search(QString(), QString(), &found);
    check(found == n, QStringLiteral("the full list holds %1 lines, not %2").arg(found).arg(n));
    rows.push_back({QStringLiteral("full customer list, sorted (%1 lines)").arg(found), everyone, &grepCustomers,
                    3.0, 0.0});
    stage(QStringLiteral("full customer list"));

    // The two lists built when their window is shown.
    const auto showList = [&](const std::function<QDialog *()> &make, int *lines) {
        // Times show() because these windows build their list when shown. The lines are counted
        // from the child list view named "lstRecords" before the window is closed.
        std::unique_ptr<QDialog> window;
        return Measure::median(Measure::repeat(m_options.runs, [&] {
            return once([&] { window.reset(make()); }, [&] { window->show(); },
                        [&] {
                            *lines = window->findChild<QListView *>(QStringLiteral("lstRecords"))->model()->rowCount();
                            window->close();
                            window.reset();
                        });
        }));
    };
    int lines = 0;
    // Rows with both goals at 0 print a ratio but no goal.
    const double recontact = showList([&] { return new TfrmRicontatta(card); }, &lines);
    check(lines > 0, QStringLiteral("nobody to recontact"));
    rows.push_back({QStringLiteral("customers to recontact (%1 lines)").arg(lines), recontact, &grepCustomers, 0.0,
                    0.0});
    stage(QStringLiteral("customers to recontact"));

    const double toSettle = showList([&] { return new TfrmSospese(windows.frmRegistro); }, &lines);
    check(lines > 0, QStringLiteral("no account to settle"));
    rows.push_back({QStringLiteral("accounts to settle (%1 lines)").arg(lines), toSettle, &grepRegister, 0.0, 0.0});
    stage(QStringLiteral("accounts to settle"));

    // The income statement of one year, as the period window hands it over.
    TfrmMenuRiepCosti *period = windows.frmMenuRiepCosti;
    const int year = BenchCards::LastYear - 1;
    // The period window's fields are filled before each TfrmRiepCosti is created from it, covering
    // 1 January to 31 December of the chosen year.
    period->txtCliente->clear();
    period->txtCodice->clear();
    period->lblDataInizio->setText(QStringLiteral("01/01/%1").arg(year));
    period->lblDataFine->setText(QStringLiteral("31/12/%1").arg(year));
    QString total;
    const double statement = showList(
        [&] {
            auto *window = new TfrmRiepCosti(period);
            // close() in tearDown ends the dialog and emits finished, which copies the total while
            // the window still exists; the window is destroyed right after.
            QObject::connect(window, &QDialog::finished, window, [&total, window] {
                total = window->lblTotCosti->text();
            });
            return window;
        },
        &lines);
    // "0,00" is taken to be the total text of an empty statement, in comma-decimal form.
    check(lines > 0 && total != QLatin1String("0,00"), QStringLiteral("the statement is empty"));
    rows.push_back({QStringLiteral("income statement %1 (%2 lines, total %3)").arg(year).arg(lines).arg(total),
                    statement, &grepRegister, 1.5, 0.0});
    stage(QStringLiteral("income statement"));

    // The customer export: the window fills its grid when shown, Esporta
    // writes the grid to Clienti.xls.
    const QString exported = file(QStringLiteral("Clienti.xls"));
    std::unique_ptr<TfrmExpClienti> exportWindow;
    std::vector<double> opened;
    std::vector<double> exports;
    // Each run opens a new window, times its show() into `opened` by hand, then reloads the two
    // answers and times Esporta. The grid check runs after every click, the warm-up included.
    const auto exportOnce = [&] {
        opened.push_back(once([&] { exportWindow = std::make_unique<TfrmExpClienti>(card); },
                              [&] { exportWindow->show(); }, nullptr));
        return once([&] { m_interaction.answers = {Interaction::Answer::Yes, Interaction::Answer::No}; },
                    [&] { exportWindow->cmdEsportaClick(); },
                    [&] {
                        check(exportWindow->model()->rowCount() == n, QStringLiteral("the export grid is short"));
                        exportWindow->close();
                        exportWindow.reset();
                    });
    };
    // Measure::repeat keeps only the timed runs' results, while `opened` also got the warm-up
    // run's figure, hence the erase below.
    exports = Measure::repeat(m_options.runs, exportOnce);
    opened.erase(opened.begin()); // the warm-up run
    const qint64 exportSize = QFileInfo(exported).size();
    check(exportSize > 0, QStringLiteral("Clienti.xls was not written"));
    stage(QStringLiteral("customer export"));

    const QString copy = file(QStringLiteral("Clienti-copia.xls"));
    Limit copyExport{QStringLiteral("cp Clienti.xls (%1)").arg(megabytes(exportSize)),
                     timeCommand({QStringLiteral("cp"), exported, copy})};
    // The cp limit's copy is removed before dd writes the same name.
    QFile::remove(copy);
    // The export reports success only once its file is on disk; a copy that
    // syncs too shows what that costs.
    Limit syncedCopy{QStringLiteral("dd conv=fsync of Clienti.xls"),
                     timeCommand({QStringLiteral("dd"), QStringLiteral("if=") + exported, QStringLiteral("of=") + copy,
                                  QStringLiteral("bs=1M"), QStringLiteral("conv=fsync"),
                                  QStringLiteral("status=none")})};
    QFile::remove(copy);
    // The same export median is set against two limits: the plain copy, with a 3× goal, and the
    // synced copy, with none.
    const double exportMs = Measure::median(exports);
    rows.push_back({QStringLiteral("export window opened, grid of %1 rows filled").arg(n), Measure::median(opened),
                    &catCustomers, 0.0, 0.0});
    rows.push_back({QStringLiteral("customer export, Clienti.xls written and synced"), exportMs, &copyExport, 3.0,
                    0.0});
    rows.push_back({QStringLiteral("(for comparison) the same export against a copy that syncs"), exportMs,
                    &syncedCopy, 0.0, 0.0});

    // The import of the whole customer archive from a CSV (one row per card,
    // the export's columns, UTF-8, ";"), into an empty archive of a program
    // folder of its own: both passes, the copy of safety, the writing with
    // its one sync. Every kind of problem is added anyway, so every row is
    // written.
    const QString importFolder = file(QStringLiteral("importazione"));
    const QString csv = file(QStringLiteral("clienti_importazione.csv"));
    {
        QFile out(csv);
        check(out.open(QIODevice::WriteOnly), QStringLiteral("the import CSV cannot be written"));
        // Quotes every cell and doubles its inner quotes, joins the cells with ";" and ends the
        // row with CRLF. Example: the cells a"b and c give "a""b";"c".
        const auto line = [](const QStringList &cells) {
            QStringList quoted;
            for (QString cell : cells)
                quoted.append(QLatin1Char('"') + cell.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'));
            return quoted.join(QLatin1Char(';')).toUtf8() + "\r\n";
        };
        QStringList titles;
        // The header uses the export's own column titles, so ImportFields::recognise can map them
        // back onto the customer fields.
        for (const Spreadsheet::Column &column : TfrmExpClienti::fileColumns())
            titles.append(column.title);
        out.write(line(titles));
        // The CSV rows come from the archive in record order, through the export's rowOf, so the
        // import reads what an export would produce.
        ArchiveFile archive(CustomerRecord::FileName, CustomerRecord::Size);
        archive.openOrCreate();
        archive.readInOrder([&](qint64, const QByteArray &record) {
            out.write(line(TfrmExpClienti::rowOf(record)));
            return true;
        });
        archive.close();
    }
    const qint64 csvSize = QFileInfo(csv).size();
    stage(QStringLiteral("import CSV written"));
    // Starts from the default choices, then sets Add for every problem whose allowed choices
    // include it. Problems without Add keep their default.
    ImportCheck::Choices addAll = ImportCheck::defaultChoices(ImportFields::Archive::Customers);
    for (int p = 0; p < ImportCheck::ProblemCount; ++p) {
        const auto allowed = ImportCheck::choicesFor(ImportFields::Archive::Customers, ImportCheck::Problem(p));
        if (std::find(allowed.begin(), allowed.end(), ImportCheck::Choice::Add) != allowed.end())
            addAll[size_t(p)] = ImportCheck::Choice::Add;
    }
    qint64 imported = 0;
    const std::vector<double> imports = Measure::repeat(m_options.runs, [&] {
        return once(
            [&] {
                QDir(importFolder).removeRecursively();
                QDir().mkpath(importFolder);
                ProgramFolder::set(importFolder);
            },
            [&] {
                QString error;
                auto reader = TableReader::open(csv, &error);
                QStringList header;
                reader->next(header);
                // The reader is released after the header, before ImportRun::check opens the CSV
                // again.
                reader.reset();
                const auto mapping = ImportFields::recognise(ImportFields::Archive::Customers, header);
                const ImportRun::Plan plan = ImportRun::check(csv, ImportFields::Archive::Customers, mapping);
                // Holds the last run's added count, which must be N.
                imported = ImportRun::write(plan, addAll).summary.added;
            },
            [&] { ProgramFolder::set(m_folder); });
    });
    check(imported == n, QStringLiteral("the import added %1 cards, not %2").arg(imported).arg(n));
    const QString importedArchive = QDir(importFolder).filePath(CustomerRecord::FileName);
    // With fixed-size records, N imported cards give exactly the size of the written archive.
    check(QFileInfo(importedArchive).size() == QFileInfo(customersFile).size(),
          QStringLiteral("the imported archive differs in size from the original"));
    const QString importCopy = file(QStringLiteral("Contatti-copia.qrv"));
    Limit syncedArchiveCopy{QStringLiteral("dd conv=fsync of the imported Contatti.qrv (%1)")
                                .arg(megabytes(QFileInfo(importedArchive).size())),
                            timeCommand({QStringLiteral("dd"), QStringLiteral("if=") + importedArchive,
                                         QStringLiteral("of=") + importCopy, QStringLiteral("bs=1M"),
                                         QStringLiteral("conv=fsync"), QStringLiteral("status=none")})};
    QFile::remove(importCopy);
    QFile::remove(csv);
    QDir(importFolder).removeRecursively();
    rows.push_back({QStringLiteral("customer import, %1 rows from CSV (%2): check, copy of safety, write, one sync")
                        .arg(n)
                        .arg(megabytes(csvSize)),
                    Measure::median(imports), &syncedArchiveCopy, 3.0, 0.0});
    stage(QStringLiteral("customer import"));

    // Start-up to the login window, against an empty Qt window.
    long quorviaPeak = 0;
    long emptyPeak = 0;
    // The empty window's start-up is the limit for the program's start-up, with a goal of 1.5×.
    // Each call also returns its largest peak for the memory summary.
    Limit emptyWindow{QStringLiteral("empty Qt window shown, offscreen"),
                      startup(tool(QStringLiteral("qt_empty_window")), &emptyPeak)};
    rows.push_back({QStringLiteral("start-up to the login window, offscreen"),
                    startup(tool(QStringLiteral("quorvia_startup")), &quorviaPeak), &emptyWindow, 1.5, 0.0});
    // Where the start-up goes: any window with text first sets up its fonts;
    // the program creates its other start-up windows before the login window.
    long ignored = 0;
    rows.push_back({QStringLiteral("(for comparison) the empty window with one line of text"),
                    startup(tool(QStringLiteral("qt_empty_window")), &ignored, QStringLiteral("--text")),
                    &emptyWindow, 0.0, 0.0});
    rows.push_back({QStringLiteral("(for comparison) the login window alone, no other start-up window"),
                    startup(tool(QStringLiteral("quorvia_startup")), &ignored, QStringLiteral("--login-only")),
                    &emptyWindow, 0.0, 0.0});
    stage(QStringLiteral("start-up probes"));

    // Every limit is printed first, in this order, then the rows.
    printTable({&grepCustomers, &grepRegister, &catCustomers, &catRegister, &copyExport, &syncedCopy,
                &syncedArchiveCopy, &emptyWindow},
               rows);

    long peak = 0;
    say(QString());
    say(QStringLiteral("Memory of the benchmark process, stage by stage: the peak resident size during the "
                       "stage, how far above the size the stage started at it went, and the size at its end."));
    say(QString());
    say(QStringLiteral("| stage | peak | above the start | resident after |"));
    say(QStringLiteral("|---|---:|---:|---:|"));
    // The previous stage's resident size. The first stage is compared with 0, so its "above the
    // start" equals its peak.
    long before = 0;
    for (const MemoryStage &s : m_memory) {
        peak = std::max(peak, s.peakKb);
        say(QStringLiteral("| %1 | %2 | %3 | %4 |")
                .arg(s.stage, mebi(s.peakKb), mebi(s.peakKb - before), mebi(s.residentKb)));
        before = s.residentKb;
    }
    say(QString());
    say(QStringLiteral("Peak memory of the whole run: %1 (start-up probes: Quorvia %2, empty Qt window %3).")
            .arg(mebi(peak), mebi(quorviaPeak), mebi(emptyPeak)));

    // Messages nobody expected count as failures, so they too give exit code 1.
    for (const QString &text : m_interaction.unexpected)
        m_failures.append(QStringLiteral("unexpected message: ") + text);
    for (const QString &failure : m_failures)
        std::fprintf(stderr, "FAILED: %s\n", failure.toUtf8().constData());
    // 0 when nothing failed, 1 otherwise. A bad command line exits with 2 in main().
    return m_failures.isEmpty() ? 0 : 1;
}

// Prints each limit as its own line, then each row. A row gets a ratio only when its limit exists
// and measured above 0, since a failed limit is negative. Example: a row of 150 ms against a limit
// of 100 ms gives 1.50, and with goalRatio 1.5 the goal reads "≤ 1.5 × met".
void Bench::printTable(const std::vector<const Limit *> &limits, const std::vector<Row> &rows) const
{
    say(QString());
    say(QStringLiteral("| path | median | limit | limit median | ratio | goal |"));
    say(QStringLiteral("|---|---:|---|---:|---:|---|"));
    for (const Limit *limit : limits)
        say(QStringLiteral("| limit: %1 | %2 | | | | |").arg(limit->name, milliseconds(limit->ms)));
    for (const Row &row : rows) {
        QString ratio = QStringLiteral("—");
        QString goal = QStringLiteral("—");
        if (row.limit && row.limit->ms > 0) {
            const double r = row.ms / row.limit->ms;
            ratio = QString::number(r, 'f', 2);
            if (row.goalRatio > 0)
                goal = QStringLiteral("≤ %1 × %2").arg(row.goalRatio).arg(r <= row.goalRatio ? QStringLiteral("met")
                                                                                              : QStringLiteral("MISSED"));
        }
        // An absolute goal replaces any ratio goal text. Example: 0.8 ms against 1.0 ms gives "<
        // 1.0 ms met".
        if (row.goalMs > 0)
            goal = QStringLiteral("< %1 %2").arg(milliseconds(row.goalMs),
                                                  row.ms < row.goalMs ? QStringLiteral("met") : QStringLiteral("MISSED"));
        say(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                .arg(row.path, milliseconds(row.ms), row.limit ? row.limit->name : QStringLiteral("—"),
                     row.limit ? milliseconds(row.limit->ms) : QStringLiteral("—"), ratio, goal));
    }
}

// Two notices of the offscreen platform that say nothing about the program.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Drops the messages whose text holds either substring and prints all others to stderr.
    if (text.contains(QLatin1String("propagateSizeHints")) || text.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    // Replacing the default handler takes away its abort on fatal messages, so it is repeated
    // here.
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

int main(int argc, char *argv[])
{
    // Installed before the Application exists, so the messages from its start-up go through the
    // filter too.
    qInstallMessageHandler(quietHandler);
    // Offscreen windows, drawn as the program draws them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt requires this attribute to be set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    Application app(argc, argv);

    bool ok = false;
    const Options options = parse(app.arguments(), &ok);
    if (!ok) {
        std::fprintf(stderr, "usage: quorvia_bench [CUSTOMERS] [--runs R] [--folder DIR]\n");
        return 2;
    }
    // Created even when --folder is given, though only used without it; it is removed when main
    // returns.
    QTemporaryDir temporary;
    const QString folder = options.folder.isEmpty() ? temporary.path() : QDir(options.folder).absolutePath();
    // A given folder is created with its parents if needed; a temporary folder only has to be
    // valid.
    if (options.folder.isEmpty() ? !temporary.isValid() : !QDir().mkpath(folder)) {
        std::fprintf(stderr, "no program folder\n");
        return 1;
    }
    // Set before Bench is built, since the archives are written into the program folder.
    ProgramFolder::set(folder);
    Bench bench(options, folder);
    return bench.run();
}
