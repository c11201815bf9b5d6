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
    // cause: the system's error number behind the failure (0: none); path:
    // the file it concerns.
    explicit ArchiveError(const QString &what, int cause = 0, const QString &path = QString());

    int cause() const { return m_cause; }
    QString path() const { return m_path; }
    // The disk (or the user's quota on it) is full.
    bool diskFull() const;
    // The file to be written is a symbolic link: nothing was written.
    bool throughLink() const;

private:
    int m_cause;
    QString m_path;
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
// Reading opens the file read-only (it works on a read-only medium); only a
// file locked for writing is opened for writing. Writing takes the
// archive's write lock first (lockForWriting, see ArchiveLock): update and
// append refuse to run without it, so that no two copies of the program
// ever write one archive at once. close() syncs what was written to the
// disk before it releases the lock. Nothing is written through a symbolic
// link.
//
// An update is all or nothing, also across a crash or a power cut: the
// record it replaces first goes to a rollback journal beside the archive
// ("Contatti.qrv-journal"), synced with its folder, then the record is
// written and synced, then the journal is removed. Whoever next takes the
// lock and finds a journal puts the old record back before anything else.
// An append needs no journal: a record counts only once it is whole.
class ArchiveFile {
public:
    ArchiveFile(const QString &fileName, int recordSize);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile &) = delete;
    ArchiveFile &operator=(const ArchiveFile &) = delete;

    // Opens the file, creating it empty when it does not exist: for reading
    // and writing when locked for writing, otherwise for reading only. An
    // existing file that cannot be opened that way is never replaced.
    void openOrCreate();

    // Takes the archive's write lock, waiting up to waitMs milliseconds
    // (negative: ArchiveLock::defaultWaitMs()) while another copy holds it;
    // throws ArchiveBusy when it stays held, ArchiveError when it cannot be
    // taken. Call it before reading what the write depends on (the count of
    // an append, the record an update replaces). Held until close() or the
    // destructor. An update left unfinished by a crash is rolled back here.
    void lockForWriting(int waitMs = -1);
    bool lockedForWriting() const;

    // Whole records only; an incomplete remainder is not counted.
    qint64 count() const;
    QByteArray read(qint64 record);
    // Calls visit(recordNumber, bytes) for each record in file order;
    // visit returns false to stop early.
    void readInOrder(const std::function<bool(qint64, const QByteArray &)> &visit);
    // One update per opening, and nothing else written with it.
    void update(qint64 record, const QByteArray &bytes);
    // Writes after the last whole record (over any incomplete remainder) and
    // returns the new record's number; several appends may follow each
    // other. When a write fails (a full disk) the file is given back its
    // former length and bytes.
    qint64 append(const QByteArray &bytes);
    // Syncs to the disk what was written, closes and releases the write
    // lock; a failed sync is a failure of the command, and what was written
    // is then taken back (the former length after an append, the former
    // record after an update).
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
    // An update done whole at once (journal, record, sync, journal
    // dropped), any number of times in one opening; not with update().
    void replaceRecord(qint64 record, const QByteArray &bytes);
    void sync();
    void rollBack(const Mark &mark);

    // Full path of an archive file in the program folder.
    static QString pathFor(const QString &fileName);
    // The rollback journal of the archive at `path`.
    static QString journalPathFor(const QString &path);
    // Puts back the record of an update that a crash left unfinished, and
    // removes its journal; nothing when there is no journal. Only while
    // holding the archive's lock (ArchiveLock); throws ArchiveError.
    static void rollBackUnfinishedUpdate(const QString &path, int recordSize);

private:
    void writeAt(qint64 offset, const QByteArray &bytes);
    void undoWrites();

    void requireLock() const;

    QString m_path;
    QFile m_file;
    int m_recordSize;
    std::unique_ptr<ArchiveLock> m_lock;
    bool m_written = false;
    // What close() gives back when the sync fails.
    struct Undo {
        qint64 size = -1;      // the file's length before an append
        QByteArray remainder;  // the incomplete record an append wrote over
        qint64 record = -1;    // the record an update replaced
        QByteArray old;        // its former bytes, also in the journal
    } m_undo;
};
