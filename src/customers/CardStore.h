#pragma once

#include "customers/RecordLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The archive side of the card windows' Save and arrow commands, shared by
// the customer and the register card, and of the list windows opening a
// card. Every function opens the archive,
// does its work and closes it again; failures throw ArchiveError.
namespace CardStore {

// The access-error text both card windows show.
extern const QString AccessErrorText;

// Position 0 means a new card: it is appended. Otherwise record position-1
// is rewritten in place. Returns the card's position.
qint64 save(const QString &fileName, const RecordLayout &layout, const QStringList &values,
            qint64 position);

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
