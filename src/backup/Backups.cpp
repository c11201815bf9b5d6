#include "backup/Backups.h"

#include "app/AtomicFile.h"
#include "app/FolderSync.h"
#include "app/PasswordFile.h"
#include "app/ProgramFolder.h"
#include "backup/ArchiveSwap.h"
#include "backup/Checksums.h"
#include "backup/CopyName.h"
#include "backup/FolderRemoval.h"
#include "backup/Reasons.h"
#include "backup/RegularFile.h"
#include "backup/Rotation.h"
#include "backup/WriteFailure.h"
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

#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Backups {

namespace {

using Checksums::Sum;

// Why a copy failed: the end of the sentence that the windows show.
const QString BackupIsFile = QStringLiteral(
    "nella cartella del programma c'\u00E8 un file di nome Backup al posto della cartella delle copie");
const QString NotAFolder = QStringLiteral("la cartella scelta non esiste o non \u00E8 una cartella");
using Reasons::ReadError;
const QString NotRegular = QStringLiteral("il file %1 non \u00E8 un file ordinario");
using Reasons::Mismatch;
const QString NameTaken = QStringLiteral("nella cartella esiste gi\u00E0 una copia con lo stesso nome");
const QString Busy = QStringLiteral("gli archivi sono in uso da un'altra postazione");
using Reasons::NoAccess;
const QString NoSuchCopy = QStringLiteral("la copia scelta non esiste pi\u00F9");
// Why a copy cannot be restored.
const QString CopyNotRegular = QStringLiteral("il file %1 della copia non \u00E8 un file ordinario");
const QString CopyFileMissing = QStringLiteral("nella copia manca il file %1");
const QString CopyFileDamaged = QStringLiteral(
    "il file %1 della copia \u00E8 danneggiato: il suo contenuto non \u00E8 pi\u00F9 quello registrato quando la "
    "copia \u00E8 stata creata");
const QString CopyFileCut = QStringLiteral(
    "il file %1 della copia \u00E8 danneggiato: la sua lunghezza non corrisponde a un numero intero di schede");
const QString ChecksumsDamaged = QStringLiteral("il file di controllo %1 della copia \u00E8 danneggiato");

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


Result failed(const QString &reason, Result::Status status = Result::Status::Failed)
{
    Result result;
    result.status = status;
    result.reason = reason;
    return result;
}

QStringList archiveNames()
{
    return {CustomerRecord::FileName, RegisterRecord::FileName};
}

int recordSize(const QString &file)
{
    return file == CustomerRecord::FileName ? CustomerRecord::Size : RegisterRecord::Size;
}

// Writes the files of sourceFolder into parent/name: first into a temporary
// folder beside it, each file flushed and synced, then read back and
// compared with what was read from the source; then the checksums beside
// them (unless withChecksums is false: a copy that had none is not given
// any); only then renamed to name. A source read otherwise than `checked`
// (when given: what a check of the source found) changed meanwhile. On any
// failure nothing is left of it.
Result writeCopy(const QString &sourceFolder, const QString &parent, const QString &name,
                 const QString &notAFolder, bool withChecksums = true,
                 const QMap<QString, Sum> *checked = nullptr)
{
    const QFileInfo parentInfo(parent);
    if (parentInfo.exists() && !parentInfo.isDir())
        return failed(notAFolder);

    qint64 total = 0;
    for (const QString &file : fileNames())
        total += QFileInfo(QDir(sourceFolder).filePath(file)).size();

    // Asked first, so that a full disk is told before anything is written.
    if (WriteFailure::reason(parent, total) == WriteFailure::noSpace())
        return failed(WriteFailure::noSpace());
    if (!parentInfo.exists() && !QDir().mkpath(parent))
        return failed(WriteFailure::reason(parent, total));

    const QString partialName = PartialPrefix + name + QLatin1Char('-') + randomTag();
    QDir parentDir(parent);
    if (!parentDir.mkdir(partialName))
        return failed(WriteFailure::reason(parent, total));
    const QString partial = parentDir.filePath(partialName);
    auto abandon = [&partial](const QString &reason) {
        FolderRemoval::remove(partial);
        return failed(reason);
    };

    QMap<QString, Sum> written;
    qint64 remaining = total;
    for (const QString &file : fileNames()) {
        QFile in;
        switch (RegularFile::open(in, QDir(sourceFolder).filePath(file))) {
        case RegularFile::Opened::Yes:
            break;
        case RegularFile::Opened::Absent:
            continue;
        case RegularFile::Opened::NotRegular:
            return abandon(NotRegular.arg(file));
        case RegularFile::Opened::Failed:
            return abandon(ReadError.arg(file));
        }
        const Checksums::SummedCopy copy = Checksums::copySumming(in, QDir(partial).filePath(file));
        if (copy.readFailed)
            return abandon(ReadError.arg(file));
        if (!copy.written)
            return abandon(WriteFailure::reason(partial, remaining));
        const Sum &read = copy.read;
        if (checked && checked->value(file) != read)
            return abandon(Mismatch);
        remaining -= read.size;
        written.insert(file, read);
    }

    QMap<QString, QByteArray> digests;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        Sum back;
        if (Checksums::sumOf(QDir(partial).filePath(it.key()), back) != Checksums::Read::Done || back != it.value())
            return abandon(Mismatch);
        digests.insert(it.key(), it.value().digest);
    }
    if (withChecksums) {
        const QByteArray text = Checksums::text(digests);
        const QString checksums = QDir(partial).filePath(Checksums::FileName);
        if (!AtomicFile::replace(checksums, text))
            return abandon(WriteFailure::reason(partial, text.size()));
        QFile back;
        if (RegularFile::open(back, checksums) != RegularFile::Opened::Yes || back.readAll() != text)
            return abandon(Mismatch);
    }

