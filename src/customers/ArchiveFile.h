#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class ArchiveLock;

// Any failure to open, position in, read, write or close an archive.
class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const QString &what);
};

// Another copy of the program (on this or another workstation) kept the
// archive's write lock for the whole wait: nothing was written.
class ArchiveBusy : public ArchiveError {
public:
    explicit ArchiveBusy(const QString &path);
};

// A file of fixed-size records in the program folder, with no header:
// record n (from 0) begins at byte n * recordSize. The file is opened by a
// command and closed again before the command ends (the destructor closes
// on every path). Every operation throws ArchiveError on failure.
//
// Writing takes the archive's write lock first (lockForWriting, see
// ArchiveLock): update and append refuse to run without it, so that no two
// copies of the program ever write one archive at once. close() flushes and
// syncs what was written to the disk before it releases the lock.
class ArchiveFile {
public:
    ArchiveFile(const QString &fileName, int recordSize);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile &) = delete;
    ArchiveFile &operator=(const ArchiveFile &) = delete;

    // Opens the file for reading and writing, creating it empty when it
    // does not exist. An existing file that cannot be opened that way is
    // never replaced.
    void openOrCreate();

    // Takes the archive's write lock, waiting up to waitMs milliseconds
    // (negative: ArchiveLock::defaultWaitMs()) while another copy holds it;
    // throws ArchiveBusy when it stays held, ArchiveError when it cannot be
    // taken. Call it before reading what the write depends on (the count of
    // an append, the record an update replaces). Held until close() or the
    // destructor.
    void lockForWriting(int waitMs = -1);
    bool lockedForWriting() const;

    // Whole records only; an incomplete remainder is not counted.
    qint64 count() const;
    QByteArray read(qint64 record);
    // Calls visit(recordNumber, bytes) for each record in file order;
    // visit returns false to stop early.
    void readInOrder(const std::function<bool(qint64, const QByteArray &)> &visit);
    void update(qint64 record, const QByteArray &bytes);
    // Writes after the last whole record (over any incomplete remainder) and
    // returns the new record's number. When the write fails (a full disk)
    // the file is given back its former length and bytes, and is closed.
    qint64 append(const QByteArray &bytes);
    // Flushes, syncs to the disk what was written, closes and releases the
    // write lock; a failed flush or sync is a failure of the command.
    void close();

    // Bulk writing (an import), as one step that is kept or given back
    // whole. mark() notes the file as it is; appendRecords() writes whole
    // records after the last one, flushed but not synced; sync() then
    // syncs everything once, keeping the file open and locked. rollBack()
    // gives the file back its marked length and last bytes (records
    // updated meanwhile are the caller's to write back first), then closes.
    struct Mark {
        qint64 size = 0;
        qint64 end = 0;
        QByteArray remainder;
    };
    Mark mark();
    qint64 appendRecords(const QByteArray &records);
    void sync();
    void rollBack(const Mark &mark);

    // Full path of an archive file in the program folder.
    static QString pathFor(const QString &fileName);

private:
    void write(qint64 record, const QByteArray &bytes);
    void restore(qint64 size, qint64 end, const QByteArray &remainder);

    void requireLock() const;

    QFile m_file;
    int m_recordSize;
    std::unique_ptr<ArchiveLock> m_lock;
    bool m_written = false;
};
