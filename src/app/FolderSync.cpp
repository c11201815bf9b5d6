/*
 * Syncs a folder by opening it read-only as a directory and calling fsync on its descriptor,
 * retrying an open interrupted by a signal.
 */
#include "app/FolderSync.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace FolderSync {

int sync(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd == -1 && errno == EINTR);
    if (fd == -1)
        return errno;
    // errno is taken before close, which could change it.
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int syncFolderOf(const QString &path)
{
    return sync(QFileInfo(path).absolutePath());
}

} // namespace FolderSync
