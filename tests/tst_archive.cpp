/*
 * Checks with Qt Test the Windows-1252 text conversion, the fixed-size customer record layout and
 * the card archive kept on disk. The conversion tests compare Text and RecordBytes with expected
 * bytes and characters. The layout tests encode and decode whole records through
 * CustomerRecord::layout(). The archive tests save cards with CardStore inside their own
 * TestFolder, then read the raw file and check bytes at offsets worked out from the record size
 * and the layout.
 */
#include "app/Text.h"
#include "customers/ArchiveFile.h"
#include "customers/CardStore.h"
#include "customers/CustomerRecord.h"
#include "lists/RecordBytes.h"

#include "TestFolder.h"
#include "app/ProgramFolder.h"

#include <QtTest>

namespace {

// Builds one empty string per field so every field index is valid, then sets only Cliente to the
// given name.
QStringList card(const QString &name)
{
    QStringList values;
    for (int i = 0; i < CustomerRecord::FieldCount; ++i)
        values.append(QString());
    values[CustomerRecord::Cliente] = name;
    return values;
}

// The length byte opening a field sits at record × CustomerRecord::Size plus the field's offset;
// it is read unsigned so lengths above 127 stay positive.
int lengthByte(const QByteArray &file, int record, int field)
{
    return static_cast<unsigned char>(
        file.at(record * CustomerRecord::Size + CustomerRecord::layout().offset(field)));
}

// Returns the bytes a field stores: as many as its length byte says, starting just after it; mid
// stops at the end of the array instead of failing when the length runs past it.
QByteArray fieldBytes(const QByteArray &file, int record, int field)
{
    const int offset = record * CustomerRecord::Size + CustomerRecord::layout().offset(field);
    return file.mid(offset + 1, static_cast<unsigned char>(file.at(offset)));
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name without it.
class ArchiveTest : public QObject {
    Q_OBJECT
private slots:
    void cp1252_data();
    void cp1252();
    void nearestLetters_data();
    void nearestLetters();
    void everyByteBothWays();
    void trimming();
    void layoutOffsets();
    void savedCardBytes();
    void updateRewritesOnlyItsRecord();
    void remainderIgnoredAndOverwritten();
    void damagedLengthByteStaysInItsField();
    void unopenableFileIsNeverReplaced();
    void missingFileIsCreatedEmpty();
};

void ArchiveTest::cp1252_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("e grave") << QStringLiteral("\u00E8") << QByteArray("\xE8");
    QTest::newRow("flag") << QStringLiteral("S\u00EC") << QByteArray("\x53\xEC");
    QTest::newRow("euro") << QStringLiteral("\u20AC 5") << QByteArray("\x80 5");
    QTest::newRow("quotes") << QStringLiteral("\u201Cx\u201D") << QByteArray("\x93x\x94");
    QTest::newRow("outside code page") << QStringLiteral("a\u0101b") << QByteArray("a?b");
    // A character outside the BMP becomes a single '?', not one per UTF-16 unit of its surrogate
    // pair.
    QTest::newRow("outside, surrogate pair") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
}

void ArchiveTest::cp1252()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Text::toCp1252(text), bytes);
    // Decoding back is only checked when nothing was replaced, since a '?' cannot return to the
    // character it stood for.
    if (!bytes.contains('?'))
        QCOMPARE(Text::fromCp1252(bytes), text);
}

