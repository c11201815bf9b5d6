// The copies of safety without any window: names, rotation, the daily copy,
// listing, restore and copying elsewhere, on real folders and on small
// tmpfs disks.
#include "app/PasswordFile.h"
#include "app/ProgramFolder.h"
#include "backup/ArchiveSwap.h"
#include "backup/Backups.h"
#include "backup/Checksums.h"
#include "backup/CopyName.h"
#include "backup/Rotation.h"
#include "customers/ArchiveFile.h"
#include "customers/ArchiveLock.h"
#include "customers/CardStore.h"
#include "customers/CustomerRecord.h"
#include "register/RegisterRecord.h"

#include "TestFolder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

const QString Customers = CustomerRecord::FileName;
const QString Register = RegisterRecord::FileName;
const QString Password = PasswordFile::FileName;

// `records` distinct records of an archive, then `extra` bytes of an
// incomplete one.
QByteArray archive(int recordSize, int records, int extra = 0, char seed = 'a')
{
    QByteArray bytes;
    for (int n = 0; n < records; ++n)
        bytes += QByteArray(recordSize, char(seed + n % 20));
    return bytes + QByteArray(extra, 'z');
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The checksum file of a handmade copy, as the program writes it.
void seal(const QString &copy)
{
    QMap<QString, QByteArray> digests;
    for (const QString &file : Backups::fileNames()) {
        Checksums::Sum sum;
        QCOMPARE(Checksums::sumOf(QDir(copy).filePath(file), sum), Checksums::Read::Done);
        if (sum.present)
            digests.insert(file, sum.digest);
    }
    writeFile(QDir(copy).filePath(Checksums::FileName), Checksums::text(digests));
}

// Sets the last change of a folder a week back, as a leftover of old.
void makeOld(const QString &path)
{
    const timeval week[2] = {{time(nullptr) - 7 * 86400, 0}, {time(nullptr) - 7 * 86400, 0}};
    QCOMPARE(::utimes(QFile::encodeName(path).constData(), week), 0);
}

// A tmpfs of the given options mounted on a fresh folder for the life of the
// object. Root may mount one; a test that needs it fails when it cannot.
class SmallDisk {
public:
    explicit SmallDisk(const QString &options)
    {
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              options, QStringLiteral("tmpfs"), m_dir.path()});
        if (!mount.waitForFinished(20000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            m_error = QStringLiteral("cannot mount a tmpfs (%1): %2")
                          .arg(options, QString::fromLocal8Bit(mount.readAllStandardError()).trimmed()
                                            + mount.errorString());
    }
    ~SmallDisk()
    {
        if (m_error.isEmpty())
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    bool mounted() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_error;
};

#define MOUNT(disk, options)                                                                                      \
    SmallDisk disk(QStringLiteral(options));                                                                      \
    QVERIFY2(disk.mounted(), qPrintable(disk.error()))

const QString NoSpaceReason = QStringLiteral("sul disco non c'\u00E8 abbastanza spazio libero");

} // namespace

class BackupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void names_data();
    void names();
    void rotation_data();
    void rotation();

    void firstStartOfADayMakesAVerifiedCopy();
    void rotationOnDisk();
    void createNowNamesItsCopy();
    void damagedArchiveCopiedAsIs();
    void backupThatIsAFile();
    void noSpaceForTheDailyCopy();
    void busyArchiveMakesNoCopy();
    void copiesDatedAfterToday();
    void rotationNeverFollowsLinks_data();
    void rotationNeverFollowsLinks();
    void specialFileMakesNoCopy();

    void restoreReplacesAndCounts();
    void failedRestoreLeavesArchives();
    void restoreOnAFullDisk();
    void restoreRefusedWhileLocked();
    void damagedCopyRefused_data();
    void damagedCopyRefused();
    void copyWithoutChecksums();
    void saveWaitsForTheRestore();
    void restoreKilledAtEachStep_data();
    void restoreKilledAtEachStep();
    void damagedJournal();
    void restoreAfterACutRestoreHoldsTheArchives();
    void archiveSavedIntoSinceIsNotPutBack();
    void journalThatCannotBeDropped();
    void cardsSavedIntoBothSidesKeptInACopy();
    void backupFolderThatCannotBeSynced();

    void copyToAnotherFolder();
    void copyToFolderThatCannotBeWritten_data();
    void copyToFolderThatCannotBeWritten();

private:
    void setNow(const QString &moment);
    QString restoreCutShort(int killAt, int damageAt = -1);
    void writeProgramFiles(int customers, int registerCards, char seed = 'a');
    QString copyPath(const QString &name) const;

    std::unique_ptr<TestFolder> m_folder;
    QDateTime m_now;
};

void BackupTest::initTestCase()
{
    // A restore keeps the replaced archives locked for one writer's wait.
    ArchiveLock::setDefaultWaitMs(50);
}

void BackupTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    setNow(QStringLiteral("2026-12-12T09:30:00"));
    Backups::setClock([this] { return m_now; });
}

void BackupTest::cleanup()
{
    Backups::setClock({});
    m_folder.reset();
}

void BackupTest::setNow(const QString &moment)
{
    m_now = QDateTime::fromString(moment, Qt::ISODate);
    QVERIFY(m_now.isValid());
}

void BackupTest::writeProgramFiles(int customers, int registerCards, char seed)
{
    m_folder->write(Customers, archive(CustomerRecord::Size, customers, 0, seed));
    m_folder->write(Register, archive(RegisterRecord::Size, registerCards, 0, seed));
    m_folder->write(Password, "[Accesso]\r\nValore=A154E125347FA8A09CE0B4486655\r\n");
}

// A copy of 30/11 (2 customers, 3 register cards), the archives changed
// since (5 and 4), and a restore of the copy by another process killed
// after step killAt; the copy's name.
QString BackupTest::restoreCutShort(int killAt, int damageAt)
{
    writeProgramFiles(2, 3, 'k');
    setNow(QStringLiteral("2026-11-30T09:00:00"));
    const Backups::Result made = Backups::createNow();
    setNow(QStringLiteral("2026-12-12T09:30:00"));
    writeProgramFiles(5, 4);
    QProcess other;
    other.start(QStringLiteral(BACKUP_HELPER), {m_folder->path(), QStringLiteral("restore"), made.name,
                                                QString::number(killAt), QString::number(damageAt)});
    other.waitForFinished(60000);
    return other.exitStatus() == QProcess::CrashExit ? made.name : QString();
}

QString BackupTest::copyPath(const QString &name) const
{
    return QDir(Backups::folder()).filePath(name);
}

