/*
 * Checks the lock that guards writes to the customer archive, within one process, across threads
 * and across processes. ArchiveLock is built on a path and a wait in milliseconds, and it reports
 * whether it is held, busy, failed or released. ArchiveFile must hold that lock before append
 * succeeds, and close gives the lock back. The cross-process cases run a helper program through
 * startHelper, which waits for the helper's first output line before the test goes on. Each test
 * creates a TestFolder before it touches the archive.
 */
#include "customers/ArchiveFile.h"
#include "customers/ArchiveLock.h"
#include "customers/CustomerRecord.h"

#include "TestFolder.h"

#include <QProcess>
#include <QtTest>
#include <map>
#include <memory>
#include <thread>
#include <cstdio>

namespace {

// Starts the helper (another copy of the program) and waits for its first
// line, which says it is ready or holds the lock.
bool startHelper(QProcess &process, const QStringList &arguments, const QByteArray &firstLine)
{
    // The helper's path comes from the ARCHIVE_HELPER macro. Its arguments are the folder, a mode
    // and that mode's values.
    process.start(QStringLiteral(ARCHIVE_HELPER), arguments);
    if (!process.waitForStarted())
        return false;
    // Loops because data can arrive before a whole line is ready. Each wait allows up to 60 s for
    // more output, so a silent helper makes the start fail instead of hanging.
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(60000))
            return false;
    }
    // Only the first line is consumed. Later lines stay buffered for the test to read, as
    // twoCopiesAppendAtOnce does with standard output.
    return process.readLine().trimmed() == firstLine;
}

} // namespace

class ArchiveLockTest : public QObject {
    Q_OBJECT
private slots:
    void secondHolderIsBusyUntilReleased();
    void unopenableArchiveFails();
    void writingNeedsTheLock();
    void twoCopiesAppendAtOnce();
    void lockOfAnotherProcessAndItsEnd();
    void waiterFollowsAReplacedArchive();
};

void ArchiveLockTest::secondHolderIsBusyUntilReleased()
{
    TestFolder folder;
    const QString path = ArchiveFile::pathFor(CustomerRecord::FileName);
    // A wait of 0 tries once. Taking the lock creates the archive, still empty, which the next two
    // checks rely on.
    ArchiveLock first(path, 0);
    QVERIFY(first.held());
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
    {
        // A second lock object in the same process, given 50 ms to wait, gives up and reports
        // busy. So the lock also excludes holders within one process.
        ArchiveLock second(path, 50);
        QVERIFY(second.busy());
        QVERIFY(!second.held());
    }
    // After release the state is Released, and a fresh lock with no wait succeeds at once.
    first.release();
    QCOMPARE(first.state(), ArchiveLock::State::Released);
    ArchiveLock third(path, 0);
    QVERIFY(third.held());
}

void ArchiveLockTest::unopenableArchiveFails()
{
    TestFolder folder;
    // A directory with the archive's name makes the file impossible to open. The lock must end in
    // Failed with a message, and lockForWriting must throw ArchiveError rather than ArchiveBusy.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Contatti.qrv")));
    ArchiveLock lock(ArchiveFile::pathFor(CustomerRecord::FileName), 0);
    QCOMPARE(lock.state(), ArchiveLock::State::Failed);
    QVERIFY(!lock.errorString().isEmpty());

    ArchiveFile file(CustomerRecord::FileName, CustomerRecord::Size);
    QVERIFY_THROWS_EXCEPTION(ArchiveError, file.lockForWriting(0));
}

void ArchiveLockTest::writingNeedsTheLock()
{
    TestFolder folder;
    const QByteArray record(CustomerRecord::Size, '\0');
    {
        ArchiveFile file(CustomerRecord::FileName, CustomerRecord::Size);
        file.openOrCreate();
        // Appending while the file is open but not locked throws, and the archive stays at 0
        // bytes.
        QVERIFY_THROWS_EXCEPTION(ArchiveError, file.append(record));
        file.close();
    }
    QCOMPARE(folder.read(QStringLiteral("Contatti.qrv")).size(), 0);

    ArchiveLock other(ArchiveFile::pathFor(CustomerRecord::FileName), 0);
    {
        ArchiveFile file(CustomerRecord::FileName, CustomerRecord::Size);
        // While another lock holds the archive, lockForWriting waits 30 ms and then throws
        // ArchiveBusy.
        QVERIFY_THROWS_EXCEPTION(ArchiveBusy, file.lockForWriting(30));
    }
    other.release();
    ArchiveFile file(CustomerRecord::FileName, CustomerRecord::Size);
    file.lockForWriting(0);
    file.openOrCreate();
    // The first record lands at position 0. Closing also gives the lock back, as lockedForWriting
    // shows.
    QCOMPARE(file.append(record), 0);
    file.close();
    QVERIFY(!file.lockedForWriting());
    QCOMPARE(folder.read(QStringLiteral("Contatti.qrv")).size(), CustomerRecord::Size);
}