void ArchiveTest::nearestLetters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("missing"); // the characters, joined by "|"
    QTest::addColumn<QString>("nearest"); // "-" when there is none
    QTest::newRow("held") << QStringLiteral("Citt\u00E0 \u20AC ?") << "" << QStringLiteral("Citt\u00E0 \u20AC ?");
    QTest::newRow("Polish") << QStringLiteral("Wa\u0142\u0119sa \u0141ukasz")
                            << QStringLiteral("\u0142|\u0119|\u0141") << "Walesa Lukasz";
    // Each missing character is listed once, in order of first appearance: the second ť is not
    // repeated, and š is absent because the code page holds it.
    QTest::newRow("Czech, once each") << QStringLiteral("\u010Ce\u0161\u0165\u0165") << QStringLiteral("\u010C|\u0165")
                                      << QStringLiteral("Ce\u0161tt");
    QTest::newRow("Croatian and Turkish") << QStringLiteral("\u0110uro \u0131\u015F") << QStringLiteral("\u0110|\u0131|\u015F")
                                          << "Duro is";
    QTest::newRow("ligature") << QStringLiteral("\uFB01le") << QStringLiteral("\uFB01") << "file";
    // Cyrillic and characters beyond U+FFFF have no nearest letter, so nearestCp1252 returns
    // false.
    QTest::newRow("Cyrillic") << QStringLiteral("\u0416a") << QStringLiteral("\u0416") << "-";
    QTest::newRow("beyond U+FFFF") << QStringLiteral("a\U0001F600") << QStringLiteral("\U0001F600") << "-";
}

// Letters Windows-1252 lacks are found whole, and their nearest letters are
// ones it holds.
void ArchiveTest::nearestLetters()
{
    QFETCH(QString, text);
    QFETCH(QString, missing);
    QFETCH(QString, nearest);
    QCOMPARE(Text::notInCp1252(text).join(QLatin1Char('|')), missing);
    // The sentinel shows that a failed search leaves the output string as it was.
    QString result = QStringLiteral("untouched");
    const bool found = Text::nearestCp1252(text, &result);
    QCOMPARE(found ? result : QStringLiteral("-"), nearest);
    if (found)
        QCOMPARE(Text::fromCp1252(Text::toCp1252(result)), result);
    else
        QCOMPARE(result, QStringLiteral("untouched"));
}