void BackupTest::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("shown");
    QTest::newRow("day") << "2026-12-12" << "2026-12-12T00:00:00" << "12/12/2026";
    QTest::newRow("day and time") << "2026-12-12_18-05-09" << "2026-12-12T18:05:09" << "12/12/2026 ore 18:05:09";
    QTest::newRow("leap day") << "2024-02-29" << "2024-02-29T00:00:00" << "29/02/2024";
    QTest::newRow("no such day") << "2026-02-30" << "" << "2026-02-30";
    QTest::newRow("no such hour") << "2026-12-12_24-00-00" << "" << "2026-12-12_24-00-00";
    QTest::newRow("words after") << "2026-12-12 vecchia" << "" << "2026-12-12 vecchia";
    QTest::newRow("day first") << "12-12-2026" << "" << "12-12-2026";
    QTest::newRow("our working folder") << ".parziale-2026-12-12-x1" << "" << ".parziale-2026-12-12-x1";
    QTest::newRow("empty") << "" << "" << "";
}

void BackupTest::names()
{
    QFETCH(QString, name);
    QFETCH(QString, moment);
    QFETCH(QString, shown);
    QCOMPARE(CopyName::isCopy(name), !moment.isEmpty());
    QCOMPARE(CopyName::moment(name), moment.isEmpty() ? QDateTime() : QDateTime::fromString(moment, Qt::ISODate));
    QCOMPARE(CopyName::describe(name), shown);
    if (!moment.isEmpty()) {
        const QDateTime when = QDateTime::fromString(moment, Qt::ISODate);
        QCOMPARE(CopyName::hasTime(name) ? CopyName::forMoment(when) : CopyName::forDay(when.date()), name);
    }
}

// Each row: the folders present, and those the rotation deletes.
void BackupTest::rotation_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("keep");

    auto days = [](const QDate &last, int count) {
        QStringList names;
        for (int n = count - 1; n >= 0; --n)
            names.append(CopyName::forDay(last.addDays(-n)));
        return names;
    };

    QTest::newRow("nothing") << QStringList() << QStringList() << QDate() << QStringList();
    QTest::newRow("fourteen days, some twice, all kept")
        << days(QDate(2026, 12, 12), 14) + QStringList{"2026-12-01_10-00-00", "2026-12-12_17-30-00"}
        << QStringList() << QDate() << QStringList();
    // Twenty days in one month: the six oldest are the older ones, and of
    // them only the newest stays, the last copy of its day.
    QTest::newRow("one month")
        << days(QDate(2026, 12, 20), 20) + QStringList{"2026-12-06_08-00-00", "2026-12-06_19-00-00"}
        << QStringList{"2026-12-01", "2026-12-02", "2026-12-03", "2026-12-04", "2026-12-05", "2026-12-06",
                       "2026-12-06_08-00-00"} << QDate() << QStringList();
    // Fourteen recent days in December; older: one month each from
    // September 2025 back, two copies in some. Twelve months are kept.
    QStringList older;
    QStringList olderDeleted;
    for (int n = 0; n < 15; ++n) {
        const QDate month = QDate(2026, 11, 1).addMonths(-n);
        older.append(CopyName::forDay(month.addDays(3)));
        older.append(CopyName::forDay(month.addDays(9)));
        olderDeleted.append(CopyName::forDay(month.addDays(3)));
        if (n >= 12)
            olderDeleted.append(CopyName::forDay(month.addDays(9)));
    }
    olderDeleted.sort();
    QTest::newRow("twelve months") << days(QDate(2026, 12, 20), 14) + older << olderDeleted << QDate() << QStringList();
    // Days that have a copy count, not calendar days: a gap of months
    // between copies keeps the fourteen most recent copied days.
    QTest::newRow("gaps") << QStringList{"2025-01-05", "2025-03-01", "2025-03-20", "2026-06-01"}
                          << QStringList() << QDate() << QStringList();
    // Foreign names are never chosen, however old they look.
    QStringList foreign = days(QDate(2026, 12, 20), 16);
    foreign += QStringList{"2020-01-01 vecchia", "copie", ".parziale-2020-01-01-abc", "2020-13-01"};
    QTest::newRow("foreign names") << foreign << QStringList{"2026-12-05"} << QDate() << QStringList();

    // A wrong clock once: copies dated after today count as today's and are
    // kept, and they take no place from the days before.
    QTest::newRow("copies dated after today")
        << days(QDate(2026, 12, 12), 16) + QStringList{"2030-01-01", "2031-05-05_10-00-00"}
        << QStringList{"2026-11-27"} << QDate(2026, 12, 12) << QStringList();
    // The clock now behind every copy: the copy just made stays.
    QStringList ahead = days(QDate(2030, 1, 20), 20);
    QTest::newRow("clock behind every copy") << ahead + QStringList{"2026-12-12_09-30-00"} << QStringList()
                                             << QDate(2026, 12, 12) << QStringList{"2026-12-12_09-30-00"};
    // Every copy of today stays, however many.
    QStringList today = days(QDate(2026, 12, 11), 14);
    for (int n = 0; n < 5; ++n)
        today.append(QStringLiteral("2026-12-12_0%1-00-00").arg(n));
    QTest::newRow("many copies today") << today << QStringList{} << QDate(2026, 12, 12) << QStringList();
}

void BackupTest::rotation()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, deleted);
    QFETCH(QDate, today);
    QFETCH(QStringList, keep);
    QCOMPARE(Rotation::toDelete(names, today.isValid() ? today : QDate(2026, 12, 20), keep), deleted);
}

void BackupTest::firstStartOfADayMakesAVerifiedCopy()
{
    writeProgramFiles(3, 2);

    // The first start of a day, no copy yet.
    Backups::Result made = Backups::daily();
    QCOMPARE(made.status, Backups::Result::Status::Done);
    QCOMPARE(made.name, QStringLiteral("2026-12-12"));
    QCOMPARE(entries(Backups::folder()), QStringList{"2026-12-12"});
    QCOMPARE(entries(made.path), QStringList({Customers, Checksums::FileName, Register, Password}));
    for (const QString &file : {Customers, Register, Password})
        QCOMPARE(readFile(QDir(made.path).filePath(file)), m_folder->read(file));
    // The checksums kept with the copy, as b2sum -l 256 writes them.
    QByteArray checksums;
    for (const QString &file : {Customers, Register, Password})
        checksums += QCryptographicHash::hash(m_folder->read(file), QCryptographicHash::Blake2b_256).toHex() + "  "
                     + file.toUtf8() + '\n';
    QCOMPARE(readFile(QDir(made.path).filePath(Checksums::FileName)), checksums);

    // A second start the same day: no copy, even after a change.
    setNow(QStringLiteral("2026-12-12T18:00:00"));
    writeProgramFiles(4, 2);
    QCOMPARE(Backups::daily().status, Backups::Result::Status::NotNeeded);
    QCOMPARE(entries(Backups::folder()), QStringList{"2026-12-12"});

    // The next day: changed since the newest copy, so a copy.
    setNow(QStringLiteral("2026-12-13T08:00:00"));
    QCOMPARE(Backups::daily().status, Backups::Result::Status::Done);
    QCOMPARE(entries(Backups::folder()), QStringList({"2026-12-12", "2026-12-13"}));
    QCOMPARE(readFile(QDir(copyPath("2026-12-13")).filePath(Customers)), m_folder->read(Customers));

    // The day after: nothing changed, no copy.
    setNow(QStringLiteral("2026-12-14T08:00:00"));
    QCOMPARE(Backups::daily().status, Backups::Result::Status::NotNeeded);
    // A change in the password file alone is a change.
    m_folder->write(Password, "[Accesso]\r\nValore=00\r\n");
    QCOMPARE(Backups::daily().status, Backups::Result::Status::Done);
    QCOMPARE(entries(Backups::folder()), QStringList({"2026-12-12", "2026-12-13", "2026-12-14"}));
    QCOMPARE(readFile(QDir(copyPath("2026-12-14")).filePath(Password)), QByteArray("[Accesso]\r\nValore=00\r\n"));
}

