#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// The one way to replace a whole file: the new bytes go to a temporary file
// beside it, which is flushed, synced to disk and only then renamed over the
// old one. Every step is checked; on any failure the temporary file is
// removed and the old file stays exactly as it was. A path that is a
// symbolic link (dangling or not) is never written: the program writes
// nothing through a link (NoLinks).
namespace AtomicFile {

// Why a replacement failed, in words for a log or a test; empty on success.
struct Result {
    bool ok = false;
    QString reason;
    // Refused because the path is a symbolic link (NoLinks::refusalText
    // says so to the user).
    bool throughLink = false;
    explicit operator bool() const { return ok; }
};

// produce writes the whole content to the device and returns false when it
// gives up (the replacement is then abandoned).
Result replace(const QString &path, const std::function<bool(QIODevice &)> &produce);
Result replace(const QString &path, const QByteArray &bytes);
// Copies source, read in blocks, over destination.
Result copy(const QString &source, const QString &destination);

} // namespace AtomicFile
