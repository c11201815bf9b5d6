// A copy of the program killed (kill -9, the same to the archive as a power
// cut before the disk's cache is lost) while it saves: at each step of a
// Save, and at random moments of a long run of Saves. Afterwards, once the
// archive has been opened under its lock, every acknowledged card is whole
// and no record mixes two versions.

#include "customers/ArchiveFile.h"
#include "customers/CustomerRecord.h"
#include "app/ProgramFolder.h"
#include "backup/Backups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class CrashTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void killAtEachStepOfASave_data();
    void killAtEachStepOfASave();
    void journalOfAReplacedArchiveIsDropped();
    void copyAfterACrashHoldsNoTornCard();
    void randomKills();

private:
    QString archivePath() const { return QDir(m_folder).filePath(CustomerRecord::FileName); }
    // Opens the archive under its lock, as the next Save of any copy does,
    // and gives back the version of each record (-1 for a record that
    // mixes versions or holds none).
    QList<qint64> versionsAfterCrash();
    QProcessEnvironment helperEnvironment(const QString &killAt) const;

    QTemporaryDir m_disk;
    bool m_mounted = false;
    QString m_folder;
};

namespace {

// The card archive_helper writes for a version: every text field filled
// with "v<version> " to its capacity.
QString versionField(qint64 version, int capacity)
{
    const QString word = QStringLiteral("v%1 ").arg(version);
    return word.repeated(capacity / word.size() + 1).left(capacity);
}

QByteArray versionRecord(qint64 version)
{
    const RecordLayout &layout = CustomerRecord::layout();
    QStringList values;
    for (int i = 0; i < CustomerRecord::FieldCount; ++i)
        values.append(i == CustomerRecord::Ricontatta ? QStringLiteral("No") : versionField(version, layout.capacity(i)));
    return layout.encode(values);
}

// The one version every text field of the record carries, or -1.
qint64 versionOf(const QByteArray &record)
{
    const RecordLayout &layout = CustomerRecord::layout();
    const QStringList values = layout.decode(record);
    const QString first = values.at(0);
    bool ok = false;
    const qint64 version = first.mid(1, first.indexOf(QLatin1Char(' ')) - 1).toLongLong(&ok);
    if (!first.startsWith(QLatin1Char('v')) || !ok)
        return -1;
    for (int i = 0; i < CustomerRecord::FieldCount; ++i) {
        if (i != CustomerRecord::Ricontatta
            && values.at(i) != versionField(version, layout.capacity(i)).trimmed())
            return -1;
    }
    return version;
}

} // namespace

void CrashTest::initTestCase()
{
    QVERIFY(m_disk.isValid());
    // A small disk of its own, as a shop's USB stick; needs root (tests run
    // as root), and fails rather than pass unseen without it.
    if (::mount("tmpfs", QFile::encodeName(m_disk.path()).constData(), "tmpfs", 0, "size=4m") != 0) {
        QFAIL(qPrintable(QStringLiteral("a tmpfs cannot be mounted on %1 (%2); this test needs root")
                             .arg(m_disk.path(), QString::fromLocal8Bit(std::strerror(errno)))));
    }
    m_mounted = true;
}

void CrashTest::cleanupTestCase()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_disk.path()).constData(), MNT_DETACH);
}

void CrashTest::init()
{
    QVERIFY(m_mounted);
    m_folder = QDir(m_disk.path()).filePath(QStringLiteral("programma"));
    QDir(m_folder).removeRecursively();
    QVERIFY(QDir().mkpath(m_folder));
    ProgramFolder::set(m_folder);
}

QProcessEnvironment CrashTest::helperEnvironment(const QString &killAt) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAULTS_LIBRARY));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    if (!killAt.isEmpty())
        environment.insert(QStringLiteral("QUORVIA_KILL_AT"), killAt);
    return environment;
}

QList<qint64> CrashTest::versionsAfterCrash()
{
    QList<qint64> versions;
    ArchiveFile archive(CustomerRecord::FileName, CustomerRecord::Size);
    archive.lockForWriting();
    archive.openOrCreate();
    archive.readInOrder([&versions](qint64, const QByteArray &record) {
        versions.append(versionOf(record));
        return true;
    });
    archive.close();
    return versions;
}