void BackupTest::rotationOnDisk()
{
    writeProgramFiles(1, 1);
    // Handmade copies: fifteen days of December and three older months,
    // two copies in October; beside them folders that are not ours.
    QStringList made;
    for (int day = 1; day <= 15; ++day)
        made.append(CopyName::forDay(QDate(2026, 12, day)));
    made += QStringList{"2026-09-30", "2026-10-02", "2026-10-28_10-00-00", "2026-11-15"};
    for (const QString &name : made)
        writeFile(QDir(copyPath(name)).filePath(Customers), "x");
    writeFile(QDir(copyPath("Vecchie copie")).filePath(Customers), "x");
    writeFile(QDir(copyPath("2019-01-01 prima di cambiare")).filePath(Customers), "x");
    // A file named like a copy is not a copy.
    writeFile(copyPath("2018-05-05"), "x");

    // A copy that fails deletes nothing.
    QVERIFY(QFile::remove(m_folder->file(Password)));
    QVERIFY(QDir(m_folder->path()).mkdir(Password));
    setNow(QStringLiteral("2026-12-16T10:00:00"));
    const QStringList before = entries(Backups::folder());
    const Backups::Result failedCopy = Backups::createNow();
    QCOMPARE(failedCopy.status, Backups::Result::Status::Failed);
    QCOMPARE(failedCopy.reason, QStringLiteral("il file unins000.dll non \u00E8 un file ordinario"));
    QCOMPARE(entries(Backups::folder()), before);

    // A verified one: the fourteen days up to the 16th stay whole (the 3rd
    // to the 16th); of the older ones the newest of each month.
    QVERIFY(QDir(m_folder->file(Password)).removeRecursively());
    writeProgramFiles(1, 1);
    const Backups::Result made16 = Backups::createNow();
    QVERIFY2(made16, qPrintable(made16.reason));
    QStringList kept{"2018-05-05", "2019-01-01 prima di cambiare", "2026-09-30", "2026-10-28_10-00-00",
                     "2026-11-15", "2026-12-02", "Vecchie copie"};
    for (int day = 3; day <= 16; ++day)
        kept.append(CopyName::forDay(QDate(2026, 12, day)));
    kept.sort();
    QCOMPARE(entries(Backups::folder()), kept);
}

void BackupTest::createNowNamesItsCopy()
{
    writeProgramFiles(1, 0);
    const Backups::Result first = Backups::createNow();
    QCOMPARE(first.name, QStringLiteral("2026-12-12"));
    setNow(QStringLiteral("2026-12-12T10:15:30"));
    QCOMPARE(Backups::createNow().name, QStringLiteral("2026-12-12_10-15-30"));
    // Within the same second: the next free second.
    QCOMPARE(Backups::createNow().name, QStringLiteral("2026-12-12_10-15-31"));
    // Nothing changed, yet a copy asked for is made.
    setNow(QStringLiteral("2026-12-13T07:00:00"));
    QCOMPARE(Backups::createNow().name, QStringLiteral("2026-12-13"));

    const QList<Backups::Copy> copies = Backups::list();
    QStringList names;
    for (const Backups::Copy &copy : copies)
        names.append(copy.name);
    QCOMPARE(names, QStringList({"2026-12-13", "2026-12-12_10-15-31", "2026-12-12_10-15-30", "2026-12-12"}));
}

void BackupTest::damagedArchiveCopiedAsIs()
{
    const QByteArray customers = archive(CustomerRecord::Size, 2, 100);
    const QByteArray registerCards = archive(RegisterRecord::Size, 5);
    m_folder->write(Customers, customers);
    m_folder->write(Register, registerCards);
    m_folder->write(Password, "p");
    const Backups::Result made = Backups::daily();
    QVERIFY2(made, qPrintable(made.reason));
    QCOMPARE(readFile(QDir(made.path).filePath(Customers)), customers);

    // A folder that is not a copy is not listed.
    QVERIFY(QDir(Backups::folder()).mkdir(QStringLiteral("Altro")));
    const QList<Backups::Copy> copies = Backups::list();
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies[0].customers.records, 2);
    QVERIFY(copies[0].customers.remainder);
    QCOMPARE(copies[0].registerCards.records, 5);
    QVERIFY(!copies[0].registerCards.remainder);
    QCOMPARE(copies[0].bytes, customers.size() + registerCards.size() + 1);

    // Every column under its heading; the mark in the gap after the number.
    QCOMPARE(Backups::listHeading(),
             QStringLiteral("Data                      Schede clienti   Schede registro   Dimensione"));
    QCOMPARE(Backups::listLine(copies[0]),
             QStringLiteral("12/12/2026                             2+                5      18,5 kB"));
    Backups::Copy big = copies[0];
    big.name = QStringLiteral("2026-12-12_10-15-30");
    big.customers = {1234, false};
    big.registerCards = {56789, true};
    big.bytes = 136'000'000;
    QCOMPARE(Backups::listLine(big),
             QStringLiteral("12/12/2026 ore 10:15:30            1.234            56.789+    129,7 MB"));
}

void BackupTest::backupThatIsAFile()
{
    writeProgramFiles(1, 1);
    m_folder->write(Backups::FolderName, "not a folder");
    for (auto make : {&Backups::daily, &Backups::createNow}) {
        const Backups::Result made = make();
        QCOMPARE(made.status, Backups::Result::Status::Failed);
        QCOMPARE(made.reason, QStringLiteral("nella cartella del programma c'\u00E8 un file di nome Backup al posto "
                                             "della cartella delle copie"));
    }
    QCOMPARE(m_folder->read(Backups::FolderName), QByteArray("not a folder"));
    QCOMPARE(entries(m_folder->path()), QStringList({Backups::FolderName, Customers, Register, Password}));
}

