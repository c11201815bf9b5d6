#include "customers/ArchiveFile.h"

#include "app/FolderSync.h"
#include "app/ProgramFolder.h"
#include "customers/ArchiveLock.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

ArchiveError systemError(const QString &path, int error)
{
    return ArchiveError(path + QStringLiteral(": ") + systemText(error), error, path);
}

int openRetrying(const QByteArray &name, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(name.constData(), flags | O_CLOEXEC, mode);
    while (fd == -1 && errno == EINTR);
    return fd;
}

// 0 when every byte was written, otherwise the errno of the failure.
int writeAll(int fd, qint64 offset, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

int readAll(int fd, qint64 offset, QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

int syncFile(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}


// The journal: a magic word, the record number and the record size (both
// little-endian), the record's former bytes, its new bytes, and a SHA-256
// of all that. A journal cut short or damaged was never complete, so its
// update never began: it is simply dropped.
const QByteArray kJournalMagic("QRVJ0001");
constexpr int kHeaderSize = 8 + 8 + 4;
constexpr int kHashSize = 32;

QByteArray journalBytes(qint64 record, const QByteArray &old, const QByteArray &fresh)
{
    QByteArray bytes = kJournalMagic;
    char number[8];
    qToLittleEndian<qint64>(record, number);
    bytes.append(number, 8);
    char size[4];
    qToLittleEndian<qint32>(qint32(old.size()), size);
    bytes.append(size, 4);
    bytes += old;
    bytes += fresh;
    bytes += QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return bytes;
}

struct Journal {
    qint64 record = -1;
    QByteArray old;
    QByteArray fresh;
};

// False when the bytes are no whole journal of a record of recordSize.
bool parseJournal(const QByteArray &bytes, int recordSize, Journal *journal)
{
    if (bytes.size() != kHeaderSize + 2 * recordSize + kHashSize || !bytes.startsWith(kJournalMagic))
        return false;
    const QByteArray body = bytes.left(kHeaderSize + 2 * recordSize);
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha256) != bytes.right(kHashSize))
        return false;
    if (qFromLittleEndian<qint32>(body.constData() + kJournalMagic.size() + 8) != recordSize)
        return false;
    journal->record = qFromLittleEndian<qint64>(body.constData() + kJournalMagic.size());
    journal->old = body.mid(kHeaderSize, recordSize);
    journal->fresh = body.mid(kHeaderSize + recordSize, recordSize);
    // A record number from the file: one past any archive is no journal of
    // ours, and would overflow the offset it names.
    return journal->record >= 0 && journal->record < std::numeric_limits<qint64>::max() / recordSize - 1;
}

// Whether the stored record is what the journal's update may have left:
// every byte the old one's or the new one's. Anything else means the
// archive is no longer the file the journal was written for (a restore put
// a copy in its place): the journal is then dropped, the record left alone.
bool leftByTheUpdate(const QByteArray &stored, const Journal &journal)
{
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored.at(i) != journal.old.at(i) && stored.at(i) != journal.fresh.at(i))
            return false;
    }
    return true;
}

void removeJournal(const QString &journal)
{
    if (::unlink(QFile::encodeName(journal).constData()) != 0 && errno != ENOENT)
        throw systemError(journal, errno);
    if (const int error = FolderSync::syncFolderOf(journal))
        throw systemError(journal, error);
}

} // namespace

ArchiveError::ArchiveError(const QString &what, int cause, const QString &path)
    : std::runtime_error(what.toStdString())
    , m_cause(cause)
    , m_path(path)
{
}

bool ArchiveError::diskFull() const
{
    return m_cause == ENOSPC || m_cause == EDQUOT;
}

bool ArchiveError::throughLink() const
{
    return m_cause == ELOOP;
}

ArchiveBusy::ArchiveBusy(const QString &path)
    : ArchiveError(path + QStringLiteral(": locked by another copy of the program"), 0, path)
{
}

