#include "app/AtomicFile.h"

#include "app/FolderSync.h"
#include "app/NoLinks.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace AtomicFile {

namespace {

Result failure(const QString &reason)
{
    return Result{false, reason};
}

// QSaveFile::commit() syncs but ignores a failed sync; a disk that cannot
// keep the bytes must fail the command instead.
bool syncToDisk(QSaveFile &file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}

} // namespace

Result replace(const QString &path, const std::function<bool(QIODevice &)> &produce)
{
    // QSaveFile would write the link's target; the final rename replaces
    // whatever has the name then, never following it.
    if (NoLinks::isLink(path))
        return Result{false, path + QStringLiteral(": a symbolic link"), true};
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return failure(out.errorString());
    if (!produce(out)) {
        const QString reason = out.errorString();
        out.cancelWriting();
        return failure(reason);
    }
    // Flushed and checked here: an error of the final flush inside commit()
    // would go unseen and a short file would replace the old one.
    if (!out.flush() || out.error() != QFileDevice::NoError) {
        const QString reason = out.errorString();
        out.cancelWriting();
        return failure(reason);
    }
    if (!syncToDisk(out)) {
        out.cancelWriting();
        return failure(QStringLiteral("the file cannot be synced to disk"));
    }
    if (!out.commit())
        return failure(out.errorString());
    // The new name is on disk only once its folder is synced.
    if (FolderSync::syncFolderOf(path) != 0)
        return failure(QStringLiteral("the folder cannot be synced to disk"));
    return Result{true, QString()};
}

Result replace(const QString &path, const QByteArray &bytes)
{
    return replace(path, [&bytes](QIODevice &out) { return out.write(bytes) == bytes.size(); });
}

Result copy(const QString &source, const QString &destination)
{
    if (NoLinks::isLink(destination))
        return Result{false, destination + QStringLiteral(": a symbolic link"), true};
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failure(in.errorString());
    return replace(destination, [&in](QIODevice &out) {
        QByteArray block;
        while (!(block = in.read(1 << 16)).isEmpty()) {
            if (out.write(block) != block.size())
                return false;
        }
        return in.error() == QFileDevice::NoError;
    });
}

} // namespace AtomicFile