void BackupTest::noSpaceForTheDailyCopy()
{
    // The program folder on a disk with room for its files but not for a
    // second set of them.
    MOUNT(disk, "size=256k");
    ProgramFolder::set(disk.path());
    const QByteArray customers = archive(CustomerRecord::Size, 40);
    writeFile(ArchiveFile::pathFor(Customers), customers);
    writeFile(ArchiveFile::pathFor(Register), archive(RegisterRecord::Size, 1));
    writeFile(ArchiveFile::pathFor(Password), "p");

    const Backups::Result made = Backups::daily();
    QCOMPARE(made.status, Backups::Result::Status::Failed);
    QCOMPARE(made.reason, NoSpaceReason);
    QCOMPARE(entries(disk.path()), QStringList({Customers, Register, Password}));
    QCOMPARE(readFile(ArchiveFile::pathFor(Customers)), customers);
    ProgramFolder::set(m_folder->path());
}

void BackupTest::busyArchiveMakesNoCopy()
{
    writeProgramFiles(1, 1);
    ArchiveLock other(ArchiveFile::pathFor(Register), 0);
    QVERIFY(other.held());
    const Backups::Result made = Backups::daily();
    QCOMPARE(made.status, Backups::Result::Status::Busy);
    QCOMPARE(made.reason, QStringLiteral("gli archivi sono in uso da un'altra postazione"));
    QVERIFY(!QFileInfo::exists(Backups::folder()));
    other.release();
    QVERIFY(Backups::daily());
}

void BackupTest::restoreReplacesAndCounts()
{
    // The copy: 2 customers and a damaged register of 3 cards and a piece.
    const QByteArray oldCustomers = archive(CustomerRecord::Size, 2, 0, 'k');
    const QByteArray oldRegister = archive(RegisterRecord::Size, 3, 10, 'k');
    writeFile(QDir(copyPath("2026-11-30")).filePath(Customers), oldCustomers);
    writeFile(QDir(copyPath("2026-11-30")).filePath(Register), oldRegister);
    writeFile(QDir(copyPath("2026-11-30")).filePath(Password), "old password");
    seal(copyPath("2026-11-30"));
    // Now: 5 and 4 cards, another password.
    writeProgramFiles(5, 4);
    const QByteArray nowCustomers = m_folder->read(Customers);
    const QByteArray nowRegister = m_folder->read(Register);
    const QByteArray password = m_folder->read(Password);

    const Backups::Restored restored = Backups::restore(QStringLiteral("2026-11-30"));
    QVERIFY2(restored, qPrintable(restored.reason));
    QCOMPARE(m_folder->read(Customers), oldCustomers);
    QCOMPARE(m_folder->read(Register), oldRegister);
    // The password stays the one in use.
    QCOMPARE(m_folder->read(Password), password);
    QCOMPARE(restored.customers.records, 2);
    QVERIFY(!restored.customers.remainder);
    QCOMPARE(restored.registerCards.records, 3);
    QVERIFY(restored.registerCards.remainder);

    // The archives of before, first copied.
    QCOMPARE(restored.safetyCopy, QStringLiteral("2026-12-12"));
    QCOMPARE(readFile(QDir(copyPath("2026-12-12")).filePath(Customers)), nowCustomers);
    QCOMPARE(readFile(QDir(copyPath("2026-12-12")).filePath(Register)), nowRegister);
    QCOMPARE(readFile(QDir(copyPath("2026-11-30")).filePath(Customers)), oldCustomers);
    // No temporary file left beside the archives.
    QCOMPARE(entries(m_folder->path()), QStringList({Backups::FolderName, Customers, Register, Password}));

    // And back again from the copy of before.
    QVERIFY(Backups::restore(restored.safetyCopy));
    QCOMPARE(m_folder->read(Customers), nowCustomers);
    QCOMPARE(m_folder->read(Register), nowRegister);
}

void BackupTest::failedRestoreLeavesArchives()
{
    // The copy's register is a folder: refused before anything is replaced.
    writeFile(QDir(copyPath("2026-11-30")).filePath(Customers), archive(CustomerRecord::Size, 1, 0, 'k'));
    QVERIFY(QDir(copyPath("2026-11-30")).mkdir(Register));
    writeProgramFiles(5, 4);
    const QByteArray customers = m_folder->read(Customers);
    const QByteArray registerCards = m_folder->read(Register);

    const Backups::Restored restored = Backups::restore(QStringLiteral("2026-11-30"));
    QCOMPARE(restored.status, Backups::Result::Status::Failed);
    QCOMPARE(restored.reason, QStringLiteral("il file Operazioni.qrv della copia non \u00E8 un file ordinario"));
    QVERIFY(restored.archivesUnchanged);
    QCOMPARE(m_folder->read(Customers), customers);
    QCOMPARE(m_folder->read(Register), registerCards);
    QCOMPARE(entries(m_folder->path()), QStringList({Backups::FolderName, Customers, Register, Password}));

    // A copy that is gone.
    QCOMPARE(Backups::restore(QStringLiteral("2026-01-01")).reason,
             QStringLiteral("la copia scelta non esiste pi\u00F9"));
    QCOMPARE(m_folder->read(Customers), customers);
}

void BackupTest::restoreOnAFullDisk()
{
    // 64 pages. Now: one page per file. The copy: a small customer archive
    // and a register of 30 pages, which fits once but not twice once the
    // copy of before is made.
    MOUNT(disk, "size=256k");
    ProgramFolder::set(disk.path());
    const QByteArray customers = archive(CustomerRecord::Size, 1);
    const QByteArray registerCards = archive(RegisterRecord::Size, 1);
    writeFile(ArchiveFile::pathFor(Customers), customers);
    writeFile(ArchiveFile::pathFor(Register), registerCards);
    writeFile(ArchiveFile::pathFor(Password), "p");
    const QString copy = QDir(Backups::folder()).filePath(QStringLiteral("2026-11-30"));
    writeFile(QDir(copy).filePath(Customers), archive(CustomerRecord::Size, 2, 0, 'k'));
    writeFile(QDir(copy).filePath(Register), archive(RegisterRecord::Size, 51, 0, 'k'));

    const Backups::Restored restored = Backups::restore(QStringLiteral("2026-11-30"));
    QCOMPARE(restored.status, Backups::Result::Status::Failed);
    QCOMPARE(restored.reason, NoSpaceReason);
    QVERIFY(restored.archivesUnchanged);
    QCOMPARE(readFile(ArchiveFile::pathFor(Customers)), customers);
    QCOMPARE(readFile(ArchiveFile::pathFor(Register)), registerCards);
    QCOMPARE(entries(disk.path()), QStringList({Backups::FolderName, Customers, Register, Password}));
    ProgramFolder::set(m_folder->path());
}

void BackupTest::restoreRefusedWhileLocked()
{
    writeFile(QDir(copyPath("2026-11-30")).filePath(Customers), archive(CustomerRecord::Size, 1, 0, 'k'));
    writeProgramFiles(2, 2);
    const QByteArray customers = m_folder->read(Customers);
    ArchiveLock other(ArchiveFile::pathFor(Customers), 0);
    QVERIFY(other.held());
    const Backups::Restored restored = Backups::restore(QStringLiteral("2026-11-30"));
    QCOMPARE(restored.status, Backups::Result::Status::Busy);
    QCOMPARE(m_folder->read(Customers), customers);
    // Not even the copy of before was made.
    QCOMPARE(entries(Backups::folder()), QStringList{"2026-11-30"});
}