ArchiveFile::ArchiveFile(const QString &fileName, int recordSize)
    : m_path(pathFor(fileName))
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

QString ArchiveFile::journalPathFor(const QString &path)
{
    return path + QStringLiteral("-journal");
}

void ArchiveFile::openOrCreate()
{
    if (m_file.isOpen())
        return;
    const QByteArray name = QFile::encodeName(m_path);
    const bool writing = lockedForWriting();
    struct stat journal;
    if (!writing && ::lstat(QFile::encodeName(journalPathFor(m_path)).constData(), &journal) == 0) {
        // A writer died in an update: put its record back now if no other
        // copy is writing (where the folder can be written at all), so that
        // readers do not meet the half-written card.
        ArchiveLock lock(m_path, 0);
        if (lock.held()) {
            try {
                rollBackUnfinishedUpdate(m_path, m_recordSize);
            } catch (const ArchiveError &) {
                // Left for the next Save, which stops on it.
            }
        }
    }
    // Not blocking: a reader that meets a FIFO through a link must not hang
    // on it; only a regular file is an archive.
    int fd = writing ? openRetrying(name, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666)
                     : openRetrying(name, O_RDONLY | O_NONBLOCK);
    if (fd == -1 && !writing && errno == ENOENT) {
        // A missing archive is created empty, as the first command of a new
        // folder expects; a reader then reads it like any other.
        const int created = openRetrying(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (created == -1 && errno != EEXIST)
            throw systemError(m_path, errno);
        if (created != -1)
            ::close(created);
        fd = openRetrying(name, O_RDONLY | O_NONBLOCK);
    }
    if (fd == -1)
        throw systemError(m_path, errno);
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        throw systemError(m_path, error);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A writer reads only the record it compares or replaces, and writes
    // beside QFile: no buffer that could go stale.
    const QIODevice::OpenMode mode = writing ? QIODevice::ReadWrite | QIODevice::Unbuffered : QIODevice::ReadOnly;
    if (!m_file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw ArchiveError(m_path + QStringLiteral(": ") + m_file.errorString(), 0, m_path);
    }
}

void ArchiveFile::lockForWriting(int waitMs)
{
    if (lockedForWriting())
        return;
    auto lock = std::make_unique<ArchiveLock>(m_path, waitMs);
    if (lock->busy())
        throw ArchiveBusy(m_path);
    if (!lock->held())
        throw ArchiveError(lock->errorString(), lock->errorNumber(), m_path);
    // Opened for reading before the lock, the file is opened again for
    // writing.
    m_file.close();
    m_lock = std::move(lock);
    rollBackUnfinishedUpdate(m_path, m_recordSize);
}

bool ArchiveFile::lockedForWriting() const
{
    return m_lock && m_lock->held();
}

void ArchiveFile::requireLock() const
{
    if (!lockedForWriting() || !m_file.isOpen() || !m_file.isWritable())
        throw ArchiveError(m_path + QStringLiteral(": written without its lock"), 0, m_path);
}

void ArchiveFile::rollBackUnfinishedUpdate(const QString &path, int recordSize)
{
    const QString journal = journalPathFor(path);
    const QByteArray journalName = QFile::encodeName(journal);
    struct stat st;
    if (::lstat(journalName.constData(), &st) != 0) {
        if (errno == ENOENT)
            return;
        throw systemError(journal, errno);
    }
    // A link in the journal's place was planted: it is never followed.
    if (S_ISLNK(st.st_mode))
        throw systemError(journal, ELOOP);
    QByteArray bytes;
    {
        const int fd = openRetrying(journalName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        if (fd == -1)
            throw systemError(journal, errno);
        QFile in;
        if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            throw systemError(journal, EIO);
        }
        bytes = in.read(kHeaderSize + 2 * recordSize + kHashSize + 1);
    }
    Journal update;
    if (parseJournal(bytes, recordSize, &update)) {
        const int fd = openRetrying(QFile::encodeName(path), O_RDWR | O_NOFOLLOW);
        if (fd == -1)
            throw systemError(path, errno);
        struct stat archive;
        int error = ::fstat(fd, &archive) == 0 ? 0 : errno;
        // The record an update replaces always lies inside the file.
        QByteArray stored(recordSize, '\0');
        if (!error && (update.record + 1) * recordSize <= archive.st_size
            && readAll(fd, update.record * recordSize, stored) == 0 && leftByTheUpdate(stored, update)
            && stored != update.old) {
            error = writeAll(fd, update.record * recordSize, update.old);
            if (!error)
                error = syncFile(fd);
        }
        ::close(fd);
        if (error)
            throw systemError(path, error);
    }
    removeJournal(journal);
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
        throw ArchiveError(m_path + QStringLiteral(": ") + m_file.errorString(), EIO, m_path);
    return bytes;
}

void ArchiveFile::readInOrder(const std::function<bool(qint64, const QByteArray &)> &visit)
{
    if (!m_file.seek(0))
        throw ArchiveError(m_path + QStringLiteral(": ") + m_file.errorString(), EIO, m_path);
    const qint64 records = count();
    QByteArray bytes(m_recordSize, '\0');
    for (qint64 n = 0; n < records; ++n) {
        if (m_file.read(bytes.data(), m_recordSize) != m_recordSize)
            throw ArchiveError(m_path + QStringLiteral(": ") + m_file.errorString(), EIO, m_path);
        if (!visit(n, bytes))
            break;
    }
}

void ArchiveFile::writeAt(qint64 offset, const QByteArray &bytes)
{
    requireLock();
    if (bytes.size() != m_recordSize)
        throw ArchiveError(QStringLiteral("record of %1 bytes, expected %2").arg(bytes.size()).arg(m_recordSize));
    m_written = true;
    if (const int error = writeAll(m_file.handle(), offset, bytes))
        throw systemError(m_path, error);
}

void ArchiveFile::update(qint64 record, const QByteArray &bytes)
{
    requireLock();
    if (record < 0 || record >= count())
        throw ArchiveError(QStringLiteral("record %1 out of range").arg(record));
    if (bytes.size() != m_recordSize)
        throw ArchiveError(QStringLiteral("record of %1 bytes, expected %2").arg(bytes.size()).arg(m_recordSize));
    if (m_undo.record >= 0 || m_undo.size >= 0)
        throw ArchiveError(m_path + QStringLiteral(": one update per opening, alone"), 0, m_path);
    const QByteArray old = read(record);

    // The former record first reaches the disk in the journal, under its
    // own name in the folder; only then is the archive touched.
    const QString journal = journalPathFor(m_path);
    const QByteArray journalName = QFile::encodeName(journal);
    const int fd = openRetrying(journalName, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
    if (fd == -1)
        throw systemError(journal, errno);
    int error = writeAll(fd, 0, journalBytes(record, old, bytes));
    if (!error)
        error = syncFile(fd);
    ::close(fd);
    if (!error)
        error = FolderSync::syncFolderOf(journal);
    if (error) {
        ::unlink(journalName.constData());
        throw systemError(journal, error);
    }
    m_undo.record = record;
    m_undo.old = old;
    try {
        writeAt(record * m_recordSize, bytes);
    } catch (const ArchiveError &) {
        undoWrites();
        throw;
    }
}

qint64 ArchiveFile::append(const QByteArray &bytes)
{
    requireLock();
    if (m_undo.record >= 0)
        throw ArchiveError(m_path + QStringLiteral(": an append after an update"), 0, m_path);
    const qint64 record = count();
    const qint64 end = record * m_recordSize;
    const qint64 size = m_file.size();
    // The first append of an opening keeps what the file was: several
    // appends are taken back together.
    if (m_undo.size < 0) {
        // An incomplete record after the last whole one, written over below.
        QByteArray remainder(int(size - end), '\0');
        if (const int error = readAll(m_file.handle(), end, remainder))
            throw systemError(m_path, error);
        m_undo.size = size;
        m_undo.remainder = remainder;
    }
    try {
        writeAt(end, bytes);
    } catch (const ArchiveError &) {
        // A full disk: the file gets back its length and its last bytes.
        undoWrites();
        throw;
    }
    return record;
}

// Takes back what this opening wrote, as far as the disk lets it; the
// journal of an update stays when the old record cannot be synced, so that
// the next holder of the lock puts it back.
void ArchiveFile::undoWrites()
{
    const int fd = m_file.handle();
    if (m_undo.size >= 0) {
        const qint64 end = m_undo.size - m_undo.remainder.size();
        if (::ftruncate(fd, off_t(m_undo.size)) == 0 && !m_undo.remainder.isEmpty())
            writeAll(fd, end, m_undo.remainder);
        syncFile(fd);
    }
    if (m_undo.record >= 0) {
        if (writeAll(fd, m_undo.record * m_recordSize, m_undo.old) == 0 && syncFile(fd) == 0) {
            try {
                removeJournal(journalPathFor(m_path));
            } catch (const ArchiveError &) {
                // The journal holds the same record: putting it back again is harmless.
            }
        }
    }
    m_undo = Undo();
    m_written = false;
}

void ArchiveFile::close()
{
    if (!m_file.isOpen()) {
        m_lock.reset();
        return;
    }
    // What was written reaches the disk before anyone is told it is saved,
    // and before another copy may write after it.
    int error = 0;
    QString failed = m_path;
    if (m_written) {
        error = syncFile(m_file.handle());
        if (!error && m_undo.record >= 0) {
            try {
                removeJournal(journalPathFor(m_path));
            } catch (const ArchiveError &e) {
                error = e.cause() ? e.cause() : EIO;
                failed = e.path();
            }
        }
        if (error)
            undoWrites();
    }
    m_undo = Undo();
    m_file.close();
    m_written = false;
    m_lock.reset();
    if (error)
        throw systemError(failed, error);
}

ArchiveFile::Mark ArchiveFile::mark()
{
    requireLock();
    Mark mark;
    mark.size = m_file.size();
    mark.end = count() * m_recordSize;
    mark.remainder = QByteArray(int(mark.size - mark.end), '\0');
    if (const int error = readAll(m_file.handle(), mark.end, mark.remainder))
        throw systemError(m_path, error);
    return mark;
}

qint64 ArchiveFile::appendRecords(const QByteArray &records)
{
    requireLock();
    if (records.isEmpty() || records.size() % m_recordSize != 0)
        throw ArchiveError(QStringLiteral("%1 bytes are no whole records").arg(records.size()));
    const qint64 first = count();
    m_written = true;
    if (const int error = writeAll(m_file.handle(), first * m_recordSize, records))
        throw systemError(m_path, error);
    return first;
}

void ArchiveFile::replaceRecord(qint64 record, const QByteArray &bytes)
{
    update(record, bytes);
    // Finished as close() finishes an update, the file kept open: synced,
    // then the journal dropped.
    int error = syncFile(m_file.handle());
    if (!error) {
        try {
            removeJournal(journalPathFor(m_path));
        } catch (const ArchiveError &e) {
            error = e.cause() ? e.cause() : EIO;
        }
    }
    if (error) {
        undoWrites();
        throw systemError(m_path, error);
    }
    m_undo = Undo();
}

void ArchiveFile::sync()
{
    requireLock();
    if (m_written) {
        if (const int error = syncFile(m_file.handle()))
            throw systemError(m_path, error);
    }
    m_written = false;
}

void ArchiveFile::rollBack(const Mark &mark)
{
    if (m_file.isOpen()) {
        const int fd = m_file.handle();
        if (::ftruncate(fd, off_t(mark.size)) == 0 && !mark.remainder.isEmpty())
            writeAll(fd, mark.end, mark.remainder);
        syncFile(fd);
        m_file.close();
    }
    m_undo = Undo();
    m_written = false;
    m_lock.reset();
}