// Every byte decodes to its character and that character encodes back to
// the byte; the five bytes the code page leaves unused stand for the control
// characters of the same code. The table is written out here, apart from
// the code it checks.
void ArchiveTest::everyByteBothWays()
{
    const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (int b = 0; b < 256; ++b) {
        // Bytes 0x80 to 0x9F take their character from the table; every other byte stands for the
        // code point of the same value, e.g. 0xE8 for U+00E8.
        const QChar expected(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
        const QByteArray byte(1, char(b));
        QCOMPARE(Text::fromCp1252(byte), QString(expected));
        QCOMPARE(Text::toCp1252(QString(expected)), byte);
        // RecordBytes works one byte at a time and gives -1 for a character with no byte, as the
        // next loop checks.
        QCOMPARE(RecordBytes::decode(static_cast<unsigned char>(b)), expected);
        QCOMPARE(RecordBytes::encode(expected), b);
    }
    // The other controls of that range are no character of the code page.
    for (char16_t c = 0x80; c < 0xA0; ++c) {
        // These five map to themselves and were already checked in the loop above.
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            continue;
        QCOMPARE(Text::toCp1252(QString(QChar(c))), QByteArray("?"));
        QCOMPARE(RecordBytes::encode(QChar(c)), -1);
    }
    // A field holding all 256 bytes comes back from a decode and an encode
    // byte for byte (but for the blanks a stored text never starts with).
    QByteArray all;
    // Starting at 33 leaves out space and the control bytes below it, giving 223 bytes.
    for (int b = 33; b < 256; ++b)
        all.append(char(b));
    QStringList values = card(QStringLiteral("x"));
    values[CustomerRecord::Note] = Text::fromCp1252(all);
    const QByteArray record = CustomerRecord::layout().encode(values);
    // left(250) keeps all 223 bytes, so the whole run must be stored in Note.
    QCOMPARE(fieldBytes(record, 0, CustomerRecord::Note), all.left(250));
    // Decoding and re-encoding must give back every byte of the record, not only the Note field.
    QCOMPARE(CustomerRecord::layout().encode(CustomerRecord::layout().decode(record)), record);
}

void ArchiveTest::trimming()
{
    // ASCII whitespace such as tab, CR and LF is stripped, but the no-break space U+00A0 is kept.
    QCOMPARE(Text::trimmed(QStringLiteral("\t  Rossi \r\n")), QStringLiteral("Rossi"));
    QCOMPARE(Text::trimmed(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0"));
    // Case changes touch only ASCII letters; à and À stay as they are.
    QCOMPARE(Text::upperAscii(QStringLiteral("citt\u00E0 m")), QStringLiteral("CITT\u00E0 M"));
    QCOMPARE(Text::lowerAscii(QStringLiteral("CITT\u00C0 M")), QStringLiteral("citt\u00C0 m"));
}

void ArchiveTest::layoutOffsets()
{
    const RecordLayout &layout = CustomerRecord::layout();
    // These pin the byte positions that the file tests below read directly, such as Ricontatta at
    // 1973.
    QCOMPARE(layout.recordSize(), 3482);
    QCOMPARE(layout.offset(CustomerRecord::Sesso), 136);
    QCOMPARE(layout.offset(CustomerRecord::CodFisc), 726);
    QCOMPARE(layout.offset(CustomerRecord::Ricontatta), 1973);
    QCOMPARE(layout.offset(CustomerRecord::File01), 1976);
    QCOMPARE(layout.offset(CustomerRecord::Desc03), 3231);
}

void ArchiveTest::savedCardBytes()
{
    TestFolder folder;
    // The surrounding spaces are trimmed before storing, leaving "Caffè Rossi": 11 characters, one
    // byte each in Windows-1252.
    QStringList values = card(QStringLiteral("  Caff\u00E8 Rossi  "));
    values[CustomerRecord::Note] = QString(60, QLatin1Char('n'));
    // 300 characters are more than the field holds, so only 250 bytes are stored.
    values[CustomerRecord::Estremi] = QString(300, QLatin1Char('x'));
    values[CustomerRecord::Ricontatta] = QStringLiteral("S\u00EC");
    // Index 0 appends a card, and save returns its record number counted from 1.
    QCOMPARE(CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), values, 0), 1);
    // 60 characters in Cliente are stored cut to 50.
    values[CustomerRecord::Cliente] = QString(60, QLatin1Char('A'));
    values[CustomerRecord::Ricontatta] = QStringLiteral("No");
    QCOMPARE(CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), values, 0), 2);

    const QByteArray file = folder.read(QStringLiteral("Contatti.qrv"));
    QCOMPARE(file.size(), 2 * 3482);
    QCOMPARE(lengthByte(file, 0, CustomerRecord::Cliente), 11);
    QCOMPARE(fieldBytes(file, 0, CustomerRecord::Cliente), QByteArray("Caff\xE8 Rossi"));
    // At Ricontatta's offset 1973: length 2, then 'S' and ì as 0x53 0xEC.
    QCOMPARE(file.mid(1973, 3), QByteArray("\x02\x53\xEC"));
    QCOMPARE(lengthByte(file, 0, CustomerRecord::Estremi), 250);
    QCOMPARE(lengthByte(file, 0, CustomerRecord::Note), 60);
    QCOMPARE(lengthByte(file, 1, CustomerRecord::Cliente), 50);
    QCOMPARE(fieldBytes(file, 1, CustomerRecord::Cliente), QByteArray(50, 'A'));
    // The second record starts 3482 bytes later; "No" is stored as 0x4E 0x6F.
    QCOMPARE(file.mid(3482 + 1973, 3), QByteArray("\x02\x4E\x6F"));
    // A field left empty is stored with length zero.
    QCOMPARE(lengthByte(file, 1, CustomerRecord::DataNasc), 0);
}

void ArchiveTest::updateRewritesOnlyItsRecord()
{
    TestFolder folder;
    for (const char *name : {"Uno", "Due", "Tre", "Quattro"})
        CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), card(QLatin1String(name)), 0);
    const QByteArray before = folder.read(QStringLiteral("Contatti.qrv"));
    // Index 3 rewrites the third card in place rather than appending, and save returns 3.
    QCOMPARE(CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), card(QStringLiteral("Terzo")), 3), 3);
    const QByteArray after = folder.read(QStringLiteral("Contatti.qrv"));
    QCOMPARE(after.size(), before.size());
    // Records one and two fill bytes 0 to 6963 (2 × 3482) and the fourth starts at 10446 (3 ×
    // 3482); only the bytes between may change.
    QCOMPARE(after.left(6964), before.left(6964));
    QCOMPARE(after.mid(10446), before.mid(10446));
    // fieldBytes counts records from 0, so record 2 is the third card.
    QCOMPARE(fieldBytes(after, 2, CustomerRecord::Cliente), QByteArray("Terzo"));
}