// Twenty copies made while the clock was years ahead: neither the copy
// just made nor the restore's copy of before is taken by the rotation.
void BackupTest::copiesDatedAfterToday()
{
    writeProgramFiles(1, 1);
    for (int day = 1; day <= 20; ++day) {
        const QString name = CopyName::forDay(QDate(2030, 1, day));
        writeFile(QDir(copyPath(name)).filePath(Customers), archive(CustomerRecord::Size, 2, 0, 'k'));
        seal(copyPath(name));
    }
    const Backups::Result made = Backups::createNow();
    QVERIFY2(made, qPrintable(made.reason));
    QVERIFY(QFileInfo::exists(made.path));
    const Backups::Restored restored = Backups::restore(QStringLiteral("2030-01-01"));
    QVERIFY2(restored, qPrintable(restored.reason));
    QVERIFY(QFileInfo::exists(copyPath(restored.safetyCopy)));
    QVERIFY(QFileInfo::exists(made.path));
    QCOMPARE(Backups::list().size(), 22);
}

// Links planted in "Backup": none is followed, no file outside is touched,
// and only real folders of the program are removed.
void BackupTest::rotationNeverFollowsLinks_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("linkItself");
    // An old copy's name on a link to another folder, with fifteen newer
    // copies: the rotation would take it.
    QTest::newRow("copy named link") << "2026-11-01" << true;
    // Leftovers named like the working folders, a week old.
    QTest::newRow("partial copy link") << ".parziale-2026-11-01-x" << true;
    QTest::newRow("deleted copy link") << ".eliminata-2026-11-01-x" << true;
    // A real old copy holding links to a file and to a folder outside.
    QTest::newRow("links inside an old copy") << "2026-11-01" << false;
}

void BackupTest::rotationNeverFollowsLinks()
{
    QFETCH(QString, planted);
    QFETCH(bool, linkItself);
    writeProgramFiles(1, 1);
    for (int day = 2; day <= 16; ++day)
        writeFile(QDir(copyPath(CopyName::forDay(QDate(2026, 11, day)))).filePath(Customers), "x");
    QTemporaryDir outside;
    writeFile(QDir(outside.path()).filePath(QStringLiteral("fattura.pdf")), "keep me");
    writeFile(QDir(outside.path()).filePath(QStringLiteral("sub/documento.txt")), "keep me too");
    makeOld(outside.path());
    const QString path = copyPath(planted);
    if (linkItself) {
        QVERIFY(QFile::link(outside.path(), path));
    } else {
        QVERIFY(QDir().mkpath(path));
        QVERIFY(QFile::link(QDir(outside.path()).filePath(QStringLiteral("fattura.pdf")),
                            QDir(path).filePath(Customers)));
        QVERIFY(QFile::link(QDir(outside.path()).filePath(QStringLiteral("sub")), QDir(path).filePath(Register)));
        makeOld(path);
    }

    const Backups::Result made = Backups::createNow();
    QVERIFY2(made, qPrintable(made.reason));
    QCOMPARE(readFile(QDir(outside.path()).filePath(QStringLiteral("fattura.pdf"))), QByteArray("keep me"));
    QCOMPARE(readFile(QDir(outside.path()).filePath(QStringLiteral("sub/documento.txt"))),
             QByteArray("keep me too"));
    // A link is no copy of ours: not listed, left where it is; a real old
    // copy goes, its links with it.
    QCOMPARE(QFileInfo(path).isSymLink(), linkItself);
    QVERIFY(linkItself || !QFileInfo::exists(path));
    for (const Backups::Copy &copy : Backups::list())
        QVERIFY(copy.name != planted);
    QVERIFY(!Backups::restore(planted));
}

void BackupTest::specialFileMakesNoCopy()
{
    writeProgramFiles(1, 1);
    // A pipe no one writes into: opening it to read would wait for ever.
    QVERIFY(QFile::remove(m_folder->file(Password)));
    QCOMPARE(::mkfifo(QFile::encodeName(m_folder->file(Password)).constData(), 0600), 0);
    const Backups::Result made = Backups::createNow();
    QCOMPARE(made.status, Backups::Result::Status::Failed);
    QCOMPARE(made.reason, QStringLiteral("il file unins000.dll non \u00E8 un file ordinario"));
    QCOMPARE(entries(Backups::folder()), QStringList());
}

void BackupTest::damagedCopyRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    const QString damaged = QStringLiteral(
        "il file %1 della copia \u00E8 danneggiato: il suo contenuto non \u00E8 pi\u00F9 quello registrato quando "
        "la copia \u00E8 stata creata");
    QTest::newRow("cut short") << "cut" << damaged.arg(Register);
    QTest::newRow("one byte changed") << "flip" << damaged.arg(Customers);
    QTest::newRow("file missing") << "missing" << QStringLiteral("nella copia manca il file Contatti.qrv");
    QTest::newRow("checksums damaged")
        << "checksums" << QStringLiteral("il file di controllo Impronte.b2 della copia \u00E8 danneggiato");
    QTest::newRow("old copy cut short")
        << "old cut"
        << QStringLiteral("il file Operazioni.qrv della copia \u00E8 danneggiato: la sua lunghezza non corrisponde a "
                          "un numero intero di schede");
    QTest::newRow("link to a device")
        << "device" << QStringLiteral("il file Contatti.qrv della copia non \u00E8 un file ordinario");
    QTest::newRow("pipe") << "pipe" << QStringLiteral("il file Contatti.qrv della copia non \u00E8 un file ordinario");
}