void CrashTest::killAtEachStepOfASave_data()
{
    QTest::addColumn<qint64>("position");  // 0: a new card
    QTest::addColumn<QString>("killAt");   // "{folder}": the program folder's name
    QTest::addColumn<QList<qint64>>("after");
    const QList<qint64> before{1, 2, 3};
    const QList<qint64> changed{1, 100, 3};
    // A change of card 2, from version 2 to version 100.
    QTest::newRow("journal half written") << qint64(2) << "write:Contatti.qrv-journal:1:1000" << before;
    QTest::newRow("journal written, not synced") << qint64(2) << "fsync:Contatti.qrv-journal:1" << before;
    QTest::newRow("journal synced, folder not") << qint64(2) << "fsync:{folder}:1" << before;
    QTest::newRow("record half written") << qint64(2) << "write:Contatti.qrv:1:2000" << before;
    QTest::newRow("record at a page border") << qint64(2) << "write:Contatti.qrv:1:614" << before;
    QTest::newRow("record written, not synced") << qint64(2) << "fsync:Contatti.qrv:1" << before;
    QTest::newRow("record synced, journal still there") << qint64(2) << "unlink:Contatti.qrv-journal:1" << before;
    QTest::newRow("journal removed, folder not synced") << qint64(2) << "fsync:{folder}:2" << changed;
    QTest::newRow("no kill") << qint64(2) << "" << changed;
    // A new card counts only once it is whole.
    QTest::newRow("new card half written") << qint64(0) << "write:Contatti.qrv:1:2000" << before;
    QTest::newRow("new card written, not synced") << qint64(0) << "fsync:Contatti.qrv:1" << QList<qint64>{1, 2, 3, 100};
}

void CrashTest::killAtEachStepOfASave()
{
    QFETCH(qint64, position);
    QFETCH(QString, killAt);
    QFETCH(QList<qint64>, after);
    killAt.replace(QStringLiteral("{folder}"), QFileInfo(m_folder).fileName());
    {
        QFile archive(archivePath());
        QVERIFY(archive.open(QIODevice::WriteOnly));
        for (qint64 version : {1, 2, 3})
            archive.write(versionRecord(version));
    }

    QProcess helper;
    helper.setProcessEnvironment(helperEnvironment(killAt));
    helper.start(QStringLiteral(ARCHIVE_HELPER),
                 {m_folder, QStringLiteral("save"), QString::number(position), QStringLiteral("100")});
    QVERIFY(helper.waitForFinished(30000));
    const QByteArray said = helper.readAllStandardOutput();
    if (killAt.isEmpty()) {
        QCOMPARE(helper.exitCode(), 0);
        QCOMPARE(said.trimmed(), QByteArray("ack 2 100"));
    } else {
        // Killed before it could say the card was saved.
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        QVERIFY2(!said.contains("ack"), said.constData());
    }

    QCOMPARE(versionsAfterCrash(), after);
    QVERIFY(!QFileInfo::exists(ArchiveFile::journalPathFor(archivePath())));
}

// A change killed with its journal still there, then the archive replaced
// by another file (a restore): the journal belongs to the old file and puts
// nothing into the new one.
void CrashTest::journalOfAReplacedArchiveIsDropped()
{
    {
        QFile archive(archivePath());
        QVERIFY(archive.open(QIODevice::WriteOnly));
        for (qint64 version : {1, 2, 3})
            archive.write(versionRecord(version));
    }
    QProcess helper;
    helper.setProcessEnvironment(helperEnvironment(QStringLiteral("unlink:Contatti.qrv-journal:1")));
    helper.start(QStringLiteral(ARCHIVE_HELPER), {m_folder, QStringLiteral("save"), QStringLiteral("2"),
                                                 QStringLiteral("100")});
    QVERIFY(helper.waitForFinished(30000));
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo::exists(ArchiveFile::journalPathFor(archivePath())));

    QFile restored(archivePath() + QStringLiteral(".ripristino"));
    QVERIFY(restored.open(QIODevice::WriteOnly));
    for (qint64 version : {7, 8, 9, 10})
        restored.write(versionRecord(version));
    restored.close();
    QVERIFY(QFile::remove(archivePath()) && restored.rename(archivePath()));

    QCOMPARE(versionsAfterCrash(), (QList<qint64>{7, 8, 9, 10}));
    QVERIFY(!QFileInfo::exists(ArchiveFile::journalPathFor(archivePath())));
}

