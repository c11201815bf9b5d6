/*
 * Deletes a folder tree through directory descriptors: remove opens the target below its parent
 * without following a link, then removeContents recurses into real subfolders and unlinks
 * everything else, links included.
 */
#include "backup/FolderRemoval.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderRemoval {

namespace {

constexpr int OpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Empties the folder open on fd; each entry is looked at without following
// it, and only real folders are entered.
bool removeContents(int fd)
{
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // listed and fd stays open for fstatat and unlinkat.
    const int listing = ::dup(fd);
    if (listing == -1)
        return false;
    DIR *dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return false;
    }
    // Read whole first: entries removed while reading may be met or not.
    QByteArrayList names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);

    bool removed = true;
    for (const QByteArray &name : names) {
        struct stat info;
        // Because links are not followed, a link to a folder shows up as a link and is unlinked
        // below, never entered.
        if (::fstatat(fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            removed = false;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            // O_NOFOLLOW makes this fail if the entry was swapped for a link after fstatat.
            const int inner = ::openat(fd, name.constData(), OpenFolder);
            if (inner == -1) {
                removed = false;
                continue;
            }
            const bool emptied = removeContents(inner);
            ::close(inner);
            // removed comes last, so earlier failures do not stop this removal, and the loop goes
            // on with the other entries either way.
            removed = emptied && ::unlinkat(fd, name.constData(), AT_REMOVEDIR) == 0 && removed;
        } else {
            removed = ::unlinkat(fd, name.constData(), 0) == 0 && removed;
        }
    }
    return removed;
}

} // namespace

bool isRealFolder(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool remove(const QString &path)
{
    const QFileInfo info(path);
    // Only the last path component is kept from being a link; the parent path is resolved
    // normally.
    const int parent = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent == -1)
        return false;
    const QByteArray name = QFile::encodeName(info.fileName());
    bool removed = false;
    const int fd = ::openat(parent, name.constData(), OpenFolder);
    if (fd != -1) {
        removed = removeContents(fd);
        ::close(fd);
        removed = removed && ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
    }
    ::close(parent);
    return removed;
}

} // namespace FolderRemoval
