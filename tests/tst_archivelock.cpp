#include "customers/ArchiveFile.h"
#include "customers/ArchiveLock.h"
#include "customers/CustomerRecord.h"

#include "TestFolder.h"

#include <QtTest>

class ArchiveLockTest : public QObject {
    Q_OBJECT
private slots:
    void secondHolderIsBusyUntilReleased();
    void unopenableArchiveFails();
    void writingNeedsTheLock();
};

void ArchiveLockTest::secondHolderIsBusyUntilReleased()
{
    TestFolder folder;
    const QString path = ArchiveFile::pathFor(CustomerRecord::FileName);
    ArchiveLock first(path, 0);
    QVERIFY(first.held());
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
    {
        ArchiveLock second(path, 50);
        QVERIFY(second.busy());
        QVERIFY(!second.held());
    }
    first.release();
    QCOMPARE(first.state(), ArchiveLock::State::Released);
    ArchiveLock third(path, 0);
    QVERIFY(third.held());
}

void ArchiveLockTest::unopenableArchiveFails()
{
    TestFolder folder;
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
        QVERIFY_THROWS_EXCEPTION(ArchiveError, file.append(record));
        file.close();
    }
    QCOMPARE(folder.read(QStringLiteral("Contatti.qrv")).size(), 0);

    ArchiveLock other(ArchiveFile::pathFor(CustomerRecord::FileName), 0);
    {
        ArchiveFile file(CustomerRecord::FileName, CustomerRecord::Size);
        QVERIFY_THROWS_EXCEPTION(ArchiveBusy, file.lockForWriting(30));
    }
    other.release();
    ArchiveFile file(CustomerRecord::FileName, CustomerRecord::Size);
    file.lockForWriting(0);
    file.openOrCreate();
    QCOMPARE(file.append(record), 0);
    file.close();
    QVERIFY(!file.lockedForWriting());
    QCOMPARE(folder.read(QStringLiteral("Contatti.qrv")).size(), CustomerRecord::Size);
}

QTEST_MAIN(ArchiveLockTest)
#include "tst_archivelock.moc"
