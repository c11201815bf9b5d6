/*
 * Reads and writes single cards of a fixed-record archive, each call opening an ArchiveFile, doing
 * its step and closing it. Card positions count from 1, with 0 for a new card, while ArchiveFile
 * indexes records from 0, so reads and writes pass position - 1; read() alone takes an index from
 * 0. save() is saveUnlessChanged() with an empty baseline, and saveFailureText() picks the message
 * for a failed save.
 */
#include "customers/CardStore.h"

#include "app/NoLinks.h"
#include "app/Text.h"
#include "customers/ArchiveFile.h"

#include <cerrno>

namespace CardStore {

const QString AccessErrorText = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

const QString BusyText = QStringLiteral(
    "Attenzione: l'archivio \u00E8 in uso da un'altra postazione.\r\n\r\n"
    "Riprovare tra qualche istante.");

const QString DiskFullText = QStringLiteral(
    "Attenzione: il disco che contiene la cartella del programma \u00E8 pieno e la scheda non \u00E8 "
    "stata salvata.\n\r\n\r"
    "Liberare spazio sul disco e riprovare: i dati presenti sullo schermo non sono andati persi.");

const QString WriteFailedText = QStringLiteral(
    "Attenzione: il disco non ha registrato la scheda, che non \u00E8 stata salvata.\n\r\n\r"
    "Controllare il disco (o la rete) che contiene la cartella del programma e riprovare: "
    "i dati presenti sullo schermo non sono andati persi.");

// Tested in this order, the first match deciding; any cause not named here gets the access text.
QString saveFailureText(const ArchiveError &error)
{
    if (error.diskFull())
        return DiskFullText;
    if (error.throughLink())
        return NoLinks::refusalText(error.path());
    if (error.cause() == EIO)
        return WriteFailedText;
    return AccessErrorText;
}

const QString ChangedElsewhereText = QStringLiteral(
    "Attenzione: questa scheda \u00E8 stata modificata da un'altra postazione dopo essere stata "
    "visualizzata.\r\n\r\n"
    "Si vogliono sostituire quelle modifiche con i dati presenti sullo schermo?");

qint64 save(const QString &fileName, const RecordLayout &layout, const QStringList &values,
            qint64 position)
{
    return saveUnlessChanged(fileName, layout, values, position, QStringList()).position;
}

SaveOutcome saveUnlessChanged(const QString &fileName, const RecordLayout &layout,
                              const QStringList &values, qint64 position, const QStringList &baseline)
{
    ArchiveFile file(fileName, layout.recordSize());
    // Locked before anything is read: the count of an append and the record
    // an update compares are then the ones it writes after.
    file.lockForWriting();
    file.openOrCreate();
    SaveOutcome outcome;
    // Only an update with a baseline is compared; an append has no earlier record to check.
    if (position > 0 && !baseline.isEmpty()) {
        const QStringList stored = layout.decode(file.read(position - 1));
        // Both sides are decoded fields, trimmed and cut to capacity, so a baseline taken from an
        // earlier outcome's fields matches when nobody else wrote.
        if (stored != baseline) {
            file.close();
            outcome.what = SaveOutcome::What::ChangedElsewhere;
            outcome.position = position;
            outcome.fields = stored;
            return outcome;
        }
    }
    const QByteArray record = layout.encode(values);
    // The result of append plus one is the new card's position: a result of 4 makes it card 5.
    if (position > 0)
        file.update(position - 1, record);
    else
        position = file.append(record) + 1;
    file.close();
    outcome.position = position;
    // Decoded from the bytes just written rather than copied from values, so a trimmed or cut
    // field comes back as stored and can serve as the next baseline.
    outcome.fields = layout.decode(record);
    return outcome;
}

QStringList read(const QString &fileName, const RecordLayout &layout, qint64 record)
{
    ArchiveFile file(fileName, layout.recordSize());
    file.openOrCreate();
    const QStringList values = layout.decode(file.read(record));
    file.close();
    return values;
}

void touch(const QString &fileName, int recordSize)
{
    ArchiveFile file(fileName, recordSize);
    file.openOrCreate();
    file.close();
}

Outcome move(const QString &fileName, int recordSize, Move move, qint64 position)
{
    ArchiveFile file(fileName, recordSize);
    file.openOrCreate();
    Outcome outcome;
    // Already on the first card: nothing to do, and the archive is not counted.
    if (move == Move::Previous && position == 1)
        return outcome;
    const qint64 count = file.count();
    if (count == 0) {
        // With no cards, Next also turns the shown card into a new one, while the other moves only
        // report the empty archive.
        outcome.what = move == Move::Next ? Outcome::What::EmptyForgetPosition : Outcome::What::Empty;
        return outcome;
    }
    qint64 target = 0;
    switch (move) {
    case Move::First:
        target = 1;
        break;
    case Move::Last:
        target = count;
        break;
    case Move::Next:
        // Next from the last card, or from past the end, stays put: with 5 cards, Next from 5
        // gives Nothing, from 3 it shows 4.
        if (position >= count)
            return outcome;
        target = position + 1;
        break;
    case Move::Previous:
        // Previous from a new card (0) goes to the first card.
        target = position == 0 ? 1 : position - 1;
        break;
    }
    outcome.record = file.read(target - 1);
    file.close();
    outcome.what = Outcome::What::Show;
    outcome.position = target;
    return outcome;
}

QString positionText(qint64 position)
{
    return position > 0 ? QString::number(position) : QString();
}

qint64 positionFromText(const QString &text)
{
    bool ok = false;
    const qint64 value = Text::trimmed(text).toLongLong(&ok);
    // Text that does not parse, or a value of 0 or less, gives 0: " 7 " gives 7, "-3" gives 0.
    return ok && value > 0 ? value : 0;
}

} // namespace CardStore