void BackupTest::damagedCopyRefused()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    writeProgramFiles(3, 2, 'k');
    setNow(QStringLiteral("2026-11-30T09:00:00"));
    const Backups::Result made = Backups::createNow();
    QVERIFY(made);
    QVERIFY(QFileInfo::exists(QDir(made.path).filePath(Checksums::FileName)));
    setNow(QStringLiteral("2026-12-12T09:30:00"));
    writeProgramFiles(5, 4);
    const QByteArray customers = m_folder->read(Customers);
    const QByteArray registerCards = m_folder->read(Register);

    const QString copyCustomers = QDir(made.path).filePath(Customers);
    const QString copyRegister = QDir(made.path).filePath(Register);
    if (damage == QLatin1String("cut") || damage == QLatin1String("old cut")) {
        QVERIFY(QFile::resize(copyRegister, QFileInfo(copyRegister).size() - 100));
        if (damage == QLatin1String("old cut"))
            QVERIFY(QFile::remove(QDir(made.path).filePath(Checksums::FileName)));
    } else if (damage == QLatin1String("flip")) {
        QByteArray bytes = readFile(copyCustomers);
        bytes[1000] = char(bytes[1000] ^ 1);
        writeFile(copyCustomers, bytes);
    } else if (damage == QLatin1String("missing")) {
        QVERIFY(QFile::remove(copyCustomers));
    } else if (damage == QLatin1String("checksums")) {
        writeFile(QDir(made.path).filePath(Checksums::FileName), "not a checksum\n");
    } else if (damage == QLatin1String("device")) {
        QVERIFY(QFile::remove(copyCustomers));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), copyCustomers));
    } else if (damage == QLatin1String("pipe")) {
        QVERIFY(QFile::remove(copyCustomers));
        QCOMPARE(::mkfifo(QFile::encodeName(copyCustomers).constData(), 0600), 0);
    }

    QCOMPARE(Backups::examine(made.name).reason, reason);
    const Backups::Restored restored = Backups::restore(made.name);
    QCOMPARE(restored.status, Backups::Result::Status::Failed);
    QCOMPARE(restored.reason, reason);
    QVERIFY(restored.archivesUnchanged);
    QCOMPARE(m_folder->read(Customers), customers);
    QCOMPARE(m_folder->read(Register), registerCards);
    // Refused before anything was written: not even the copy of before.
    QCOMPARE(entries(Backups::folder()), QStringList{made.name});
    QCOMPARE(entries(m_folder->path()), QStringList({Backups::FolderName, Customers, Register, Password}));
    // Nor is it written elsewhere.
    QTemporaryDir stick;
    QCOMPARE(Backups::copyTo(made.name, stick.path()).reason, reason);
    QCOMPARE(entries(stick.path()), QStringList());
}

void BackupTest::copyWithoutChecksums()
{
    // Made by an earlier version: whole records, no checksums.
    writeFile(QDir(copyPath("2026-11-30")).filePath(Customers), archive(CustomerRecord::Size, 2, 0, 'k'));
    writeFile(QDir(copyPath("2026-11-30")).filePath(Register), archive(RegisterRecord::Size, 3, 0, 'k'));
    writeProgramFiles(5, 4);
    const Backups::Examined examined = Backups::examine(QStringLiteral("2026-11-30"));
    QCOMPARE(examined.reason, QString());
    QVERIFY(!examined.verified);
    QCOMPARE(examined.copyCustomers.records, 2);
    QCOMPARE(examined.copyRegister.records, 3);
    QCOMPARE(examined.nowCustomers.records, 5);
    QCOMPARE(examined.nowRegister.records, 4);
    QVERIFY(Backups::restore(QStringLiteral("2026-11-30")));
    QCOMPARE(m_folder->read(Register), archive(RegisterRecord::Size, 3, 0, 'k'));
    // Copied elsewhere it stays without checksums: they would vouch for
    // what no one checked.
    QTemporaryDir stick;
    const Backups::Result written = Backups::copyTo(QStringLiteral("2026-11-30"), stick.path());
    QVERIFY2(written, qPrintable(written.reason));
    QCOMPARE(entries(written.path), QStringList({Customers, Register}));
    // A copy made now has them, and checks.
    const Backups::Examined made = Backups::examine(Backups::createNow().name);
    QVERIFY(made.verified);
    QCOMPARE(made.reason, QString());
}

// A Save of another workstation during a restore waits for it: it lands
// in the restored archive, never in a file that the restore then drops.
void BackupTest::saveWaitsForTheRestore()
{
    ArchiveLock::setDefaultWaitMs(5000);
    writeProgramFiles(2, 1, 'k');
    setNow(QStringLiteral("2026-11-30T09:00:00"));
    const Backups::Result made = Backups::createNow();
    QVERIFY(made);
    setNow(QStringLiteral("2026-12-12T09:30:00"));
    writeProgramFiles(5, 4);

    QProcess other;
    bool blocked = false;
    bool heldAtReadBack = false;
    ArchiveSwap::setProbe([&](ArchiveSwap::Step step) {
        if (step == ArchiveSwap::Step::CustomersReplaced) {
            other.start(QStringLiteral(ARCHIVE_HELPER),
                        {m_folder->path(), QStringLiteral("append"), QStringLiteral("1"), QStringLiteral("altra")});
            other.waitForReadyRead(30000);
            other.readLine();
            other.write("go\n");
            // Saving into the restored file now would be a card lost.
            blocked = !other.waitForFinished(2000);
        }
        if (step == ArchiveSwap::Step::ReadBack) {
            ArchiveLock customers(ArchiveFile::pathFor(Customers), 0);
            ArchiveLock registerCards(ArchiveFile::pathFor(Register), 0);
            heldAtReadBack = customers.busy() && registerCards.busy();
        }
    });
    const Backups::Restored restored = Backups::restore(made.name);
    ArchiveSwap::setProbe({});
    ArchiveLock::setDefaultWaitMs(50);
    QVERIFY2(restored, qPrintable(restored.reason));
    QVERIFY(other.waitForFinished(30000));
    QCOMPARE(other.exitCode(), 0);
    QVERIFY(blocked);
    QVERIFY(heldAtReadBack);
    // The card saved elsewhere follows the restored ones.
    QCOMPARE(QString::fromLatin1(other.readAllStandardOutput()).trimmed(), QStringLiteral("1 3"));
    const QByteArray customers = m_folder->read(Customers);
    QCOMPARE(customers.size(), 3 * CustomerRecord::Size);
    QCOMPARE(customers.left(2 * CustomerRecord::Size), archive(CustomerRecord::Size, 2, 0, 'k'));
    QCOMPARE(CardStore::read(Customers, CustomerRecord::layout(), 2).at(CustomerRecord::Cliente),
             QStringLiteral("altra 1"));
}

// The restore ended by a kill after each of its steps, and the next start:
// both archives come from the same side, the copy's or those of before.
void BackupTest::restoreKilledAtEachStep_data()
{
    using Step = ArchiveSwap::Step;
    QTest::addColumn<int>("killAt");
    QTest::addColumn<int>("damageAt");
    QTest::addColumn<bool>("copySide");
    QTest::addColumn<bool>("savedMeanwhile");
    QTest::newRow("customers staged") << int(Step::CustomersStaged) << -1 << false << false;
    QTest::newRow("register staged") << int(Step::RegisterStaged) << -1 << false << false;
    QTest::newRow("journal written") << int(Step::JournalWritten) << -1 << true << false;
    QTest::newRow("customers replaced") << int(Step::CustomersReplaced) << -1 << true << false;
    QTest::newRow("register replaced") << int(Step::RegisterReplaced) << -1 << true << false;
    QTest::newRow("read back") << int(Step::ReadBack) << -1 << true << false;
    QTest::newRow("journal dropped") << int(Step::JournalDropped) << -1 << true << false;
    QTest::newRow("not killed") << -1 << -1 << true << false;
    // A read-back that fails: the restore undoes itself.
    const int damaged = int(Step::RegisterReplaced);
    QTest::newRow("undo begun") << int(Step::UndoBegun) << damaged << false << false;
    QTest::newRow("customers put back") << int(Step::CustomersPutBack) << damaged << false << false;
    QTest::newRow("register put back") << int(Step::RegisterPutBack) << damaged << false << false;
    QTest::newRow("undone, not killed") << -1 << damaged << false << false;
    // Another workstation saved a register card after the cut, into the
    // register not yet replaced: the next start goes back, losing nothing.
    QTest::newRow("saved into the register left behind") << int(Step::CustomersReplaced) << -1 << false << true;
}

