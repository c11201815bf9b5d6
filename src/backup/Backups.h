#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The copies of safety of the program's data: "Contatti.qrv",
// "Operazioni.qrv" and "unins000.dll" copied into a dated folder of
// "Backup" in the program folder (see CopyName), kept in rotation (see
// Rotation), listed, written elsewhere and restored.
//
// Every copy is written into a temporary folder beside its place, each file
// flushed and synced, then read back and compared with what was read from
// the original (size and BLAKE2b checksum); the checksums are kept with the
// copy (see Checksums). Only a copy that matches takes its name, by a
// rename. A copy that fails is removed and never listed. The archives are
// copied and restored under their write locks, so no workstation saves into
// them meanwhile. Only regular files are read, and only real folders that
// the program made are ever removed (see FolderRemoval).
namespace Backups {

inline const QString FolderName = QStringLiteral("Backup");

// The files of a copy, in this order: the customer archive, the register,
// the password file.
QStringList fileNames();
// The folder of the copies in the program folder.
QString folder();

// The moment that names a copy. Tests set their own clock; an empty
// function brings back the system's.
QDateTime now();
void setClock(const std::function<QDateTime()> &clock);

// Whole records of an archive of `bytes` bytes, and whether an incomplete
// remainder follows them (a damaged archive).
struct Count {
    qint64 records = 0;
    bool remainder = false;
};
Count count(qint64 bytes, int recordSize);

struct Copy {
    QString name;
    QString path;
    Count customers;
    Count registerCards;
    // The size of the copy's files together.
    qint64 bytes = 0;
};
// The copies in "Backup", newest first; other folders there, and links
// named like copies, are not copies.
QList<Copy> list();

// The list's heading and one line per copy, in fixed-width columns: date,
// customer cards, register cards, size. A "+" after a number of cards marks
// an archive with an incomplete remainder after its whole records.
QString listHeading();
QString listLine(const Copy &copy);
// "152", or "152+" with a remainder.
QString countText(const Count &count);
// "3,4 kB", "1,2 MB".
QString sizeText(qint64 bytes);

struct Result {
    enum class Status {
        Done,      // the copy is written and verified
        NotNeeded, // the automatic copy had nothing to do
        Busy,      // another workstation kept an archive locked
        Failed,    // see reason; nothing half-written is left behind
    };
    Status status = Status::Failed;
    // The copy made, or the folder written for copyTo.
    QString name;
    QString path;
    // Why it failed, as the end of an Italian sentence: lower case, no
    // full stop.
    QString reason;
    explicit operator bool() const { return status == Status::Done; }
};

// The automatic copy after the login: made into "Backup/AAAA-MM-GG" when
// today has no copy yet and a file differs from the newest copy (or there
// is none). The rotation follows a verified copy.
Result daily();
// A copy now: "Backup/AAAA-MM-GG", or "Backup/AAAA-MM-GG_hh-mm-ss" when the
// day already has one; then the rotation.
Result createNow();
// A copy of the program folder's files as they are now into "Backup", with
// no rotation; the caller holds the archives' locks.
Result keepAsTheyAre();
// Writes the copy `name` into `folder` (a removable disk, a network drive)
// in a folder of the copy's name, " (2)", " (3)"... added when that name is
// taken there; verified like every copy.
Result copyTo(const QString &name, const QString &folder);

// What a copy holds against the archives of now, before a restore.
struct Examined {
    // Why the copy cannot be restored (a damaged or missing file, named), as
    // the end of an Italian sentence; empty when it can.
    QString reason;
    // False for a copy without checksums (made by an earlier version): its
    // sizes were checked, its contents could not be.
    bool verified = false;
    Count copyCustomers;
    Count copyRegister;
    Count nowCustomers;
    Count nowRegister;
};
Examined examine(const QString &name);

struct Restored : Result {
    // The copy of the archives as they were before the restore.
    QString safetyCopy;
    // What the archives hold now.
    Count customers;
    Count registerCards;
    // False only when a failed restore could not put an archive back as it
    // was; the safety copy then holds it.
    bool archivesUnchanged = true;
};
// Checks the copy `name` (as examine), makes a copy of the current files (as
// createNow), then replaces both archives with those of the copy as one step
// (see ArchiveSwap), holding both archives' locks until they are read back.
// The password stays the one in use. On any failure the archives are put
// back as they were before.
Restored restore(const QString &name);

// A restore cut short (the program ended, the power went) completed or
// undone; called at start, before anything reads the archives.
struct Finished {
    enum class What { Nothing, Completed, Undone, NotUndone, Busy };
    What what = What::Nothing;
    QString copyName;
    QString safetyCopyName;
    // Completed over cards saved since the cut: the copy that keeps them.
    QString keptCopyName;
    QString reason;
};
Finished finishInterruptedRestore();

} // namespace Backups