// A change killed halfway through its record, then a safety copy made
// before any Save: the copy puts the old card back first, so it holds no
// card half old and half new.
void CrashTest::copyAfterACrashHoldsNoTornCard()
{
    {
        QFile archive(archivePath());
        QVERIFY(archive.open(QIODevice::WriteOnly));
        for (qint64 version : {1, 2, 3})
            archive.write(versionRecord(version));
    }
    QProcess helper;
    helper.setProcessEnvironment(helperEnvironment(QStringLiteral("write:Contatti.qrv:1:2000")));
    helper.start(QStringLiteral(ARCHIVE_HELPER), {m_folder, QStringLiteral("save"), QStringLiteral("2"),
                                                 QStringLiteral("100")});
    QVERIFY(helper.waitForFinished(30000));
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo::exists(ArchiveFile::journalPathFor(archivePath())));

    const Backups::Result made = Backups::createNow();
    QVERIFY2(made, qPrintable(made.reason));
    QFile copied(QDir(made.path).filePath(CustomerRecord::FileName));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QList<qint64> versions;
    for (QByteArray record = copied.read(CustomerRecord::Size); !record.isEmpty();
         record = copied.read(CustomerRecord::Size))
        versions.append(versionOf(record));
    QCOMPARE(versions, (QList<qint64>{1, 2, 3}));
    QVERIFY(!QFileInfo::exists(ArchiveFile::journalPathFor(archivePath())));
}

// A copy saving flat out (new cards, then changes to random cards) killed
// at random moments. After each kill the next opener finds every card it
// was told was saved, whole, in the version it was told of, or in the
// version of the one Save that was under way.
void CrashTest::randomKills()
{
    constexpr int kKills = 200;
    constexpr qint64 kMostCards = 150;
    QMap<qint64, qint64> acknowledged; // position -> version
    qint64 nextVersion = 1;
    int journalsFound = 0;
    int interrupted = 0;
    QElapsedTimer clock;
    clock.start();
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess helper;
        helper.setProcessEnvironment(helperEnvironment(QString()));
        helper.start(QStringLiteral(ARCHIVE_HELPER), {m_folder, QStringLiteral("churn"), QString::number(nextVersion),
                                                     QString::number(kMostCards)});
        QVERIFY(helper.waitForStarted(30000));
        QVERIFY(helper.waitForReadyRead(30000));
        QThread::usleep(ulong(QRandomGenerator::global()->bounded(20000)));
        helper.kill();
        QVERIFY(helper.waitForFinished(30000));

        // What it was told: the Saves acknowledged, and the one under way.
        qint64 tryPosition = -1;
        qint64 tryVersion = -1;
        const QList<QByteArray> lines = helper.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() != 3)
                continue;
            const qint64 position = words.at(1).toLongLong();
            const qint64 version = words.at(2).toLongLong();
            nextVersion = qMax(nextVersion, version + 1);
            if (words.at(0) == "try") {
                tryPosition = position;
                tryVersion = version;
            } else if (words.at(0) == "ack") {
                acknowledged.insert(position, version);
                tryPosition = -1;
            }
        }
        if (tryPosition >= 0)
            ++interrupted;
        if (QFileInfo::exists(ArchiveFile::journalPathFor(archivePath())))
            ++journalsFound;

        const QList<qint64> versions = versionsAfterCrash();
        for (auto it = acknowledged.cbegin(); it != acknowledged.cend(); ++it)
            QVERIFY2(it.key() <= versions.size(), qPrintable(QStringLiteral("card %1 lost").arg(it.key())));
        for (qint64 position = 1; position <= versions.size(); ++position) {
            const qint64 found = versions.at(position - 1);
            const bool underWay = found == tryVersion && (tryPosition == position || tryPosition == 0);
            QVERIFY2(found >= 0, qPrintable(QStringLiteral("card %1 mixes two versions (kill %2)").arg(position).arg(kill)));
            QVERIFY2(found == acknowledged.value(position, -1) || underWay,
                     qPrintable(QStringLiteral("card %1 holds version %2, acknowledged %3 (kill %4)")
                                    .arg(position).arg(found).arg(acknowledged.value(position, -1)).arg(kill)));
            // A Save under way that reached the disk is now the stored card.
            acknowledged.insert(position, found);
        }
    }
    qInfo("%d kills in %lld ms: %d during a Save, %d left a journal to roll back; %lld cards, last version %lld",
          kKills, static_cast<long long>(clock.elapsed()), interrupted, journalsFound,
          static_cast<long long>(acknowledged.size()), static_cast<long long>(nextVersion - 1));
}

QTEST_GUILESS_MAIN(CrashTest)
#include "tst_crashes.moc"
