#include "customers/ArchiveLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#ifndef Q_OS_UNIX
#error "archive locking is written for POSIX systems"
#endif

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The locked byte: far beyond any archive (an archive of 2^62 bytes cannot
// exist), so that a server that enforces byte-range locks (SMB) never stops
// another copy reading or writing records while the lock is held.
constexpr off_t LockedByte = off_t(1) << 62;

// Open-file-description locks where the system has them (Linux): they belong
// to the lock's own descriptor, so closing another descriptor of the same
// file does not release them, and two locks of one process conflict like
// those of two processes. Elsewhere classic process-owned record locks.
#ifdef F_OFD_SETLK
constexpr int SetLock = F_OFD_SETLK;
#else
constexpr int SetLock = F_SETLK;
#endif

int g_defaultWaitMs = ArchiveLock::StandardWaitMs;

// 0 when taken, otherwise the errno of the attempt.
int tryLock(int fd, short type)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = LockedByte;
    lock.l_len = 1;
    int result;
    do
        result = ::fcntl(fd, SetLock, &lock);
    while (result == -1 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

bool heldByAnother(int error)
{
    return error == EAGAIN || error == EACCES;
}

// Whether the path still names the file open on fd. A restore puts a new
// file in the archive's place by renaming; a lock taken on the file it took
// away guards nothing.
bool stillNamedBy(int fd, const QByteArray &name)
{
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && ::stat(name.constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int openForLocking(const QByteArray &name)
{
    int fd;
    do
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (fd == -1 && errno == EINTR);
    return fd;
}

} // namespace

ArchiveLock::ArchiveLock(const QString &path, int waitMs)
{
    if (waitMs < 0)
        waitMs = g_defaultWaitMs;
    const QByteArray name = QFile::encodeName(path);
    m_fd = openForLocking(name);
    if (m_fd == -1) {
        m_errno = errno;
        m_error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(m_errno));
        return;
    }
    // Polls rather than blocks, so that the wait has an end; the pause grows
    // from 1 ms to about 30 ms, a little irregular so that two waiting copies
    // do not keep trying in step.
    QElapsedTimer clock;
    clock.start();
    int pause = 1;
    for (;;) {
        const int error = tryLock(m_fd, F_WRLCK);
        if (error == 0) {
            if (stillNamedBy(m_fd, name)) {
                m_state = State::Held;
                return;
            }
            // The archive was replaced while we waited: lock the new file.
            ::close(m_fd);
            m_fd = openForLocking(name);
            if (m_fd == -1) {
                m_errno = errno;
                m_error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(m_errno));
                return;
            }
            continue;
        }
        if (!heldByAnother(error)) {
            m_errno = error;
            m_error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
            break;
        }
        const qint64 left = waitMs - clock.elapsed();
        if (left <= 0) {
            m_state = State::Busy;
            break;
        }
        QThread::msleep(ulong(qMin<qint64>(left, pause + QRandomGenerator::global()->bounded(pause + 1))));
        pause = qMin(pause * 2, 16);
    }
    ::close(m_fd);
    m_fd = -1;
}

ArchiveLock::~ArchiveLock()
{
    release();
}

void ArchiveLock::release()
{
    if (m_fd == -1)
        return;
    // Closing the descriptor releases the lock; unlocking first says so to
    // the file system in so many words.
    tryLock(m_fd, F_UNLCK);
    ::close(m_fd);
    m_fd = -1;
    m_state = State::Released;
}

int ArchiveLock::defaultWaitMs()
{
    return g_defaultWaitMs;
}

void ArchiveLock::setDefaultWaitMs(int ms)
{
    g_defaultWaitMs = qMax(0, ms);
}
