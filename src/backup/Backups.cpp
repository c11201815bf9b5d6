#include "backup/Backups.h"

#include "app/AtomicFile.h"
#include "app/PasswordFile.h"
#include "app/ProgramFolder.h"
#include "backup/CopyName.h"
#include "backup/Rotation.h"
#include "customers/ArchiveFile.h"
#include "customers/ArchiveLock.h"
#include "customers/CustomerRecord.h"
#include "register/RegisterRecord.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Backups {

namespace {

// Why a copy failed: the end of the sentence that the windows show.
const QString BackupIsFile = QStringLiteral(
    "nella cartella del programma c'\u00E8 un file di nome Backup al posto della cartella delle copie");
const QString NotAFolder = QStringLiteral("la cartella scelta non esiste o non \u00E8 una cartella");
const QString ReadOnly = QStringLiteral("la cartella di destinazione \u00E8 protetta da scrittura");
const QString NoSpace = QStringLiteral("sul disco non c'\u00E8 abbastanza spazio libero");
const QString WriteError = QStringLiteral("si \u00E8 verificato un errore durante la scrittura dei file");
const QString ReadError = QStringLiteral("non \u00E8 stato possibile leggere il file %1");
const QString Mismatch = QStringLiteral("la copia riletta non corrisponde agli originali");
const QString NameTaken = QStringLiteral("nella cartella esiste gi\u00E0 una copia con lo stesso nome");
const QString Busy = QStringLiteral("gli archivi sono in uso da un'altra postazione");
const QString NoAccess = QStringLiteral("non \u00E8 stato possibile accedere agli archivi");
const QString NoSuchCopy = QStringLiteral("la copia scelta non esiste pi\u00F9");

// The prefixes of our own working folders in "Backup": a copy being
// written, a copy being deleted. Neither is a copy's name.
const QString PartialPrefix = QStringLiteral(".parziale-");
const QString DeletedPrefix = QStringLiteral(".eliminata-");

std::function<QDateTime()> &clock()
{
    static std::function<QDateTime()> value;
    return value;
}

QString randomTag()
{
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The rename of a folder entry reaches the disk only when its folder is
// synced.
void syncFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

// The checksum of the copies: BLAKE2b, several times faster here than
// SHA-256 and as strong.
constexpr QCryptographicHash::Algorithm Checksum = QCryptographicHash::Blake2b_256;

// Size and checksum of a file; absent files have neither.
struct Sum {
    bool present = false;
    qint64 size = 0;
    QByteArray digest;
    bool operator==(const Sum &other) const
    {
        return present == other.present && size == other.size && digest == other.digest;
    }
    bool operator!=(const Sum &other) const { return !(*this == other); }
};

// False when the file is there but cannot be read whole.
bool sumOf(const QString &path, Sum &sum)
{
    sum = Sum();
    if (!QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(Checksum);
    QByteArray block;
    while (!(block = file.read(1 << 16)).isEmpty()) {
        hash.addData(block);
        sum.size += block.size();
    }
    if (file.error() != QFileDevice::NoError)
        return false;
    sum.present = true;
    sum.digest = hash.result();
    return true;
}

// Why nothing could be written into folder (the nearest existing one is
// asked), needing `needed` more bytes.
QString whyNotWritten(QString folder, qint64 needed)
{
    while (!QFileInfo(folder).exists() && QFileInfo(folder).absolutePath() != folder)
        folder = QFileInfo(folder).absolutePath();
    const QFileInfo info(folder);
    QStorageInfo storage(folder);
    storage.refresh();
    if ((storage.isValid() && storage.isReadOnly()) || (info.isDir() && !info.isWritable()))
        return ReadOnly;
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < needed)
        return NoSpace;
    return WriteError;
}

Result failed(const QString &reason, Result::Status status = Result::Status::Failed)
{
    Result result;
    result.status = status;
    result.reason = reason;
    return result;
}

// Writes the files of sourceFolder into parent/name: first into a temporary
// folder beside it, each file flushed and synced, then read back and
// compared with what was read from the source; only then renamed to name.
// On any failure nothing is left of it.
Result writeCopy(const QString &sourceFolder, const QString &parent, const QString &name,
                 const QString &notAFolder)
{
    const QFileInfo parentInfo(parent);
    if (parentInfo.exists() && !parentInfo.isDir())
        return failed(notAFolder);

    qint64 total = 0;
    for (const QString &file : fileNames())
        total += QFileInfo(QDir(sourceFolder).filePath(file)).size();

    // Asked first, so that a full disk is told before anything is written.
    if (whyNotWritten(parent, total) == NoSpace)
        return failed(NoSpace);
    if (!parentInfo.exists() && !QDir().mkpath(parent))
        return failed(whyNotWritten(parent, total));

    const QString partialName = PartialPrefix + name + QLatin1Char('-') + randomTag();
    QDir parentDir(parent);
    if (!parentDir.mkdir(partialName))
        return failed(whyNotWritten(parent, total));
    const QString partial = parentDir.filePath(partialName);
    auto abandon = [&partial](const QString &reason) {
        QDir(partial).removeRecursively();
        return failed(reason);
    };

    QList<QPair<QString, Sum>> written;
    qint64 remaining = total;
    for (const QString &file : fileNames()) {
        const QString source = QDir(sourceFolder).filePath(file);
        if (!QFileInfo::exists(source))
            continue;
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return abandon(ReadError.arg(file));
        Sum read;
        QCryptographicHash hash(Checksum);
        bool readFailed = false;
        const AtomicFile::Result copied = AtomicFile::replace(
            QDir(partial).filePath(file), [&](QIODevice &out) {
                QByteArray block;
                while (!(block = in.read(1 << 16)).isEmpty()) {
                    hash.addData(block);
                    read.size += block.size();
                    if (out.write(block) != block.size())
                        return false;
                }
                readFailed = in.error() != QFileDevice::NoError;
                return !readFailed;
            });
        if (readFailed)
            return abandon(ReadError.arg(file));
        if (!copied)
            return abandon(whyNotWritten(partial, remaining));
        read.present = true;
        read.digest = hash.result();
        remaining -= read.size;
        written.append({file, read});
    }

    for (const auto &file : written) {
        Sum back;
        if (!sumOf(QDir(partial).filePath(file.first), back) || back != file.second)
            return abandon(Mismatch);
    }

    syncFolder(partial);
    if (QFileInfo::exists(parentDir.filePath(name)))
        return abandon(NameTaken);
    if (!parentDir.rename(partialName, name))
        return abandon(QFileInfo::exists(parentDir.filePath(name)) ? NameTaken : whyNotWritten(parent, 0));
    syncFolder(parent);

    Result result;
    result.status = Result::Status::Done;
    result.name = name;
    result.path = parentDir.filePath(name);
    return result;
}

// The names of the copies in "Backup", oldest first.
QStringList copyNames()
{
    QStringList names;
    const QDir dir(folder());
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (CopyName::isCopy(name))
            names.append(name);
    }
    return names;
}

bool dayHasCopy(const QStringList &names, const QDate &day)
{
    for (const QString &name : names) {
        if (CopyName::moment(name).date() == day)
            return true;
    }
    return false;
}

// The name for a copy made at `when`: the day alone for its first copy,
// with the time after it (a second later while that is taken) otherwise.
QString nameFor(const QDateTime &when)
{
    const QStringList names = copyNames();
    const QString day = CopyName::forDay(when.date());
    if (!dayHasCopy(names, when.date()) && !QFileInfo::exists(QDir(folder()).filePath(day)))
        return day;
    QDateTime moment = when;
    while (QFileInfo::exists(QDir(folder()).filePath(CopyName::forMoment(moment))))
        moment = moment.addSecs(1);
    return CopyName::forMoment(moment);
}

// True when the two files hold the same bytes, or are both absent; false
// also when either cannot be read.
bool sameFile(const QString &one, const QString &other)
{
    const QFileInfo a(one);
    const QFileInfo b(other);
    if (!a.exists() || !b.exists())
        return a.exists() == b.exists();
    if (a.size() != b.size())
        return false;
    QFile first(one);
    QFile second(other);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    for (;;) {
        const QByteArray x = first.read(1 << 16);
        const QByteArray y = second.read(1 << 16);
        if (x != y || first.error() != QFileDevice::NoError || second.error() != QFileDevice::NoError)
            return false;
        if (x.isEmpty())
            return true;
    }
}

// True when every file of the program folder equals its copy in `copy`.
bool sameAs(const QString &copy)
{
    for (const QString &file : fileNames()) {
        if (!sameFile(ProgramFolder::filePath(file), QDir(copy).filePath(file)))
            return false;
    }
    return true;
}

// Deletes what the rotation does not keep, and our own working folders
// left over by a copy that was cut short at least a day ago. Each copy is
// first renamed out of the copies' names, so a deletion cut short never
// leaves a copy with missing files behind.
void rotate()
{
    QDir dir(folder());
    for (const QString &name : Rotation::toDelete(copyNames())) {
        const QString doomed = DeletedPrefix + name + QLatin1Char('-') + randomTag();
        if (dir.rename(name, doomed))
            QDir(dir.filePath(doomed)).removeRecursively();
    }
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        if ((name.startsWith(PartialPrefix) || name.startsWith(DeletedPrefix)) && entry.lastModified() < dayAgo)
            QDir(entry.filePath()).removeRecursively();
    }
}