void BackupTest::restoreKilledAtEachStep()
{
    QFETCH(int, killAt);
    QFETCH(int, damageAt);
    QFETCH(bool, copySide);
    QFETCH(bool, savedMeanwhile);
    writeProgramFiles(2, 3, 'k');
    setNow(QStringLiteral("2026-11-30T09:00:00"));
    const Backups::Result made = Backups::createNow();
    QVERIFY(made);
    setNow(QStringLiteral("2026-12-12T09:30:00"));
    writeProgramFiles(5, 4);
    const QByteArray copyCustomers = readFile(QDir(made.path).filePath(Customers));
    const QByteArray copyRegister = readFile(QDir(made.path).filePath(Register));
    QCOMPARE(copyRegister, archive(RegisterRecord::Size, 3, 0, 'k'));
    const QByteArray nowCustomers = m_folder->read(Customers);
    QByteArray nowRegister = m_folder->read(Register);

    QProcess other;
    other.start(QStringLiteral(BACKUP_HELPER), {m_folder->path(), QStringLiteral("restore"), made.name,
                                                QString::number(killAt), QString::number(damageAt)});
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitStatus(), killAt < 0 ? QProcess::NormalExit : QProcess::CrashExit);
    if (savedMeanwhile) {
        QStringList card;
        for (int i = 0; i < RegisterRecord::FieldCount; ++i)
            card.append(QString());
        card[RegisterRecord::Cliente] = QStringLiteral("salvata altrove");
        QCOMPARE(CardStore::save(Register, RegisterRecord::layout(), card, 0), 5);
        nowRegister = m_folder->read(Register);
    }

    // The next start, of any workstation.
    const Backups::Finished finished = Backups::finishInterruptedRestore();
    QVERIFY(finished.what != Backups::Finished::What::NotUndone);
    QVERIFY(finished.what != Backups::Finished::What::Busy);
    const QByteArray customers = m_folder->read(Customers);
    const QByteArray registerCards = m_folder->read(Register);
    if (copySide) {
        QCOMPARE(customers, copyCustomers);
        QCOMPARE(registerCards, copyRegister);
    } else {
        QCOMPARE(customers, nowCustomers);
        QCOMPARE(registerCards, nowRegister);
    }
    QCOMPARE(entries(m_folder->path()), QStringList({Backups::FolderName, Customers, Register, Password}));
    // Nothing stays locked: a Save goes through at once.
    QStringList values;
    for (int i = 0; i < CustomerRecord::FieldCount; ++i)
        values.append(QString());
    values[CustomerRecord::Cliente] = QStringLiteral("dopo");
    ArchiveLock::setDefaultWaitMs(0);
    const qint64 position = CardStore::save(Customers, CustomerRecord::layout(), values, 0);
    ArchiveLock::setDefaultWaitMs(50);
    QCOMPARE(position, (copySide ? 2 : 5) + 1);
}

// A journal that cannot be read is reported and nothing is guessed; a
// restore the user then asks for takes its place.
void BackupTest::damagedJournal()
{
    writeProgramFiles(2, 3, 'k');
    setNow(QStringLiteral("2026-11-30T09:00:00"));
    const Backups::Result made = Backups::createNow();
    setNow(QStringLiteral("2026-12-12T09:30:00"));
    writeProgramFiles(5, 4);
    const QByteArray customers = m_folder->read(Customers);
    m_folder->write(ArchiveSwap::JournalName, "verso=avanti\n");
    const Backups::Finished finished = Backups::finishInterruptedRestore();
    QCOMPARE(finished.what, Backups::Finished::What::NotUndone);
    QCOMPARE(finished.reason, QStringLiteral("il file Ripristino_in_corso.txt nella cartella del programma \u00E8 "
                                             "danneggiato"));
    QCOMPARE(m_folder->read(Customers), customers);
    QVERIFY(Backups::restore(made.name));
    QCOMPARE(m_folder->read(Customers), readFile(QDir(made.path).filePath(Customers)));
    QCOMPARE(entries(m_folder->path()), QStringList({Backups::FolderName, Customers, Register, Password}));
}

void BackupTest::copyToAnotherFolder()
{
    writeProgramFiles(3, 2);
    const Backups::Result made = Backups::createNow();
    QVERIFY(made);
    QTemporaryDir stick;
    const Backups::Result first = Backups::copyTo(made.name, stick.path());
    QVERIFY2(first, qPrintable(first.reason));
    QCOMPARE(first.path, QDir(stick.path()).filePath(QStringLiteral("2026-12-12")));
    for (const QString &file : {Customers, Register, Password})
        QCOMPARE(readFile(QDir(first.path).filePath(file)), m_folder->read(file));
    // Again: the name taken, another beside it.
    const Backups::Result second = Backups::copyTo(made.name, stick.path());
    QVERIFY(second);
    QCOMPARE(entries(stick.path()), QStringList({"2026-12-12", "2026-12-12 (2)"}));
}

void BackupTest::copyToFolderThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("mountOptions");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("reason");
    // The copy is larger than the disk: told before anything is written.
    QTest::newRow("small disk") << "size=64k" << 30 << NoSpaceReason;
    // Three files of 20 481 bytes or more (whole cards in the archives):
    // 62 730 bytes fit in 64 KiB, but each takes six pages of 4 KiB and the
    // third finds only four.
    QTest::newRow("disk filled while writing") << "size=64k" << -1 << NoSpaceReason;
    QTest::newRow("read-only disk") << "ro,size=64k" << 1
                                    << QStringLiteral("la cartella di destinazione \u00E8 protetta da scrittura");
    QTest::newRow("path through a file") << "" << 1
                                         << QStringLiteral("la cartella scelta non esiste o non \u00E8 una cartella");
}

