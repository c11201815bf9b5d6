/*
 * Checks the byte layout of the register file: 20 fields, each a length byte followed by room for
 * its capacity, in a record of 2373 bytes. The tests save lists of field values through
 * CardStore::save with the layout of RegisterRecord into a TestFolder. They then read the file
 * back by offset and decode a record with the same layout. Saving at position 0 appends and
 * returns the new 1-based position; saving at a given position rewrites that record alone.
 */
#include "customers/CardStore.h"
#include "register/RegisterRecord.h"

#include "TestFolder.h"

#include <QtTest>

namespace {

// Builds a record's values with every field empty except the customer and DaSaldare, set to
// Flag::No, the state of an unticked box.
QStringList card(const QString &customer)
{
    QStringList values;
    for (int i = 0; i < RegisterRecord::FieldCount; ++i)
        values.append(QString());
    values[RegisterRecord::Cliente] = customer;
    values[RegisterRecord::DaSaldare] = Flag::No;
    return values;
}

// Position 0 appends a record; any other value rewrites that 1-based record. The value returned is
// the record's position.
qint64 save(const QStringList &values, qint64 position = 0)
{
    return CardStore::save(RegisterRecord::FileName, RegisterRecord::layout(), values, position);
}

} // namespace

class RegisterFileTest : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void recordBytes();
    void updateRewritesOnlyItsRecord();
};

void RegisterFileTest::layout_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("capacity");

    struct Row { int field; const char *name; int offset; int capacity; };
    using namespace RegisterRecord;
    // Each offset is the previous offset plus its capacity plus one length byte: NumDoc 0 + 20 + 1
    // = 21 for DataDoc, then 21 + 10 + 1 = 32 for Cliente. The last field ends at 2122 + 250 + 1 =
    // 2373, the record size.
    const Row rows[] = {
        {NumDoc, "NumDoc", 0, 20},       {DataDoc, "DataDoc", 21, 10},    {Cliente, "Cliente", 32, 50},
        {CodFisc, "CodFisc", 83, 16},    {Data, "Data", 100, 10},         {Codice, "Codice", 111, 30},
        {Tipologia, "Tipologia", 142, 50}, {Servizi, "Servizi", 193, 120}, {Dettagli, "Dettagli", 314, 250},
        {Dovuto, "Dovuto", 565, 15},     {Acconto, "Acconto", 581, 15},   {Saldo, "Saldo", 597, 15},
        {Note, "Note", 613, 250},        {DaSaldare, "DaSaldare", 864, 2}, {File01, "File01", 867, 250},
        {File02, "File02", 1118, 250},   {File03, "File03", 1369, 250},   {Desc01, "Desc01", 1620, 250},
        {Desc02, "Desc02", 1871, 250},   {Desc03, "Desc03", 2122, 250},
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << row.field << QString::fromLatin1(row.name) << row.offset << row.capacity;
}

void RegisterFileTest::layout()
{
    QFETCH(int, field);
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(int, capacity);
    const RecordLayout &layout = RegisterRecord::layout();
    QCOMPARE(layout.fieldCount(), 20);
    QCOMPARE(layout.recordSize(), 2373);
    QCOMPARE(QString::fromLatin1(layout.name(field)), name);
    QCOMPARE(layout.offset(field), offset);
    QCOMPARE(layout.capacity(field), capacity);
}

void RegisterFileTest::recordBytes()
{
    TestFolder folder;
    // The blanks around the customer are dropped on saving, and the amount longer than 15
    // characters is cut, as the byte checks below show.
    QStringList first = card(QStringLiteral("  Rossi Mario  "));
    first[RegisterRecord::DaSaldare] = Flag::Yes;
    first[RegisterRecord::Data] = QStringLiteral("05/03/2022");
    first[RegisterRecord::Dovuto] = QStringLiteral("1234567890123,45678");
    first[RegisterRecord::Acconto] = QStringLiteral("120");
    first[RegisterRecord::Servizi] = QStringLiteral("Caff\u00E8");
    // The first save into an empty file gives position 1, the second gives 2.
    QCOMPARE(save(first), qint64(1));
    QCOMPARE(save(card(QStringLiteral("Bianchi"))), qint64(2));

    const QByteArray file = folder.read(RegisterRecord::FileName);
    QCOMPARE(file.size(), 2 * 2373);
    // The flag: "Sì" ticked, "No" unticked.
    QCOMPARE(file.mid(864, 3), QByteArray("\x02\x53\xEC"));
    QCOMPARE(file.mid(2373 + 864, 3), QByteArray("\x02\x4E\x6F"));
    // An empty issue date is a length byte 0.
    QCOMPARE(file.at(21), '\0');
    QCOMPARE(file.mid(100, 11), QByteArray("\x0a" "05/03/2022"));
    // A length byte of 11, then the trimmed text; the bytes after the text, up to the capacity,
    // are not checked.
    QCOMPARE(file.mid(32, 12), QByteArray("\x0b" "Rossi Mario"));
    // Amounts are text as given, cut to 15 characters.
    QCOMPARE(file.mid(565, 16), QByteArray("\x0f" "1234567890123,4"));
    QCOMPARE(file.mid(581, 4), QByteArray("\x03" "120"));
    // The accented letter takes one byte in the file, so the five-character word has length byte
    // 5.
    QCOMPARE(file.mid(193, 6), QByteArray("\x05" "Caff\xE8"));

    // decode turns the first record back into values: the trimmed name, the flag and the cut
    // amount.
    QStringList back = RegisterRecord::layout().decode(file.left(2373));
    QCOMPARE(back.value(RegisterRecord::Cliente), QStringLiteral("Rossi Mario"));
    QCOMPARE(back.value(RegisterRecord::DaSaldare), Flag::Yes);
    QCOMPARE(back.value(RegisterRecord::Dovuto), QStringLiteral("1234567890123,4"));
}

void RegisterFileTest::updateRewritesOnlyItsRecord()
{
    TestFolder folder;
    for (const char *name : {"Uno", "Due", "Tre"})
        save(card(QLatin1String(name)));
    const QByteArray before = folder.read(RegisterRecord::FileName);
    QStringList changed = card(QStringLiteral("Due bis"));
    // Rewriting record 2 returns 2, keeps the file at 3 × 2373 bytes and leaves records 1 and 3
    // byte for byte as they were.
    QCOMPARE(save(changed, 2), qint64(2));
    const QByteArray after = folder.read(RegisterRecord::FileName);
    QCOMPARE(after.size(), 3 * 2373);
    QCOMPARE(after.left(2373), before.left(2373));
    QCOMPARE(after.mid(2 * 2373), before.mid(2 * 2373));
    // The customer of record 2 sits at 2373 + 32; 7 is the length of the new name.
    QCOMPARE(after.mid(2373 + 32, 8), QByteArray("\x07" "Due bis"));
}

// Guiless, because only files are written and read; no widget is made.
QTEST_GUILESS_MAIN(RegisterFileTest)
#include "tst_registerfile.moc"