    if (FolderSync::sync(partial) != 0)
        return abandon(WriteFailure::writeError());
    if (QFileInfo::exists(parentDir.filePath(name)))
        return abandon(NameTaken);
    if (!parentDir.rename(partialName, name))
        return abandon(QFileInfo::exists(parentDir.filePath(name)) ? NameTaken : WriteFailure::reason(parent, 0));
    // The copy's name not yet on the disk: no copy to count on.
    if (FolderSync::sync(parent) != 0) {
        FolderRemoval::remove(parentDir.filePath(name));
        return failed(WriteFailure::writeError());
    }

    Result result;
    result.status = Result::Status::Done;
    result.name = name;
    result.path = parentDir.filePath(name);
    return result;
}

// The names of the copies in "Backup", oldest first: real folders with a
// copy's name, never links.
QStringList copyNames()
{
    QStringList names;
    const QDir dir(folder());
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name)) {
        if (CopyName::isCopy(name) && FolderRemoval::isRealFolder(dir.filePath(name)))
            names.append(name);
    }
    return names;
}

bool isCopyFolder(const QString &name)
{
    return CopyName::isCopy(name) && FolderRemoval::isRealFolder(QDir(folder()).filePath(name));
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
// also when either cannot be read or is not a regular file.
bool sameFile(const QString &one, const QString &other)
{
    QFile first;
    QFile second;
    const RegularFile::Opened a = RegularFile::open(first, one);
    const RegularFile::Opened b = RegularFile::open(second, other);
    if (a == RegularFile::Opened::Absent || b == RegularFile::Opened::Absent)
        return a == b;
    if (a != RegularFile::Opened::Yes || b != RegularFile::Opened::Yes || first.size() != second.size())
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

// Deletes what the rotation does not keep (never the copies in `keep`, nor
// today's), and our own working folders left over by a copy that was cut
// short at least a day ago. Each copy is first renamed out of the copies'
// names, so a deletion cut short never leaves a copy with missing files
// behind. Only real folders are touched, and no link in them is followed.
void rotate(const QStringList &keep)
{
    QDir dir(folder());
    for (const QString &name : Rotation::toDelete(copyNames(), now().date(), keep)) {
        if (!FolderRemoval::isRealFolder(dir.filePath(name)))
            continue;
        const QString doomed = DeletedPrefix + name + QLatin1Char('-') + randomTag();
        if (dir.rename(name, doomed))
            FolderRemoval::remove(dir.filePath(doomed));
    }
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks
                                                    | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        if ((name.startsWith(PartialPrefix) || name.startsWith(DeletedPrefix)) && !entry.isSymLink()
            && entry.lastModified() < dayAgo)
            FolderRemoval::remove(entry.filePath());
    }
}

// Both archives held against every other writer, the customers' first,
// each waiting the usual few seconds for a Save elsewhere to end.
class ArchiveLocks {
public:
    enum class State { Held, Busy, Failed };

    ArchiveLocks() { take(); }
    State state() const { return m_state; }

    // The locks given back and taken again on the files now under the
    // archives' names: after a rename into a name, a lock still held is on
    // the file that was replaced, which no one writes any more.
    void retake()
    {
        m_locks.clear();
        m_state = State::Held;
        take();
    }

private:
    void take()
    {
        for (const QString &file : archiveNames()) {
            auto lock = std::make_unique<ArchiveLock>(ArchiveFile::pathFor(file));
            if (!lock->held()) {
                m_state = lock->busy() ? State::Busy : State::Failed;
                m_locks.clear();
                return;
            }
            m_locks.push_back(std::move(lock));
            // A change cut short by a crash is put back before anything is
            // copied, so no copy holds a card half old and half new.
            try {
                ArchiveFile::rollBackUnfinishedUpdate(ArchiveFile::pathFor(file), recordSize(file));
            } catch (const ArchiveError &) {
                m_state = State::Failed;
                m_locks.clear();
                return;
            }
        }
    }

    State m_state = State::Held;
    std::vector<std::unique_ptr<ArchiveLock>> m_locks;
};

Result lockFailure(const ArchiveLocks &locks)
{
    return locks.state() == ArchiveLocks::State::Busy ? failed(Busy, Result::Status::Busy) : failed(NoAccess);
}

// A restore cut short, completed or undone; the caller holds the locks.
Finished finishUnderLocks()
{
    Finished finished;
    if (!ArchiveSwap::leftOver())
        return finished;
    const ArchiveSwap::Outcome outcome = ArchiveSwap::finish();
    finished.copyName = outcome.copyName;
    finished.safetyCopyName = outcome.safetyCopyName;
    finished.keptCopyName = outcome.keptCopyName;
    finished.reason = outcome.reason;
    switch (outcome.what) {
    case ArchiveSwap::Outcome::What::Nothing:
        finished.what = Finished::What::Nothing;
        break;
    case ArchiveSwap::Outcome::What::Done:
        finished.what = Finished::What::Completed;
        break;
    case ArchiveSwap::Outcome::What::Undone:
        finished.what = Finished::What::Undone;
        break;
    case ArchiveSwap::Outcome::What::NotUndone:
        finished.what = Finished::What::NotUndone;
        break;
    }
    return finished;
}

// A restore cut short finished under the locks, which are then taken again
// when it renamed anything; the caller checks their state before going on.
Finished finishAndRelock(ArchiveLocks &locks)
{
    const Finished finished = finishUnderLocks();
    if (finished.what != Finished::What::Nothing)
        locks.retake();
    return finished;
}

// A copy of the program folder's files into "Backup" under `name`, then
// the rotation.
Result copyIntoBackup(const QString &name)
{
    Result result = writeCopy(ProgramFolder::path(), folder(), name, BackupIsFile);
    if (result)
        rotate({result.name});
    return result;
}

// Checks the files `files` of the copy at path against its checksums, or,
// for a copy that has none, the archives' sizes against whole records.
// Returns why the copy cannot be used (empty when it can); `sums` gets what
// was read.
QString checkCopy(const QString &path, const QStringList &files, bool &verified, QMap<QString, Sum> &sums)
{
    QMap<QString, QByteArray> digests;
    QFile list;
    switch (RegularFile::open(list, QDir(path).filePath(Checksums::FileName))) {
    case RegularFile::Opened::Yes:
        if (!Checksums::parse(list.read(1 << 20), digests))
            return ChecksumsDamaged.arg(Checksums::FileName);
        verified = true;
        break;
    case RegularFile::Opened::Absent:
        verified = false;
        break;
    default:
        return ChecksumsDamaged.arg(Checksums::FileName);
    }
    for (const QString &file : files) {
        Sum sum;
        switch (Checksums::sumOf(QDir(path).filePath(file), sum)) {
        case Checksums::Read::Done:
            break;
        case Checksums::Read::NotRegular:
            return CopyNotRegular.arg(file);
        case Checksums::Read::Failed:
            return ReadError.arg(file);
        }
        if (verified) {
            if (digests.contains(file) && !sum.present)
                return CopyFileMissing.arg(file);
            if (sum.present && digests.value(file) != sum.digest)
                return CopyFileDamaged.arg(file);
        } else if (sum.present && archiveNames().contains(file) && sum.size % recordSize(file) != 0) {
            return CopyFileCut.arg(file);
        }
        sums.insert(file, sum);
    }
    return QString();
}

Count countOf(const QString &path, const QString &file)
{
    return count(QFileInfo(path).size(), recordSize(file));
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
    finishAndRelock(locks);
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
    finishAndRelock(locks);
    if (locks.state() != ArchiveLocks::State::Held)
        return lockFailure(locks);
    return copyIntoBackup(nameFor(now()));
}

Result copyTo(const QString &name, const QString &destination)
{
    const QString source = QDir(folder()).filePath(name);
    if (!isCopyFolder(name))
        return failed(NoSuchCopy);
    if (!QFileInfo(destination).isDir())
        return failed(NotAFolder);
    // A damaged copy is not spread; one without checksums stays without.
    bool verified = false;
    QMap<QString, Sum> sums;
    const QString damaged = checkCopy(source, fileNames(), verified, sums);
    if (!damaged.isEmpty())
        return failed(damaged);
    QString target = name;
    for (int n = 2; QFileInfo::exists(QDir(destination).filePath(target)); ++n)
        target = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return writeCopy(source, destination, target, NotAFolder, verified, &sums);
}

Examined examine(const QString &name)
{
    Examined examined;
    const QString source = QDir(folder()).filePath(name);
    if (!isCopyFolder(name)) {
        examined.reason = NoSuchCopy;
        return examined;
    }
    QMap<QString, Sum> sums;
    examined.reason = checkCopy(source, archiveNames(), examined.verified, sums);
    examined.copyCustomers = count(sums.value(CustomerRecord::FileName).size, CustomerRecord::Size);
    examined.copyRegister = count(sums.value(RegisterRecord::FileName).size, RegisterRecord::Size);
    examined.nowCustomers = countOf(ProgramFolder::filePath(CustomerRecord::FileName), CustomerRecord::FileName);
    examined.nowRegister = countOf(ProgramFolder::filePath(RegisterRecord::FileName), RegisterRecord::FileName);
    return examined;
}

Restored restore(const QString &name)
{
    Restored restored;
    auto fail = [&restored](const Result &why) {
        static_cast<Result &>(restored) = why;
        return restored;
    };
    const QString source = QDir(folder()).filePath(name);
    if (!isCopyFolder(name))
        return fail(failed(NoSuchCopy));

    ArchiveLocks locks;
    if (locks.state() != ArchiveLocks::State::Held)
        return fail(lockFailure(locks));
    // A restore left unfinished is finished first; one that cannot be is
    // overtaken by this one, which the user chose knowingly.
    finishAndRelock(locks);
    if (locks.state() != ArchiveLocks::State::Held)
        return fail(lockFailure(locks));

    bool verified = false;
    QMap<QString, Sum> wanted;
    const QString damaged = checkCopy(source, archiveNames(), verified, wanted);
    if (!damaged.isEmpty())
        return fail(failed(damaged));

    // The archives as they are now, kept before anything is replaced. No
    // rotation yet: it could take the very copy being restored.
    const Result safety = writeCopy(ProgramFolder::path(), folder(), nameFor(now()), BackupIsFile);
    if (!safety)
        return fail(safety);
    restored.safetyCopy = safety.name;

    ArchiveSwap::Plan plan;
    plan.copyName = name;
    plan.safetyCopyName = safety.name;
    plan.safetyCopyPath = safety.path;
    for (const QString &file : archiveNames()) {
        ArchiveSwap::Archive archive;
        archive.file = file;
        archive.source = QDir(source).filePath(file);
        archive.wanted = wanted.value(file);
        if (Checksums::sumOf(QDir(safety.path).filePath(file), archive.before) != Checksums::Read::Done)
            return fail(failed(Mismatch));
        plan.archives.append(archive);
    }
    const ArchiveSwap::Outcome swapped = ArchiveSwap::replace(plan);
    if (swapped.what != ArchiveSwap::Outcome::What::Done) {
        restored.archivesUnchanged = swapped.what == ArchiveSwap::Outcome::What::Undone;
        return fail(failed(swapped.reason));
    }

    rotate({safety.name, name});
    restored.status = Result::Status::Done;
    restored.name = name;
    restored.path = source;
    restored.customers = countOf(ProgramFolder::filePath(CustomerRecord::FileName), CustomerRecord::FileName);
    restored.registerCards = countOf(ProgramFolder::filePath(RegisterRecord::FileName), RegisterRecord::FileName);
    return restored;
}

Result keepAsTheyAre()
{
    return writeCopy(ProgramFolder::path(), folder(), nameFor(now()), BackupIsFile);
}

Finished finishInterruptedRestore()
{
    Finished finished;
    // Looked at first without the locks, so that most starts wait for no one.
    if (!ArchiveSwap::leftOver())
        return finished;
    ArchiveLocks locks;
    if (locks.state() != ArchiveLocks::State::Held) {
        // Another workstation holds the archives, maybe restoring right now:
        // it finishes its own work, or the next start does.
        finished.what = Finished::What::Busy;
        return finished;
    }
    return finishUnderLocks();
}

} // namespace Backups
