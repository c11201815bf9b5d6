/*
 * Times code and child processes and reads this process's memory figures for the benchmark. repeat
 * wraps a caller's timed function, and run builds the argument and environment arrays, spawns the
 * program found on PATH and waits for it, measuring the wall-clock time from just before the spawn
 * until the wait returns. The memory figures come from /proc/self/status, and resetPeak starts a
 * new peak through /proc/self/clear_refs.
 */
#include "Measure.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// The inherited environment, copied into the child's after the extra entries unless one of them
// overrides it.
extern char **environ;

namespace Measure {

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Sorted {1,2,3,4} gives (2+3)/2 = 2.5, while an odd count such as {1,2,3} picks the middle
    // value 2.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::vector<double> repeat(int runs, const std::function<double()> &once)
{
    // The warm-up result is dropped, so first-time costs such as loading and cold caches stay out
    // of the times.
    once();
    std::vector<double> times;
    times.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i)
        times.push_back(once());
    return times;
}

double run(const QStringList &command, const QString &outputFile, QByteArray *captured,
           const QStringList &extraEnvironment)
{
    // argBytes owns the bytes and argv points into them, so argBytes must stay alive and unchanged
    // until the spawn.
    std::vector<QByteArray> argBytes;
    for (const QString &arg : command)
        argBytes.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &arg : argBytes)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> envBytes;
    for (const QString &entry : extraEnvironment)
        envBytes.push_back(entry.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &entry : envBytes)
        envp.push_back(entry.data());
    // An inherited entry is dropped when an extra entry begins with its name and the '='. For
    // example, "LANG=C" drops "LANG=it_IT.UTF-8" but not "LANGUAGE=…", because the '=' is part of
    // the comparison.
    for (char **e = environ; *e; ++e) {
        const char *eq = std::strchr(*e, '=');
        const size_t nameLength = eq ? size_t(eq - *e) + 1 : std::strlen(*e);
        const bool overridden = std::any_of(envBytes.begin(), envBytes.end(), [&](const QByteArray &x) {
            return size_t(x.size()) >= nameLength && std::strncmp(x.constData(), *e, nameLength) == 0;
        });
        if (!overridden)
            envp.push_back(*e);
    }
    envp.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray outPath = outputFile.toLocal8Bit();
    // The child's stdout becomes the pipe's write end, and both original ends are closed in the
    // child, so the parent's read sees end-of-file once the child exits.
    if (outputFile.isEmpty()) {
        if (pipe(pipeFds) != 0)
            return -1;
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }

    const double start = nowMs();
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end, or read would never return 0 and the loop would
    // wait forever.
    if (pipeFds[1] >= 0)
        close(pipeFds[1]);
    if (failed != 0) {
        if (pipeFds[0] >= 0)
            close(pipeFds[0]);
        return -1;
    }
    if (pipeFds[0] >= 0) {
        char buffer[4096];
        ssize_t got = 0;
        // The pipe is drained before waitpid, so a child that writes more than the pipe holds
        // cannot block. The output is read and discarded when captured is null.
        while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
            if (captured)
                captured->append(buffer, int(got));
        }
        close(pipeFds[0]);
    }
    int status = 0;
    // waitpid is retried on any failure, such as being interrupted by a signal.
    while (waitpid(pid, &status, 0) < 0) {
    }
    const double elapsed = nowMs() - start;
    // A non-zero exit status or death by a signal also gives -1.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 2 s and 500 ns gives 2000000500.
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

namespace {

long statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix(key);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

} // namespace

long peakKb()
{
    return statusKb("VmHWM:");
}

long residentKb()
{
    return statusKb("VmRSS:");
}

bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to clear_refs makes Linux reset this process's VmHWM to its current resident
    // size.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace Measure