// Both archives held against every other writer, the customers' first,
// each waiting the usual few seconds for a Save elsewhere to end.
class ArchiveLocks {
public:
    enum class State { Held, Busy, Failed };

    ArchiveLocks()
    {
        for (const QString &file : {CustomerRecord::FileName, RegisterRecord::FileName}) {
            auto lock = std::make_unique<ArchiveLock>(ArchiveFile::pathFor(file));
            if (!lock->held()) {
                m_state = lock->busy() ? State::Busy : State::Failed;
                m_locks.clear();
                return;
            }
            m_locks.push_back(std::move(lock));
        }
    }
    State state() const { return m_state; }

    // An archive replaced by a rename is a new file with a lock of its own:
    // taken at once, so that no one writes into it before the restore is
    // over.
    void holdReplaced(const QString &file)
    {
        auto lock = std::make_unique<ArchiveLock>(ArchiveFile::pathFor(file), 0);
        if (lock->held())
            m_locks.push_back(std::move(lock));
    }

private:
    State m_state = State::Held;
    std::vector<std::unique_ptr<ArchiveLock>> m_locks;
};

Result lockFailure(const ArchiveLocks &locks)
{
    return locks.state() == ArchiveLocks::State::Busy ? failed(Busy, Result::Status::Busy) : failed(NoAccess);
}

