#pragma once

#include "backup/Checksums.h"

#include <QList>
#include <QString>
#include <functional>

// Puts the archives of a copy in place of both archives as one step that a
// crash cannot leave half done. Each new archive is first written beside
// its archive ("Contatti.qrv.ripristino"), synced, checked and locked; then
// a journal in the program folder ("Ripristino_in_corso.txt") records what
// is replaced by what; only then the new files are renamed into place, read
// back, and the journal is dropped. The locks of the new files are taken
// before their renames, so no Save of another workstation writes into a
// restored archive before the restore is over.
//
// A restore cut short leaves the journal: finish() (at every start, before
// anything reads the archives) completes the renames, or puts back the
// archives already replaced from the copy made before the restore: when a
// rename cannot be done, or when another workstation has saved since into
// an archive not yet replaced (going forward would drop that card). Either
// way both archives come from the same side, but for an archive replaced
// that another workstation has saved into since: it is not put back, and
// the outcome names it. Going forward over such cards in both archives,
// the archives as they are are first kept in a copy, named in the outcome.
//
// The caller holds both archives' locks (ArchiveLock) around each call.
namespace ArchiveSwap {

inline const QString JournalName = QStringLiteral("Ripristino_in_corso.txt");
inline const QString StagedSuffix = QStringLiteral(".ripristino");

// One archive of the swap: its file name, the file whose bytes go into its
// place (none: an empty archive), those bytes' sum, and the archive's sum
// before the swap (not present: there was none). The copy made before
// holds those bytes.
struct Archive {
    QString file;
    QString source;
    Checksums::Sum wanted;
    Checksums::Sum before;
};

struct Plan {
    QString copyName;        // the copy restored
    QString safetyCopyName;  // the copy of the archives as they were
    QString safetyCopyPath;
    QList<Archive> archives; // the customers', then the register
};

struct Outcome {
    enum class What {
        Nothing,   // finish(): no restore was cut short
        Done,      // the archives are the copy's
        Undone,    // the archives are those of before
        NotUndone, // some archive could not be put back, or was left as saved since,
                   // or the journal could not be dropped; the copy of before holds
                   // the archives of before
    };
    What what = What::Nothing;
    // Why it was not done, as the end of an Italian sentence.
    QString reason;
    QString copyName;
    QString safetyCopyName;
    // Done over cards saved since the cut: the copy that keeps them.
    QString keptCopyName;
};

Outcome replace(const Plan &plan);
Outcome finish();
// True when a journal or a staged file is there to be dealt with.
bool leftOver();

// The steps of a swap, in order; a probe set by the tests is called after
// each (to end the process there, as a crash would).
enum class Step {
    CustomersStaged,
    RegisterStaged,
    JournalWritten,
    CustomersReplaced,
    RegisterReplaced,
    ReadBack,
    JournalDropped,
    UndoBegun,
    CustomersPutBack,
    RegisterPutBack,
};
void setProbe(const std::function<void(Step)> &probe);

} // namespace ArchiveSwap
