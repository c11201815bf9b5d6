/*
 * Opens a path read-only, checks the type of the opened descriptor with fstat, and hands it to the
 * QFile only when it is a regular file.
 */
#include "backup/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

Opened open(QFile &file, const QString &path)
{
    // Non-blocking, so that opening a pipe does not wait for a writer.
    int fd;
    // Retried when a signal interrupts the open.
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd == -1 && errno == EINTR);
    if (fd == -1)
        return errno == ENOENT ? Opened::Absent : Opened::Failed;
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return Opened::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Opened::NotRegular;
    }
    file.setFileName(path);
    // With AutoCloseHandle the QFile closes fd from now on; only on failure is it closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Opened::Failed;
    }
    return Opened::Yes;
}

} // namespace RegularFile