// A copy of the program folder's files into "Backup" under `name`, then
// the rotation.
Result copyIntoBackup(const QString &name)
{
    Result result = writeCopy(ProgramFolder::path(), folder(), name, BackupIsFile);
    if (result)
        rotate();
    return result;
}

} // namespace

QStringList fileNames()
{
    return {CustomerRecord::FileName, RegisterRecord::FileName, PasswordFile::FileName};
}

QString folder()
{
    return ProgramFolder::filePath(FolderName);
}

QDateTime now()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void setClock(const std::function<QDateTime()> &newClock)
{
    clock() = newClock;
}

Count count(qint64 bytes, int recordSize)
{
    return Count{bytes / recordSize, bytes % recordSize != 0};
}

QList<Copy> list()
{
    QList<Copy> copies;
    const QStringList names = copyNames();
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        Copy copy;
        copy.name = *it;
        copy.path = QDir(folder()).filePath(*it);
        const QDir dir(copy.path);
        const qint64 customers = QFileInfo(dir.filePath(CustomerRecord::FileName)).size();
        const qint64 registerCards = QFileInfo(dir.filePath(RegisterRecord::FileName)).size();
        copy.customers = count(customers, CustomerRecord::Size);
        copy.registerCards = count(registerCards, RegisterRecord::Size);
        copy.bytes = customers + registerCards + QFileInfo(dir.filePath(PasswordFile::FileName)).size();
        copies.append(copy);
    }
    return copies;
}

namespace {
const int DateWidth = 23;
const int CustomersWidth = 14;
const int RegisterWidth = 15;
const int SizeWidth = 10;
const QString Gap = QStringLiteral("   ");
} // namespace

QString listHeading()
{
    return QStringLiteral("Data").leftJustified(DateWidth) + Gap
           + QStringLiteral("Schede clienti").rightJustified(CustomersWidth) + Gap
           + QStringLiteral("Schede registro").rightJustified(RegisterWidth) + Gap
           + QStringLiteral("Dimensione").rightJustified(SizeWidth);
}

QString listLine(const Copy &copy)
{
    // The numbers line up under their headings; a mark stands in the gap
    // to their right.
    auto number = [](const Count &count, int width) {
        return QLocale(QLocale::Italian, QLocale::Italy).toString(count.records).rightJustified(width)
               + (count.remainder ? QStringLiteral("+") : QStringLiteral(" ")) + Gap.left(Gap.size() - 1);
    };
    return CopyName::describe(copy.name).leftJustified(DateWidth) + Gap
           + number(copy.customers, CustomersWidth) + number(copy.registerCards, RegisterWidth)
           + sizeText(copy.bytes).rightJustified(SizeWidth);
}

