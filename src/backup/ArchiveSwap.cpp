#include "backup/ArchiveSwap.h"

#include "app/AtomicFile.h"
#include "app/FolderSync.h"
#include "app/ProgramFolder.h"
#include "backup/Backups.h"
#include "backup/Reasons.h"
#include "backup/RegularFile.h"
#include "backup/WriteFailure.h"
#include "customers/ArchiveLock.h"
#include "customers/CustomerRecord.h"
#include "register/RegisterRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace ArchiveSwap {

namespace {

using Checksums::Sum;
using Locks = std::vector<std::unique_ptr<ArchiveLock>>;

using Reasons::ReadError;
const QString NotRegular = QStringLiteral("il file %1 della copia non \u00E8 un file ordinario");
const QString Changed = QStringLiteral("il file %1 della copia \u00E8 cambiato durante il ripristino");
using Reasons::Mismatch;
using Reasons::NoAccess;
const QString JournalDamaged = QStringLiteral("il file %1 nella cartella del programma \u00E8 danneggiato");
const QString SafetyCopyDamaged = QStringLiteral("la copia degli archivi di prima del ripristino \u00E8 danneggiata");
const QString SavedSince = QStringLiteral("dopo l'interruzione un'altra postazione ha salvato schede nel file %1, "
                                          "che \u00E8 stato lasciato com'\u00E8");
const QString SavedSinceBoth = QStringLiteral("dopo l'interruzione un'altra postazione ha salvato schede nei file "
                                              "%1 e %2, che sono stati lasciati come sono");

const QString Forward = QStringLiteral("avanti");
const QString Backward = QStringLiteral("indietro");

std::function<void(Step)> &probe()
{
    static std::function<void(Step)> value;
    return value;
}

void reached(Step step)
{
    if (probe())
        probe()(step);
}

const QStringList &archiveFiles()
{
    static const QStringList files{CustomerRecord::FileName, RegisterRecord::FileName};
    return files;
}

QString stagedPath(const QString &file)
{
    return ProgramFolder::filePath(file + StagedSuffix);
}

QString journalPath()
{
    return ProgramFolder::filePath(JournalName);
}


bool removeStaged()
{
    bool removed = true;
    for (const QString &file : archiveFiles()) {
        const QString staged = stagedPath(file);
        if (QFileInfo(staged).exists() || QFileInfo(staged).isSymLink())
            removed = QFile::remove(staged) && removed;
    }
    return FolderSync::sync(ProgramFolder::path()) == 0 && removed;
}

bool dropJournal()
{
    const bool dropped = QFile::remove(journalPath());
    return FolderSync::sync(ProgramFolder::path()) == 0 && dropped;
}

// The archive holds the bytes of `sum`; an archive that was not there is
// matched by an empty one, which is what the program makes of it.
bool holds(const QString &path, const Sum &sum)
{
    Sum now;
    if (Checksums::sumOf(path, now) != Checksums::Read::Done)
        return false;
    if (!sum.present)
        return now.size == 0;
    return now == sum;
}

// Writes the bytes of source (none when `wanted` is not present: an empty
// archive) into the staged file of `file`, checks them and locks it: the
// archive it becomes is held from its first moment in place.
QString stage(const QString &file, const QString &source, const Sum &wanted, Locks &locks)
{
    QFile in;
    if (wanted.present) {
        switch (RegularFile::open(in, source)) {
        case RegularFile::Opened::Yes:
            break;
        case RegularFile::Opened::NotRegular:
            return NotRegular.arg(file);
        default:
            return ReadError.arg(file);
        }
    }
    const QString staged = stagedPath(file);
    const Checksums::SummedCopy copy = Checksums::copySumming(in, staged);
    if (copy.readFailed)
        return ReadError.arg(file);
    if (!copy.written)
        return WriteFailure::reason(ProgramFolder::path(), wanted.size);
    if (wanted.present && copy.read != wanted)
        return Changed.arg(file);
    if (!holds(staged, wanted))
        return Mismatch;
    auto lock = std::make_unique<ArchiveLock>(staged, 0);
    if (!lock->held())
        return NoAccess;
    locks.push_back(std::move(lock));
    return QString();
}

// The staged file takes the archive's place; once renamed, the archive is
// among those replaced, even when the rename could not be synced.
bool putInPlace(const QString &file, QStringList &replaced)
{
    const bool renamed = std::rename(QFile::encodeName(stagedPath(file)).constData(),
                                     QFile::encodeName(ProgramFolder::filePath(file)).constData())
                         == 0;
    if (renamed)
        replaced.append(file);
    // A rename not yet on the disk may be lost in a power cut: not done.
    return FolderSync::sync(ProgramFolder::path()) == 0 && renamed;
}

QString sumText(const Sum &sum)
{
    return sum.present ? QStringLiteral("%1 %2").arg(sum.size).arg(QString::fromLatin1(sum.digest.toHex()))
                       : QStringLiteral("-");
}

bool readSum(const QString &text, Sum &sum)
{
    sum = Sum();
    if (text == QLatin1String("-"))
        return true;
    const QStringList parts = text.split(QLatin1Char(' '));
    bool number = false;
    if (parts.size() != 2 || parts[1].size() != 64)
        return false;
    sum.size = parts[0].toLongLong(&number);
    sum.digest = QByteArray::fromHex(parts[1].toLatin1());
    sum.present = number && sum.digest.size() == 32;
    return sum.present;
}

// The journal: what is replaced by what, and which way the swap goes;
// going back, which archives were replaced (only those are put back: one
// never replaced may hold a card saved since).
bool writeJournal(const Plan &plan, const QString &direction, const QStringList &replaced = {})
{
    QString text = QStringLiteral("# Ripristino degli archivi in corso: il programma lo completa al prossimo avvio."
                                  " Non eliminare questo file.\n");
    text += QStringLiteral("verso=%1\ncopia=%2\ncopia_di_prima=%3\n")
                .arg(direction, plan.copyName, plan.safetyCopyName);
    for (const Archive &archive : plan.archives) {
        text += QStringLiteral("nuovo %1=%2\n").arg(archive.file, sumText(archive.wanted));
        text += QStringLiteral("prima %1=%2\n").arg(archive.file, sumText(archive.before));
    }
    if (direction == Backward)
        text += QStringLiteral("sostituiti=%1\n").arg(replaced.join(QLatin1Char(',')));
    return bool(AtomicFile::replace(journalPath(), text.toUtf8()));
}

bool readJournal(Plan &plan, QString &direction, QStringList &replaced)
{
    QFile file;
    if (RegularFile::open(file, journalPath()) != RegularFile::Opened::Yes)
        return false;
    const QByteArray bytes = file.read(1 << 16);
    QMap<QString, QString> values;
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (!line.startsWith(QLatin1Char('#')) && equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1));
    }
    direction = values.value(QStringLiteral("verso"));
    replaced = values.value(QStringLiteral("sostituiti")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    plan.copyName = values.value(QStringLiteral("copia"));
    plan.safetyCopyName = values.value(QStringLiteral("copia_di_prima"));
    plan.safetyCopyPath = QDir(Backups::folder()).filePath(plan.safetyCopyName);
    plan.archives.clear();
    for (const QString &file : archiveFiles()) {
        Archive archive;
        archive.file = file;
        archive.source = QDir(plan.safetyCopyPath).filePath(file);
        if (!readSum(values.value(QStringLiteral("nuovo ") + file), archive.wanted)
            || !readSum(values.value(QStringLiteral("prima ") + file), archive.before))
            return false;
        plan.archives.append(archive);
    }
    return (direction == Forward || direction == Backward) && !plan.safetyCopyName.isEmpty()
           && !plan.safetyCopyName.contains(QLatin1Char('/'));
}

