#pragma once

#include "customers/RecordLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class ArchiveError;

// The archive side of the card windows' Save and arrow commands, shared by
// the customer and the register card, and of the list windows opening a
// card. Every function opens the archive,
// does its work and closes it again; failures throw ArchiveError.
namespace CardStore {

// The access-error text both card windows show.
extern const QString AccessErrorText;
// The warning of a Save that found the archive locked by another copy of the
// program for the whole wait (ArchiveBusy).
extern const QString BusyText;
// A Save that found the disk full.
extern const QString DiskFullText;
// A Save whose bytes the disk did not take (a failed write or sync).
extern const QString WriteFailedText;
// What a failed Save tells the user: the disk full, a link where the
// archive should be (naming it), a disk that failed to keep the card, or
// the access error.
QString saveFailureText(const ArchiveError &error);

// The question of a Save that finds its card changed by another copy.
extern const QString ChangedElsewhereText;

// Position 0 means a new card: it is appended. Otherwise record position-1
// is rewritten in place. Returns the card's position. Both under the
// archive's write lock (ArchiveBusy when another copy keeps it), synced to
// the disk before it returns.
qint64 save(const QString &fileName, const RecordLayout &layout, const QStringList &values,
            qint64 position);

struct SaveOutcome {
    // Saved: `fields` are the fields now in the record, as written.
    // ChangedElsewhere: nothing was written; `fields` are the fields found
    // in the record, which differ from the baseline.
    enum class What { Saved, ChangedElsewhere } what = What::Saved;
    qint64 position = 0;
    QStringList fields;
};

// As save(), but an update first reads the record again under the lock and
// writes only when its decoded fields are still `baseline` (the fields the
// window last read from or wrote to it). An empty baseline, or a new card,
// writes without looking.
SaveOutcome saveUnlessChanged(const QString &fileName, const RecordLayout &layout,
                              const QStringList &values, qint64 position, const QStringList &baseline);

// The decoded fields of record number `record` (from 0), for a list window
// opening the card a line came from.
QStringList read(const QString &fileName, const RecordLayout &layout, qint64 record);

// Proves that the archive can be opened (or created); reads nothing.
void touch(const QString &fileName, int recordSize);

enum class Move { First, Previous, Next, Last };

struct Outcome {
    enum class What {
        Show,          // show record with its position
        Nothing,       // no change, no message
        Empty,         // the archive holds no card: tell the user
        EmptyForgetPosition // as Empty, and the card becomes a new card
    } what = What::Nothing;
    qint64 position = 0;
    QByteArray record;
};

// position is the card shown (0 for a new card). Reads only the record it
// needs.
Outcome move(const QString &fileName, int recordSize, Move move, qint64 position);

// The CardPosition label's text: empty for 0.
QString positionText(qint64 position);
// 0 for an empty (or unreadable) label.
qint64 positionFromText(const QString &text);

} // namespace CardStore
