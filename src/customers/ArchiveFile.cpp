#include "customers/ArchiveFile.h"

#include "app/ProgramFolder.h"
#include "customers/ArchiveLock.h"

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

bool syncToDisk(int handle)
{
#ifdef Q_OS_UNIX
    return ::fsync(handle) == 0;
#else
    Q_UNUSED(handle);
    return true;
#endif
}

} // namespace

ArchiveError::ArchiveError(const QString &what)
    : std::runtime_error(what.toStdString())
{
}

ArchiveBusy::ArchiveBusy(const QString &path)
    : ArchiveError(path + QStringLiteral(": locked by another copy of the program"))
{
}

ArchiveFile::ArchiveFile(const QString &fileName, int recordSize)
    : m_file(pathFor(fileName))
    , m_recordSize(recordSize)
{
}

ArchiveFile::~ArchiveFile()
{
    m_file.close();
    m_lock.reset();
}

QString ArchiveFile::pathFor(const QString &fileName)
{
    return ProgramFolder::filePath(fileName);
}

void ArchiveFile::openOrCreate()
{
    if (m_file.isOpen())
        return;
    if (!m_file.open(QIODevice::ReadWrite))
        throw ArchiveError(m_file.fileName() + QStringLiteral(": ") + m_file.errorString());
}

void ArchiveFile::lockForWriting(int waitMs)
{
    if (lockedForWriting())
        return;
    auto lock = std::make_unique<ArchiveLock>(m_file.fileName(), waitMs);
    if (lock->busy())
        throw ArchiveBusy(m_file.fileName());
    if (!lock->held())
        throw ArchiveError(lock->errorString());
    m_lock = std::move(lock);
}

bool ArchiveFile::lockedForWriting() const
{
    return m_lock && m_lock->held();
}

void ArchiveFile::requireLock() const
{
    if (!lockedForWriting())
        throw ArchiveError(m_file.fileName() + QStringLiteral(": written without its lock"));
}

qint64 ArchiveFile::count() const
{
    return m_file.size() / m_recordSize;
}

QByteArray ArchiveFile::read(qint64 record)
{
    if (record < 0 || record >= count() || !m_file.seek(record * m_recordSize))
        throw ArchiveError(QStringLiteral("record %1 out of range").arg(record));
    QByteArray bytes = m_file.read(m_recordSize);
    if (bytes.size() != m_recordSize)
        throw ArchiveError(m_file.errorString());
    return bytes;
}

void ArchiveFile::readInOrder(const std::function<bool(qint64, const QByteArray &)> &visit)
{
    if (!m_file.seek(0))
        throw ArchiveError(m_file.errorString());
    const qint64 records = count();
    QByteArray bytes(m_recordSize, '\0');
    for (qint64 n = 0; n < records; ++n) {
        if (m_file.read(bytes.data(), m_recordSize) != m_recordSize)
            throw ArchiveError(m_file.errorString());
        if (!visit(n, bytes))
            break;
    }
}

void ArchiveFile::write(qint64 record, const QByteArray &bytes)
{
    requireLock();
    if (bytes.size() != m_recordSize)
        throw ArchiveError(QStringLiteral("record of %1 bytes, expected %2").arg(bytes.size()).arg(m_recordSize));
    // Flushed at once: a full disk shows here, not after the record counts.
    m_written = true;
    if (!m_file.seek(record * m_recordSize) || m_file.write(bytes) != m_recordSize || !m_file.flush())
        throw ArchiveError(m_file.errorString());
}

void ArchiveFile::update(qint64 record, const QByteArray &bytes)
{
    if (record < 0 || record >= count())
        throw ArchiveError(QStringLiteral("record %1 out of range").arg(record));
    write(record, bytes);
}

qint64 ArchiveFile::append(const QByteArray &bytes)
{
    requireLock();
    const qint64 record = count();
    const qint64 end = record * m_recordSize;
    const qint64 size = m_file.size();
    // An incomplete record after the last whole one, written over below.
    QByteArray remainder;
    if (size > end && (!m_file.seek(end) || (remainder = m_file.read(size - end)).size() != size - end))
        throw ArchiveError(m_file.errorString());
    try {
        write(record, bytes);
    } catch (const ArchiveError &) {
        restore(size, end, remainder);
        throw;
    }
    return record;
}

void ArchiveFile::restore(qint64 size, qint64 end, const QByteArray &remainder)
{
    // Closing drops what the failed write left in the buffer; the file then
    // gets back its length and its last bytes through a handle of its own.
    const QString path = m_file.fileName();
    m_file.close();
    QFile::resize(path, size);
    if (remainder.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) && file.seek(end))
        file.write(remainder);
}

void ArchiveFile::close()
{
    if (!m_file.isOpen()) {
        m_lock.reset();
        return;
    }
    bool safe = m_file.flush();
    QString reason = safe ? QString() : m_file.errorString();
    // What was written reaches the disk before anyone is told it is saved,
    // and before another copy may write after it.
    if (safe && m_written && !syncToDisk(m_file.handle())) {
        safe = false;
        reason = m_file.fileName() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    }
    m_file.close();
    m_written = false;
    m_lock.reset();
    if (!safe || m_file.error() != QFileDevice::NoError)
        throw ArchiveError(reason.isEmpty() ? m_file.errorString() : reason);
}

ArchiveFile::Mark ArchiveFile::mark()
{
    requireLock();
    Mark mark;
    mark.size = m_file.size();
    mark.end = count() * m_recordSize;
    if (mark.size > mark.end
        && (!m_file.seek(mark.end) || (mark.remainder = m_file.read(mark.size - mark.end)).size() != mark.size - mark.end))
        throw ArchiveError(m_file.errorString());
    return mark;
}

qint64 ArchiveFile::appendRecords(const QByteArray &records)
{
    requireLock();
    if (records.isEmpty() || records.size() % m_recordSize != 0)
        throw ArchiveError(QStringLiteral("%1 bytes are no whole records").arg(records.size()));
    const qint64 first = count();
    m_written = true;
    if (!m_file.seek(first * m_recordSize) || m_file.write(records) != records.size() || !m_file.flush())
        throw ArchiveError(m_file.errorString());
    return first;
}

void ArchiveFile::sync()
{
    if (!m_file.flush())
        throw ArchiveError(m_file.errorString());
    if (m_written && !syncToDisk(m_file.handle()))
        throw ArchiveError(m_file.fileName() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    m_written = false;
}

void ArchiveFile::rollBack(const Mark &mark)
{
    if (m_file.isOpen())
        restore(mark.size, mark.end, mark.remainder);
    m_written = false;
    m_lock.reset();
}