Outcome outcome(const Plan &plan, Outcome::What what, const QString &reason = QString())
{
    Outcome result;
    result.what = what;
    result.reason = reason;
    result.copyName = plan.copyName;
    result.safetyCopyName = plan.safetyCopyName;
    return result;
}

// The archives replaced back as they were before, from the copy made
// before; the journal turned backward first, so that a crash meanwhile goes
// on the same way. Only an archive that still holds what the restore put
// there is put back: one another workstation has saved into since is left
// alone, and named. `heldSince`: the restore has held the archives since it
// replaced them, so what they hold now is its own (a read-back that failed).
Outcome putBack(Plan plan, const QStringList &replaced, const QString &reason, bool heldSince = false)
{
    for (Archive &archive : plan.archives) {
        Sum now;
        if (heldSince && replaced.contains(archive.file)
            && Checksums::sumOf(ProgramFolder::filePath(archive.file), now) == Checksums::Read::Done)
            archive.wanted = now;
    }
    if (!writeJournal(plan, Backward, replaced))
        return outcome(plan, Outcome::What::NotUndone, reason.isEmpty() ? WriteFailure::writeError() : reason);
    reached(Step::UndoBegun);
    removeStaged();
    Locks locks;
    QStringList savedSince;
    QStringList returned;
    for (int n = 0; n < plan.archives.size(); ++n) {
        const Archive &archive = plan.archives[n];
        const QString path = ProgramFolder::filePath(archive.file);
        if (!replaced.contains(archive.file) || holds(path, archive.before))
            continue;
        if (!holds(path, archive.wanted)) {
            savedSince.append(archive.file);
            continue;
        }
        const QString kept = QDir(plan.safetyCopyPath).filePath(archive.file);
        const QString why = stage(archive.file, kept, archive.before, locks);
        if (!why.isEmpty() || !putInPlace(archive.file, returned)) {
            removeStaged();
            const QString cause = why.isEmpty() ? WriteFailure::writeError()
                                  : why == Changed.arg(archive.file) ? SafetyCopyDamaged
                                                                      : why;
            return outcome(plan, Outcome::What::NotUndone, reason.isEmpty() ? cause : reason);
        }
        reached(n == 0 ? Step::CustomersPutBack : Step::RegisterPutBack);
    }
    // Another start would find the same: the journal goes also then.
    if (!dropJournal())
        return outcome(plan, Outcome::What::NotUndone, WriteFailure::writeError());
    if (!savedSince.isEmpty())
        return outcome(plan, Outcome::What::NotUndone,
                       savedSince.size() == 1 ? SavedSince.arg(savedSince[0])
                                              : SavedSinceBoth.arg(savedSince[0], savedSince[1]));
    return outcome(plan, Outcome::What::Undone, reason);
}

} // namespace

