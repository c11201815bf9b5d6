/*
 * Computes a regular file's size and BLAKE2b-256 digest, copies an open file through AtomicFile
 * while hashing the same 64 KiB blocks, and converts name-to-digest maps to and from b2sum-style
 * lines.
 */
#include "backup/Checksums.h"

#include "backup/RegularFile.h"

#include <QFile>
#include <QRegularExpression>

namespace Checksums {

Read sumOf(const QString &path, Sum &sum)
{
    // Reset first: an absent file returns Done with present false, size 0 and no digest.
    sum = Sum();
    QFile file;
    switch (RegularFile::open(file, path)) {
    case RegularFile::Opened::Absent:
        return Read::Done;
    case RegularFile::Opened::NotRegular:
        return Read::NotRegular;
    case RegularFile::Opened::Failed:
        return Read::Failed;
    case RegularFile::Opened::Yes:
        break;
    }
    QCryptographicHash hash(Algorithm);
    QByteArray block;
    while (!(block = file.read(1 << 16)).isEmpty()) {
        hash.addData(block);
        sum.size += block.size();
    }
    if (file.error() != QFileDevice::NoError)
        return Read::Failed;
    sum.present = true;
    sum.digest = hash.result();
    return Read::Done;
}

SummedCopy copySumming(QFile &in, const QString &destination)
{
    SummedCopy copy;
    QCryptographicHash hash(Algorithm);
    copy.written = AtomicFile::replace(destination, [&](QIODevice &out) {
        if (!in.isOpen())
            return true;
        QByteArray block;
        while (!(block = in.read(1 << 16)).isEmpty()) {
            hash.addData(block);
            copy.read.size += block.size();
            if (out.write(block) != block.size())
                return false;
        }
        // A short write returns false above with this still false, so the caller can tell a write
        // failure from a read failure.
        copy.readFailed = in.error() != QFileDevice::NoError;
        return !copy.readFailed;
    });
    // Set even when `in` was not open; the digest is then that of zero bytes.
    copy.read.present = true;
    copy.read.digest = hash.result();
    return copy;
}

QByteArray text(const QMap<QString, QByteArray> &digests)
{
    QByteArray lines;
    // QMap iterates by key, so the lines come out sorted by file name.
    for (auto it = digests.cbegin(); it != digests.cend(); ++it)
        lines += it.value().toHex() + "  " + it.key().toUtf8() + '\n';
    return lines;
}

bool parse(const QByteArray &text, QMap<QString, QByteArray> &digests)
{
    // 64 hex digits make a 256-bit digest; after one space comes either a space or b2sum's '*'
    // binary marker.
    static const QRegularExpression line(QStringLiteral("^([0-9a-fA-F]{64}) [ *](.+)$"));
    digests.clear();
    for (const QByteArray &raw : text.split('\n')) {
        const QString entry = QString::fromUtf8(raw).trimmed();
        if (entry.isEmpty())
            continue;
        const QRegularExpressionMatch match = line.match(entry);
        if (!match.hasMatch())
            return false;
        // A repeated file name keeps the digest of its last line.
        digests.insert(match.captured(2), QByteArray::fromHex(match.captured(1).toLatin1()));
    }
    return true;
}

} // namespace Checksums
