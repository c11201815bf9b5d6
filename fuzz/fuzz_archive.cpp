// A whole archive file of any length, as a copied folder or a USB stick may
// bring it: every reader goes through it, then a Save writes one card.
//
// Input: one byte of choices (bit 0: the register instead of the customer
// archive; bits 1-2: append a new card, or rewrite the first, the last or
// the second card), then the bytes of the file.
#include "FuzzSupport.h"

#include "customers/ArchiveFile.h"
#include "customers/CardStore.h"
#include "customers/CustomerRecord.h"
#include "export/ui/ExpClienti.h"
#include "export/ui/ExpRegistro.h"
#include "lists/ListLines.h"
#include "lists/ListSearch.h"
#include "register/RegisterRecord.h"
#include "summary/Statement.h"

#include <QDir>
#include <QFile>
#include <vector>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool isRegister = data[0] & 1;
    const int saveMode = (data[0] >> 1) & 3;
    const QByteArray content(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const QString folder = Fuzz::programFolder();
    const QString fileName = isRegister ? RegisterRecord::FileName : CustomerRecord::FileName;
    const RecordLayout &layout = isRegister ? RegisterRecord::layout() : CustomerRecord::layout();
    const int recordSize = layout.recordSize();
    const QString path = QDir(folder).filePath(fileName);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(content) == content.size());
    }
    const qint64 count = content.size() / recordSize;
    auto recordAt = [&](qint64 n) { return content.mid(n * recordSize, recordSize); };

    // The arrows of a card window.
    const CardStore::Outcome first = CardStore::move(fileName, recordSize, CardStore::Move::First, 0);
    const CardStore::Outcome last = CardStore::move(fileName, recordSize, CardStore::Move::Last, 0);
    if (count == 0) {
        FUZZ_CHECK(first.what == CardStore::Outcome::What::Empty);
        FUZZ_CHECK(last.what == CardStore::Outcome::What::Empty);
    } else {
        FUZZ_CHECK(first.what == CardStore::Outcome::What::Show && first.position == 1);
        FUZZ_CHECK(first.record == recordAt(0));
        FUZZ_CHECK(last.what == CardStore::Outcome::What::Show && last.position == count);
        FUZZ_CHECK(last.record == recordAt(count - 1));
        FUZZ_CHECK(CardStore::read(fileName, layout, count - 1) == layout.decode(recordAt(count - 1)));
    }

    // A list of every card, and the export grid.
    std::vector<ListEntry> entries;
    ListSearch::scan(fileName, layout, [](const QByteArray &) { return true; },
                     isRegister ? &ListLines::registerLine : &ListLines::customerLine, entries);
    FUZZ_CHECK(qint64(entries.size()) == count);
    for (qint64 n = 0; n < count; ++n) {
        FUZZ_CHECK(entries[n].record == n);
        const QByteArray record = recordAt(n);
        FUZZ_CHECK(entries[n].line == (isRegister ? ListLines::registerLine(record) : ListLines::customerLine(record)));
        const QStringList row = isRegister ? TfrmExpRegistro::rowOf(record) : TfrmExpClienti::rowOf(record);
        FUZZ_CHECK(row.size() == (isRegister ? TfrmExpRegistro::fileColumns() : TfrmExpClienti::fileColumns()).size());
    }

    // The income statement over all time: every card is listed, left out as
    // damaged or passed over for an empty amount, and nothing twice.
    if (isRegister) {
        QList<QByteArray> records;
        for (qint64 n = 0; n < count; ++n)
            records.append(recordAt(n));
        const Statement::Selection selection = Statement::select(
            {QString(), QString(), QStringLiteral("01/01/0001"), QStringLiteral("31/12/9999")}, records);
        qint64 empty = 0;
        for (const QByteArray &record : records)
            empty += Fuzz::referenceField(layout, record, RegisterRecord::Dovuto).isEmpty() ? 1 : 0;
        FUZZ_CHECK(qint64(selection.entries.size()) + selection.leftOut.size() + empty == count);
        FUZZ_CHECK(!Statement::totalText(selection.total.units()).isEmpty());
    }

    // Save: the card shown (the first one, or a blank card with a name) is
    // appended or written over a card; nothing else of the file changes.
    QStringList values = count > 0 ? layout.decode(recordAt(0)) : QStringList(layout.fieldCount());
    values[isRegister ? int(RegisterRecord::Cliente) : int(CustomerRecord::Cliente)] += QStringLiteral(" salvato");
    qint64 position = 0;
    if (count > 0 && saveMode == 1)
        position = 1;
    else if (count > 0 && saveMode == 2)
        position = count;
    else if (count > 1 && saveMode == 3)
        position = 2;
    const qint64 saved = CardStore::save(fileName, layout, values, position);
    const QByteArray after = readAll(path);
    const QByteArray stored = layout.encode(values);
    if (position == 0) {
        FUZZ_CHECK(saved == count + 1);
        FUZZ_CHECK(after.size() == (count + 1) * recordSize);
        FUZZ_CHECK(after.left(count * recordSize) == content.left(count * recordSize));
    } else {
        FUZZ_CHECK(saved == position);
        FUZZ_CHECK(after.size() == content.size());
        FUZZ_CHECK(after.left((position - 1) * recordSize) == content.left((position - 1) * recordSize));
        FUZZ_CHECK(after.mid(position * recordSize) == content.mid(position * recordSize));
    }
    FUZZ_CHECK(after.mid((saved - 1) * recordSize, recordSize) == stored);
    // What was saved reads back as the card, each text trimmed and cut.
    const QStringList back = CardStore::read(fileName, layout, saved - 1);
    for (int i = 0; i < layout.fieldCount(); ++i)
        FUZZ_CHECK(back.at(i) == Fuzz::referenceTrimmed(Fuzz::referenceTrimmed(values.at(i)).left(layout.capacity(i))));
    return 0;
}