Outcome replace(const Plan &plan)
{
    removeStaged();
    Locks locks;
    for (int n = 0; n < plan.archives.size(); ++n) {
        const Archive &archive = plan.archives[n];
        const QString why = stage(archive.file, archive.source, archive.wanted, locks);
        if (!why.isEmpty()) {
            removeStaged();
            return outcome(plan, Outcome::What::Undone, why);
        }
        reached(n == 0 ? Step::CustomersStaged : Step::RegisterStaged);
    }
    if (!writeJournal(plan, Forward)) {
        removeStaged();
        return outcome(plan, Outcome::What::Undone,
                       WriteFailure::reason(ProgramFolder::path(), 4096));
    }
    reached(Step::JournalWritten);

    QStringList replaced;
    for (int n = 0; n < plan.archives.size(); ++n) {
        if (!putInPlace(plan.archives[n].file, replaced))
            return putBack(plan, replaced, WriteFailure::writeError(), true);
        reached(n == 0 ? Step::CustomersReplaced : Step::RegisterReplaced);
    }
    for (const Archive &archive : plan.archives) {
        if (!holds(ProgramFolder::filePath(archive.file), archive.wanted))
            return putBack(plan, replaced, Mismatch, true);
    }
    reached(Step::ReadBack);
    if (!dropJournal())
        return outcome(plan, Outcome::What::NotUndone, WriteFailure::writeError());
    reached(Step::JournalDropped);
    return outcome(plan, Outcome::What::Done);
}

Outcome finish()
{
    Plan plan;
    if (!QFileInfo::exists(journalPath())) {
        removeStaged();
        return outcome(plan, Outcome::What::Nothing);
    }
    QString direction;
    QStringList replaced;
    if (!readJournal(plan, direction, replaced))
        return outcome(plan, Outcome::What::NotUndone, JournalDamaged.arg(JournalName));
    if (direction == Backward)
        return putBack(plan, replaced, QString());

    // Forward: what is still staged goes into place; a staged file is gone
    // only when its rename was done.
    Locks locks;
    QStringList pending;
    for (const Archive &archive : plan.archives) {
        if (QFileInfo::exists(stagedPath(archive.file)))
            pending.append(archive.file);
        else
            replaced.append(archive.file);
    }
    for (const QString &file : pending) {
        auto lock = std::make_unique<ArchiveLock>(stagedPath(file), 0);
        const Archive &archive = plan.archives[archiveFiles().indexOf(file)];
        if (!lock->held() || !holds(stagedPath(file), archive.wanted))
            return putBack(plan, replaced, QString());
        locks.push_back(std::move(lock));
    }
    // Another workstation may have saved since the cut: into an archive not
    // yet replaced, which going forward would drop. Back is then the way
    // that loses nothing, when the archives already replaced hold only the
    // copy's cards.
    bool savedIntoPending = false;
    bool savedIntoReplaced = false;
    for (const Archive &archive : plan.archives) {
        const QString path = ProgramFolder::filePath(archive.file);
        if (pending.contains(archive.file))
            savedIntoPending = savedIntoPending || !holds(path, archive.before);
        else
            savedIntoReplaced = savedIntoReplaced || !holds(path, archive.wanted);
    }
    if (savedIntoPending && !savedIntoReplaced)
        return putBack(plan, replaced, QString());
    QString kept;
    if (savedIntoPending) {
        const Backups::Result copy = Backups::keepAsTheyAre();
        if (!copy)
            return outcome(plan, Outcome::What::NotUndone, copy.reason);
        kept = copy.name;
    }
    for (const QString &file : pending) {
        if (!putInPlace(file, replaced))
            return putBack(plan, replaced, QString());
    }
    Outcome done = outcome(plan, dropJournal() ? Outcome::What::Done : Outcome::What::NotUndone,
                           QString());
    if (done.what == Outcome::What::NotUndone)
        done.reason = WriteFailure::writeError();
    done.keptCopyName = kept;
    return done;
}

bool leftOver()
{
    if (QFileInfo::exists(journalPath()))
        return true;
    for (const QString &file : archiveFiles()) {
        if (QFileInfo::exists(stagedPath(file)) || QFileInfo(stagedPath(file)).isSymLink())
            return true;
    }
    return false;
}

void setProbe(const std::function<void(Step)> &newProbe)
{
    probe() = newProbe;
}

} // namespace ArchiveSwap