void ArchiveTest::remainderIgnoredAndOverwritten()
{
    TestFolder folder;
    CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), card(QStringLiteral("Uno")), 0);
    QByteArray file = folder.read(QStringLiteral("Contatti.qrv"));
    // 100 extra bytes leave a partial record after the first one.
    file.append(QByteArray(100, '\x07'));
    folder.write(QStringLiteral("Contatti.qrv"), file);

    ArchiveFile archive(CustomerRecord::FileName, CustomerRecord::Size);
    archive.openOrCreate();
    // Only whole records are counted, so the trailing bytes are ignored.
    QCOMPARE(archive.count(), 1);
    // The archive is closed before CardStore::save opens the same file.
    archive.close();

    // The new card goes right after the last whole record, over the leftover bytes, so the file
    // ends at exactly two records.
    QCOMPARE(CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), card(QStringLiteral("Due")), 0), 2);
    file = folder.read(QStringLiteral("Contatti.qrv"));
    QCOMPARE(file.size(), 2 * 3482);
    QCOMPARE(fieldBytes(file, 1, CustomerRecord::Cliente), QByteArray("Due"));
}

void ArchiveTest::damagedLengthByteStaysInItsField()
{
    QByteArray record = CustomerRecord::layout().encode(card(QStringLiteral("Bianchi")));
    const int sesso = CustomerRecord::layout().offset(CustomerRecord::Sesso);
    // A length of 200 is more than this field holds; decoding must read only its one byte and not
    // spill into the next field.
    record[sesso] = char(200); // capacity 1
    record[sesso + 1] = 'M';
    const int last = CustomerRecord::layout().offset(CustomerRecord::Desc03);
    record[last] = char(255); // capacity 250, at the end of the record
    const QStringList values = CustomerRecord::layout().decode(record);
    QCOMPARE(values.at(CustomerRecord::Sesso), QStringLiteral("M"));
    // Fields before and after the damaged ones decode as usual.
    QCOMPARE(values.at(CustomerRecord::Cliente), QStringLiteral("Bianchi"));
    QCOMPARE(values.at(CustomerRecord::Desc03).size(), 0); // 250 zero bytes, trimmed
    QCOMPARE(values.at(CustomerRecord::Recapito), QString());
}

void ArchiveTest::unopenableFileIsNeverReplaced()
{
    TestFolder folder;
    // A directory with the archive's name makes the file impossible to open; save must throw
    // ArchiveError and leave the directory in place.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Contatti.qrv")));
    QVERIFY_THROWS_EXCEPTION(ArchiveError,
        CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), card(QStringLiteral("X")), 0));
    QVERIFY(QFileInfo(folder.file(QStringLiteral("Contatti.qrv"))).isDir());

    // With the program folder set to a path that is a plain file, touch must throw ArchiveError as
    // well.
    ProgramFolder::set(folder.file(QStringLiteral("regular")));
    folder.write(QStringLiteral("regular"), "x");
    QVERIFY_THROWS_EXCEPTION(ArchiveError, CardStore::touch(CustomerRecord::FileName, CustomerRecord::Size));
}

void ArchiveTest::missingFileIsCreatedEmpty()
{
    TestFolder folder;
    // Moving to the first card of an archive that does not exist yet creates an empty file and
    // reports Empty instead of failing.
    const auto outcome = CardStore::move(CustomerRecord::FileName, CustomerRecord::Size, CardStore::Move::First, 0);
    QVERIFY(outcome.what == CardStore::Outcome::What::Empty);
    QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("Contatti.qrv"))));
    QCOMPARE(QFileInfo(folder.file(QStringLiteral("Contatti.qrv"))).size(), 0);
}

QTEST_MAIN(ArchiveTest)
#include "tst_archive.moc"