QString countText(const Count &count)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(count.records)
           + (count.remainder ? QStringLiteral("+") : QString());
}

QString sizeText(qint64 bytes)
{
    return QLocale(QLocale::Italian, QLocale::Italy)
        .formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

Result daily()
{
    const QDateTime when = now();
    Result nothing;
    nothing.status = Result::Status::NotNeeded;
    // Looked at first without the locks, so that most starts wait for no one.
    if (dayHasCopy(copyNames(), when.date()))
        return nothing;

    ArchiveLocks locks;
    if (locks.state() != ArchiveLocks::State::Held)
        return lockFailure(locks);
    const QStringList names = copyNames();
    if (dayHasCopy(names, when.date()))
        return nothing;
    if (!names.isEmpty() && sameAs(QDir(folder()).filePath(names.last())))
        return nothing;
    bool anyFile = false;
    for (const QString &file : fileNames())
        anyFile = anyFile || QFileInfo::exists(ProgramFolder::filePath(file));
    if (!anyFile)
        return nothing;
    return copyIntoBackup(nameFor(when));
}

Result createNow()
{
    ArchiveLocks locks;
    if (locks.state() != ArchiveLocks::State::Held)
        return lockFailure(locks);
    return copyIntoBackup(nameFor(now()));
}

Result copyTo(const QString &name, const QString &destination)
{
    const QString source = QDir(folder()).filePath(name);
    if (!CopyName::isCopy(name) || !QFileInfo(source).isDir())
        return failed(NoSuchCopy);
    if (!QFileInfo(destination).isDir())
        return failed(NotAFolder);
    QString target = name;
    for (int n = 2; QFileInfo::exists(QDir(destination).filePath(target)); ++n)
        target = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return writeCopy(source, destination, target, NotAFolder);
}

Restored restore(const QString &name)
{
    Restored restored;
    auto fail = [&restored](const Result &why) {
        static_cast<Result &>(restored) = why;
        return restored;
    };
    const QString source = QDir(folder()).filePath(name);
    if (!CopyName::isCopy(name) || !QFileInfo(source).isDir())
        return fail(failed(NoSuchCopy));

    ArchiveLocks locks;
    if (locks.state() != ArchiveLocks::State::Held)
        return fail(lockFailure(locks));

    // The archives as they are now, kept before anything is replaced. No
    // rotation yet: it could take the very copy being restored.
    const Result safety = writeCopy(ProgramFolder::path(), folder(), nameFor(now()), BackupIsFile);
    if (!safety)
        return fail(safety);
    restored.safetyCopy = safety.name;

    const QStringList archives{CustomerRecord::FileName, RegisterRecord::FileName};
    QStringList replaced;
    QString reason;
    for (const QString &file : archives) {
        const QString from = QDir(source).filePath(file);
        const QString current = ProgramFolder::filePath(file);
        Sum wanted;
        if (!sumOf(from, wanted)) {
            reason = ReadError.arg(file);
            break;
        }
        // A copy made before the archive existed gives it back empty.
        const AtomicFile::Result done = wanted.present ? AtomicFile::copy(from, current)
                                                       : AtomicFile::replace(current, QByteArray());
        if (!done) {
            reason = whyNotWritten(ProgramFolder::path(), wanted.size);
            break;
        }
        locks.holdReplaced(file);
        replaced.append(file);
        Sum result;
        if (!sumOf(current, result) || result.size != wanted.size
            || (wanted.present && result.digest != wanted.digest)) {
            reason = Mismatch;
            break;
        }
    }
    if (!reason.isEmpty()) {
        // Back as they were, from the copy just made.
        for (const QString &file : replaced) {
            const QString kept = QDir(safety.path).filePath(file);
            const QString current = ProgramFolder::filePath(file);
            const bool back = QFileInfo::exists(kept) ? bool(AtomicFile::copy(kept, current))
                                                      : QFile::remove(current);
            if (back)
                locks.holdReplaced(file);
            restored.archivesUnchanged = restored.archivesUnchanged && back;
        }
    }
    if (!reason.isEmpty())
        return fail(failed(reason));

    rotate();
    restored.status = Result::Status::Done;
    restored.name = name;
    restored.path = source;
    restored.customers = count(QFileInfo(ProgramFolder::filePath(CustomerRecord::FileName)).size(),
                               CustomerRecord::Size);
    restored.registerCards = count(QFileInfo(ProgramFolder::filePath(RegisterRecord::FileName)).size(),
                                   RegisterRecord::Size);
    return restored;
}

} // namespace Backups
