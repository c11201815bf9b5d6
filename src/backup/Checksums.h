#pragma once

#include "app/AtomicFile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMap>
#include <QString>

class QFile;

// The checksums of a copy's files, kept with the copy in a file of b2sum's
// format ("<64 hex digits>  <file name>" a line), so that a copy can be
// checked before it is restored, also by hand with "b2sum -c Impronte.b2".
// BLAKE2b-256 (b2sum -l 256): as strong as SHA-256 and here five times
// faster (300 against 60 MB/s), which matters while a restore holds the
// archives' locks.
namespace Checksums {

inline const QString FileName = QStringLiteral("Impronte.b2");
constexpr QCryptographicHash::Algorithm Algorithm = QCryptographicHash::Blake2b_256;

// Size and checksum of a file; an absent file has neither.
struct Sum {
    bool present = false;
    qint64 size = 0;
    QByteArray digest;
    bool operator==(const Sum &other) const
    {
        return present == other.present && size == other.size && digest == other.digest;
    }
    bool operator!=(const Sum &other) const { return !(*this == other); }
};

enum class Read { Done, NotRegular, Failed };
// Reads the whole file at path, a regular file only (see RegularFile).
Read sumOf(const QString &path, Sum &sum);

// Copies what is left of `in` (nothing when it is not open) over
// destination through AtomicFile, summing the bytes as they pass.
// readFailed tells a failure to read `in` from a failure to write.
struct SummedCopy {
    AtomicFile::Result written;
    Sum read;
    bool readFailed = false;
};
SummedCopy copySumming(QFile &in, const QString &destination);

// The checksum file's text for the given files (name -> digest).
QByteArray text(const QMap<QString, QByteArray> &digests);
// The digests of a checksum file's text; false when it is not one.
bool parse(const QByteArray &text, QMap<QString, QByteArray> &digests);

} // namespace Checksums