void BackupTest::copyToFolderThatCannotBeWritten()
{
    QFETCH(QString, mountOptions);
    QFETCH(int, records);
    QFETCH(QString, reason);
    const QString name = QStringLiteral("2026-12-01");
    if (records < 0) {
        for (const QString &file : {Customers, Register, Password})
            writeFile(QDir(copyPath(name)).filePath(file), file == Customers ? archive(CustomerRecord::Size, 6)
                                                           : file == Register ? archive(RegisterRecord::Size, 9)
                                                                              : QByteArray(20481, 'q'));
    } else {
        writeFile(QDir(copyPath(name)).filePath(Customers), archive(CustomerRecord::Size, records));
    }

    std::unique_ptr<SmallDisk> disk;
    QString destination;
    if (mountOptions.isEmpty()) {
        destination = m_folder->file(QStringLiteral("un file/cartella"));
        m_folder->write(QStringLiteral("un file"), "x");
    } else {
        disk = std::make_unique<SmallDisk>(mountOptions);
        QVERIFY2(disk->mounted(), qPrintable(disk->error()));
        destination = disk->path();
    }
    const Backups::Result written = Backups::copyTo(name, destination);
    QCOMPARE(written.status, Backups::Result::Status::Failed);
    QCOMPARE(written.reason, reason);
    if (disk)
        QCOMPARE(entries(disk->path()), QStringList());
    QCOMPARE(m_folder->read(QStringLiteral("un file")), mountOptions.isEmpty() ? QByteArray("x") : QByteArray());
}

// A restore that first finishes one cut short works on the archives then in
// place, locked: no Save elsewhere goes into them meanwhile.
void BackupTest::restoreAfterACutRestoreHoldsTheArchives()
{
    const QString made = restoreCutShort(int(ArchiveSwap::Step::JournalWritten));
    QVERIFY(!made.isEmpty());
    bool held = false;
    ArchiveSwap::setProbe([&](ArchiveSwap::Step step) {
        if (step == ArchiveSwap::Step::CustomersStaged) {
            ArchiveLock customers(ArchiveFile::pathFor(Customers), 0);
            ArchiveLock registerCards(ArchiveFile::pathFor(Register), 0);
            held = customers.busy() && registerCards.busy();
        }
    });
    const Backups::Restored restored = Backups::restore(made);
    ArchiveSwap::setProbe({});
    QVERIFY2(restored, qPrintable(restored.reason));
    QVERIFY(held);
}

// Going back after a cut, an archive another workstation saved into since
// keeps that card: it is left as it is, and named.
void BackupTest::archiveSavedIntoSinceIsNotPutBack()
{
    const QString made = restoreCutShort(int(ArchiveSwap::Step::UndoBegun), int(ArchiveSwap::Step::RegisterReplaced));
    QVERIFY(!made.isEmpty());
    const QByteArray customers = archive(CustomerRecord::Size, 5);
    QStringList card;
    for (int i = 0; i < RegisterRecord::FieldCount; ++i)
        card.append(QString());
    card[RegisterRecord::Cliente] = QStringLiteral("salvata altrove");
    QCOMPARE(CardStore::save(Register, RegisterRecord::layout(), card, 0), 4);
    const QByteArray registerCards = m_folder->read(Register);

    const Backups::Finished finished = Backups::finishInterruptedRestore();
    QCOMPARE(finished.what, Backups::Finished::What::NotUndone);
    QCOMPARE(finished.reason, QStringLiteral("dopo l'interruzione un'altra postazione ha salvato schede nel file "
                                             "Operazioni.qrv, che \u00E8 stato lasciato com'\u00E8"));
    QCOMPARE(m_folder->read(Customers), customers);
    QCOMPARE(m_folder->read(Register), registerCards);
    QVERIFY(!ArchiveSwap::leftOver());
}

// Cards saved after the cut into both archives, the one replaced and the
// one not yet: going forward replaces the latter, whose cards are first kept
// in a copy of the archives as they were.
void BackupTest::cardsSavedIntoBothSidesKeptInACopy()
{
    const QString made = restoreCutShort(int(ArchiveSwap::Step::CustomersReplaced));
    QVERIFY(!made.isEmpty());
    QStringList customer;
    for (int i = 0; i < CustomerRecord::FieldCount; ++i)
        customer.append(QString());
    customer[CustomerRecord::Cliente] = QStringLiteral("salvato altrove");
    QCOMPARE(CardStore::save(Customers, CustomerRecord::layout(), customer, 0), 3);
    QStringList card;
    for (int i = 0; i < RegisterRecord::FieldCount; ++i)
        card.append(QString());
    card[RegisterRecord::Cliente] = QStringLiteral("salvata altrove");
    QCOMPARE(CardStore::save(Register, RegisterRecord::layout(), card, 0), 5);
    const QByteArray customers = m_folder->read(Customers);
    const QByteArray registerCards = m_folder->read(Register);

    const Backups::Finished finished = Backups::finishInterruptedRestore();
    QCOMPARE(finished.what, Backups::Finished::What::Completed);
    QVERIFY(!finished.keptCopyName.isEmpty());
    QCOMPARE(m_folder->read(Customers), customers);
    QCOMPARE(m_folder->read(Register), readFile(QDir(copyPath(made)).filePath(Register)));
    QCOMPARE(readFile(QDir(copyPath(finished.keptCopyName)).filePath(Register)), registerCards);
    QCOMPARE(readFile(QDir(copyPath(finished.keptCopyName)).filePath(Customers)), customers);
}

// A journal that stays is no restore done: the next start would take it
// up again.
void BackupTest::journalThatCannotBeDropped()
{
    writeProgramFiles(2, 3, 'k');
    const Backups::Result made = Backups::createNow();
    QVERIFY(made);
    writeProgramFiles(5, 4);
    ArchiveSwap::setProbe([&](ArchiveSwap::Step step) {
        if (step == ArchiveSwap::Step::ReadBack) {
            // A folder with a file in it: not removed as a file is.
            const QString journal = m_folder->file(ArchiveSwap::JournalName);
            QFile::remove(journal);
            writeFile(QDir(journal).filePath(QStringLiteral("x")), "x");
        }
    });
    const Backups::Restored restored = Backups::restore(made.name);
    ArchiveSwap::setProbe({});
    QCOMPARE(restored.status, Backups::Result::Status::Failed);
    QCOMPARE(restored.reason, QStringLiteral("si \u00E8 verificato un errore durante la scrittura dei file"));
}

// A copy whose name the disk may not keep is no copy: the restore does not
// go on without the archives of before kept.
void BackupTest::backupFolderThatCannotBeSynced()
{
    writeProgramFiles(2, 3, 'k');
    const Backups::Result made = Backups::createNow();
    QVERIFY(made);
    writeProgramFiles(5, 4);
    const QByteArray customers = m_folder->read(Customers);
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAULTS_LIBRARY));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    environment.insert(QStringLiteral("QUORVIA_FAIL_SYNC"), Backups::FolderName);
    other.setProcessEnvironment(environment);
    other.start(QStringLiteral(BACKUP_HELPER), {m_folder->path(), QStringLiteral("restore"), made.name,
                                                QStringLiteral("-1")});
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(other.readAllStandardOutput()).trimmed(),
             QStringLiteral("si \u00E8 verificato un errore durante la scrittura dei file"));
    QCOMPARE(m_folder->read(Customers), customers);
    QCOMPARE(entries(Backups::folder()), QStringList{made.name});
}

QTEST_MAIN(BackupTest)
#include "tst_backup.moc"
