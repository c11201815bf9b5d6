// Start-up probe, built twice: as quorvia_startup it starts the way the
// program's main() does (software rendering, the application object, every
// start-up window, the login window shown); as qt_empty_window it shows one
// empty Qt window, started the same way. Either prints, once its window's
// first frame is painted, the nanoseconds since the moment given as its
// first argument (CLOCK_MONOTONIC, taken by the benchmark just before it
// started this process) and the peak memory so far, then exits at once.
//
//   quorvia_startup START_NS [PROGRAM_FOLDER] [--login-only]
//   qt_empty_window START_NS [IGNORED] [--text]
//
// Two variants split the difference for the benchmark's notes: --login-only
// creates the login window alone (the program creates all its start-up
// windows first), --text puts one line of text into the empty window (the
// cost of setting up fonts, which any window with text pays).
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#ifdef QUORVIA_STARTUP
#include "app/ui/Application.h"
#include "app/Formats.h"
#include "start/ui/Password.h"
#include "app/ProgramFolder.h"
#include "start/ui/WindowSet.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <time.h>
#include <unistd.h>

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long peakKb()
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::atol(line + 6);
    }
    std::fclose(status);
    return kb;
}

// Reports once the window's first paint has been delivered: the report is
// queued behind the paint, so it runs when the whole frame is drawn.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(long long started)
        : m_started(started)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            const long long started = m_started;
            QTimer::singleShot(0, [started] {
                const long long elapsed = monotonicNs() - started;
                std::printf("%lld %ld\n", elapsed, peakKb());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    long long m_started;
    bool m_seen = false;
};

// The probe's only output is its figure; the platform's notices go.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::abort();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quiet);
    alarm(60); // a probe that never gets its window up ends instead of hanging
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s START_NS [PROGRAM_FOLDER]\n", argv[0]);
        return 2;
    }
    const long long started = std::atoll(argv[1]);
    const bool variant = argc > 3;
    FirstFrame probe(started);

    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
#ifdef QUORVIA_STARTUP
    if (argc > 2)
        ProgramFolder::set(QString::fromLocal8Bit(argv[2]));
    Application app(argc, argv);
    if (variant) {
        Formats::apply();
        auto *login = new TfrmPassword;
        login->installEventFilter(&probe);
        login->show();
        return app.exec();
    }
    WindowSet windows;
    windows.frmPassword->installEventFilter(&probe);
    windows.start();
#else
    QApplication app(argc, argv);
    QWidget window;
    window.resize(420, 230); // the login window's size
    if (variant)
        (new QLabel(QStringLiteral("Immetti la password e premi OK."), &window))->move(24, 60);
    window.installEventFilter(&probe);
    window.show();
#endif
    return app.exec();
}