// Two processes save 1000 new cards each into one archive at the same time:
// every acknowledged card lands whole, exactly once, at the position its
// process was told, and nothing else is in the file.
void ArchiveLockTest::twoCopiesAppendAtOnce()
{
    TestFolder folder;
    const int perCopy = 1000;
    QProcess copies[2];
    const QString tags[2] = {QStringLiteral("Alfa"), QStringLiteral("Beta")};
    for (int i = 0; i < 2; ++i) {
        QVERIFY(startHelper(copies[i],
                            {folder.path(), QStringLiteral("append"), QString::number(perCopy), tags[i]},
                            "ready"));
    }
    // Both helpers are told to go only after both have reported ready, so their appends overlap
    // instead of running one after the other.
    for (QProcess &copy : copies) {
        copy.write("go\n");
        QVERIFY(copy.waitForBytesWritten());
    }
    for (QProcess &copy : copies) {
        // Allows up to five minutes per helper. A crash or a nonzero exit shows the helper's
        // standard error as the failure text.
        QVERIFY(copy.waitForFinished(300000));
        const QByteArray report = copy.readAllStandardError().trimmed();
        QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0, report.constData());
        qInfo("%s", report.constData());
    }

    const QByteArray file = folder.read(QStringLiteral("Contatti.qrv"));
    // 2 copies × 1000 cards × Size bytes. Any lost, doubled or partial record changes the length.
    QCOMPARE(file.size(), 2 * perCopy * CustomerRecord::Size);
    const RecordLayout &layout = CustomerRecord::layout();
    QStringList empty;
    for (int i = 0; i < CustomerRecord::FieldCount; ++i)
        empty.append(QString());
    std::map<QString, int> seen; // card name -> position
    const int nameOffset = layout.offset(CustomerRecord::Cliente);
    int switches = 0;
    for (int n = 0; n < 2 * perCopy; ++n) {
        const QByteArray record = file.mid(n * CustomerRecord::Size, CustomerRecord::Size);
        QStringList values = empty;
        values[CustomerRecord::Cliente] = layout.decodeField(record, CustomerRecord::Cliente);
        // Re-encoding a card that holds only the decoded name must give back the stored bytes, so
        // every other byte of the record is exactly as it was saved.
        QCOMPARE(record, layout.encode(values)); // whole: every byte as the card was saved
        // Positions are one-based: record n is position n + 1. A name seen twice fails here.
        QVERIFY2(seen.emplace(values[CustomerRecord::Cliente], n + 1).second, qPrintable(values[CustomerRecord::Cliente]));
        // Compares this name's first letter with the byte one past the name field's offset in the
        // previous record. Alfa and Beta differ in their first letter, so each change between A
        // and B counts as one turn.
        if (n > 0 && values[CustomerRecord::Cliente].at(0) != file.at((n - 1) * CustomerRecord::Size + nameOffset + 1))
            ++switches;
    }
    for (int i = 0; i < 2; ++i) {
        // Each helper prints one line per acknowledged card, as a number and a position. The
        // card's name is the helper's tag, a space and that number. It must occur once, at exactly
        // the reported position.
        const QList<QByteArray> lines = copies[i].readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(lines.size(), perCopy);
        for (const QByteArray &line : lines) {
            const QList<QByteArray> parts = line.split(' ');
            QCOMPARE(parts.size(), 2);
            const QString name = tags[i] + QLatin1Char(' ') + QString::fromLatin1(parts[0]);
            QCOMPARE(seen.count(name), size_t(1));
            QCOMPARE(seen[name], parts[1].toInt());
        }
    }
    qInfo("the two copies took turns %d times", switches);
}

// A lock held by another process stops this one's writes for the whole
// wait; the system drops it when that process is killed.
void ArchiveLockTest::lockOfAnotherProcessAndItsEnd()
{
    TestFolder folder;
    QProcess other;
    QVERIFY(startHelper(other, {folder.path(), QStringLiteral("hold"), CustomerRecord::FileName}, "held"));
    {
        ArchiveFile file(CustomerRecord::FileName, CustomerRecord::Size);
        QVERIFY_THROWS_EXCEPTION(ArchiveBusy, file.lockForWriting(100));
    }
    // Killing the helper ends it without a release. A lock taken right after, with no wait, must
    // still succeed.
    other.kill();
    QVERIFY(other.waitForFinished());
    ArchiveLock lock(ArchiveFile::pathFor(CustomerRecord::FileName), 0);
    QVERIFY(lock.held());
}

// A restore puts a new file in the archive's place while a writer waits on
// the old one: the writer must end up holding the new file, not the one
// taken away.
void ArchiveLockTest::waiterFollowsAReplacedArchive()
{
    TestFolder folder;
    const QString path = ArchiveFile::pathFor(CustomerRecord::FileName);
    // Held through a unique_ptr so the thread can drop it after the rename.
    auto first = std::make_unique<ArchiveLock>(path, 0);
    QVERIFY(first->held());
    const QString replacement = path + QStringLiteral(".new");
    QVERIFY(QFile(replacement).open(QIODevice::WriteOnly));

    std::thread restore([&] {
        // The delay lets the main thread enter its 60 s wait on the old file before the
        // replacement is moved over the path. The old lock is dropped only after the rename.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData());
        first.reset();
    });
    ArchiveLock waiter(path, 60000);
    restore.join();
    QVERIFY(waiter.held());
    // A second lock on the path reports busy. This shows the waiter's lock is on the file now at
    // the path, not on the one moved away.
    ArchiveLock another(path, 0);
    QVERIFY(another.busy());
}

QTEST_MAIN(ArchiveLockTest)
#include "tst_archivelock.moc"
