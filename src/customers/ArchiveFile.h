#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <stdexcept>

// Any failure to open, position in, read, write or close an archive.
class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const QString &what);
};

// A file of fixed-size records in the program folder, with no header:
// record n (from 0) begins at byte n * recordSize. The file is opened by a
// command and closed again before the command ends (the destructor closes
// on every path). Every operation throws ArchiveError on failure.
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
    // Flushes, syncs what was written to the disk and closes; a failure of
    // either is a failure of the command.
    void close();

    // Full path of an archive file in the program folder.
    static QString pathFor(const QString &fileName);

private:
    void write(qint64 record, const QByteArray &bytes);
    void restore(qint64 size, qint64 end, const QByteArray &remainder);

    QFile m_file;
    int m_recordSize;
    bool m_written = false;
};
