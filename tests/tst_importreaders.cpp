// The readers of files brought in for import: CSV/TXT in their encodings and
// dialects, the program's own exports, .xlsx and .ods workbooks.
#include "import/CsvReader.h"
#include "import/TableReader.h"
#include "import/WorkbookReader.h"

#include "TestFolder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using Rows = QList<QStringList>;

namespace {

// Pulls rows until next() returns false; the same row buffer is refilled on each call, and a read
// failure only ends the loop, so callers must check error() afterwards to tell a failure from the
// end of the file.
Rows readAll(TableReader &reader)
{
    Rows rows;
    QStringList row;
    while (reader.next(row))
        rows.append(row);
    return rows;
}

} // namespace

// Each slot with a _data twin runs once per row added there, the row's values being fetched by
// column name.
class TestImportReaders : public QObject {
    Q_OBJECT

private slots:
    void csv_data();
    void csv();
    void refused_data();
    void refused();
    void programExport();
    void numbersAndDates();
    void workbooks_data();
    void workbooks();
};

// Each row gives the file's raw bytes, the rows the reader must return, and the separator and
// encoding it must detect from those bytes alone.
void TestImportReaders::csv_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("encoding");

    // The encodings go in as int because the column is declared int and csv() casts the detected
    // encoding the same way before comparing.
    const int utf8 = int(CsvReader::Encoding::Utf8);
    const int bom = int(CsvReader::Encoding::Utf8WithBom);
    const int cp1252 = int(CsvReader::Encoding::Windows1252);
    // The same two rows are expected from the UTF-8, UTF-8 with BOM and Windows-1252 files below,
    // so only the decoding differs.
    const Rows nameTown = {{"Nome", "Citt\u00E0"}, {"Nicol\u00F2", "Forl\u00EC"}};

    QTest::newRow("utf-8 semicolon") << QByteArray("Nome;Citt\xC3\xA0\nNicol\xC3\xB2;Forl\xC3\xAC\n") << nameTown
                                     << ";" << utf8;
    QTest::newRow("utf-8 with BOM") << QByteArray("\xEF\xBB\xBFNome;Citt\xC3\xA0\r\nNicol\xC3\xB2;Forl\xC3\xAC\r\n")
                                    << nameTown << ";" << bom;
    QTest::newRow("excel italian, windows-1252") << QByteArray("Nome;Citt\xE0\r\nNicol\xF2;Forl\xEC\r\n") << nameTown
                                                 << ";" << cp1252;
    // There is no separator in this file, so the expected ";" is what the reader reports when no
    // candidate occurs at all.
    QTest::newRow("euro sign in windows-1252") << QByteArray("Importo\r\n12 \x80\r\n")
                                               << Rows{{"Importo"}, {"12 \u20AC"}} << ";" << cp1252;
    QTest::newRow("comma") << QByteArray("a,b,c\n1,2,3\n") << Rows{{"a", "b", "c"}, {"1", "2", "3"}} << "," << utf8;
    // A comma appears in the data, yet tab must win because it splits every line; the pipe row
    // likewise has a semicolon inside a field.
    QTest::newRow("tab") << QByteArray("a\tb\n1,5\t2\n") << Rows{{"a", "b"}, {"1,5", "2"}} << "\t" << utf8;
    QTest::newRow("pipe") << QByteArray("a|b\n1;2|3\n") << Rows{{"a", "b"}, {"1;2", "3"}} << "|" << utf8;
    // Commas occur only inside quoted fields, so counting them would pick the wrong separator; the
    // semicolons between the quoted fields must decide.
    QTest::newRow("separator only inside quotes is not counted")
        << QByteArray("\"Rossi, Mario\";\"Via Roma, 1\"\n\"Bianchi, Anna\";\"Corso Italia, 2\"\n")
        << Rows{{"Rossi, Mario", "Via Roma, 1"}, {"Bianchi, Anna", "Corso Italia, 2"}} << ";" << utf8;
    QTest::newRow("doubled quotes") << QByteArray("a;b\n\"Bar \"\"Da Gino\"\"\";x\n")
                                    << Rows{{"a", "b"}, {"Bar \"Da Gino\"", "x"}} << ";" << utf8;
    QTest::newRow("line breaks inside quotes")
        << QByteArray("Nome;Note\r\nRossi;\"prima riga\r\nseconda; riga\"\r\nBianchi;x\r\n")
        << Rows{{"Nome", "Note"}, {"Rossi", "prima riga\r\nseconda; riga"}, {"Bianchi", "x"}} << ";" << utf8;
    // Blank lines, a CR LF on its own and the line holding only ";" yield no row, so a line whose
    // fields are all empty is dropped.
    QTest::newRow("empty lines") << QByteArray("\n\na;b\n\n\r\n1;2\n;\n\n") << Rows{{"a", "b"}, {"1", "2"}} << ";"
                                 << utf8;
    // Rows keep their own field count with no padding, and ";;x" stays because one field is
    // non-empty.
    QTest::newRow("ragged rows") << QByteArray("a;b;c\n1\n1;2;3;4\n;;x\n")
                                 << Rows{{"a", "b", "c"}, {"1"}, {"1", "2", "3", "4"}, {"", "", "x"}} << ";" << utf8;
    // The last line needs no line end to give its row.
    QTest::newRow("header only, no line end") << QByteArray("Cognome;Nome;CAP") << Rows{{"Cognome", "Nome", "CAP"}}
                                              << ";" << utf8;
    // Spaces around a field are trimmed, also outside the quotes of a quoted field.
    QTest::newRow("blanks around fields") << QByteArray(" a ; \"b\" \n") << Rows{{"a", "b"}} << ";" << utf8;
    QTest::newRow("lone CR line ends") << QByteArray("a;b\r1;2\r") << Rows{{"a", "b"}, {"1", "2"}} << ";" << utf8;
    // An empty file gives no rows, yet still reports ";" and UTF-8.
    QTest::newRow("empty file") << QByteArray() << Rows{} << ";" << utf8;
}

void TestImportReaders::csv()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, rows);
    QFETCH(QString, separator);
    QFETCH(int, encoding);
    // Through a file as the import opens it, and with the 64 KiB reads
    // falling inside a quoted field and a line break.
    for (const int padding : {0, 65535 - 2}) {
        QByteArray content = bytes;
        Rows expected = rows;
        if (padding > 0) {
            // A BOM only counts as the first bytes of the file, so BOM rows and the empty file run
            // only without padding.
            if (bytes.isEmpty() || bytes.startsWith("\xEF\xBB\xBF"))
                continue;
            // 65533 newlines go in front, so the 64 KiB read boundary at byte 65536 falls three
            // bytes into the data; the newlines are blank lines the reader drops, so the expected
            // rows stay the same.
            content = QByteArray(padding, '\n') + bytes;
        }
        // A new folder on each pass keeps the padded file apart from the plain one.
        TestFolder folder;
        folder.write(QStringLiteral("in.csv"), content);
        QString error;
        auto reader = TableReader::open(folder.file(QStringLiteral("in.csv")), &error);
        QVERIFY2(reader, qPrintable(error));
        // open() chooses the reader from the file, so the cast checks that these bytes went to the
        // CSV reader and not to another one.
        auto *csv = dynamic_cast<CsvReader *>(reader.get());
        QVERIFY(csv);
        QCOMPARE(readAll(*reader), expected);
        // The error is read after the full read, since next() does not report failures itself.
        QCOMPARE(reader->error(), QString());
        QCOMPARE(QString(csv->separator()), separator);
        QCOMPARE(int(csv->encoding()), encoding);
    }
}

// The reason is only a fragment of the Italian message, checked with contains() so the rest of the
// wording can change.
void TestImportReaders::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // The file ends while a quoted field is still open.
    QTest::newRow("cut inside quotes") << QByteArray("a;b\n1;\"meta") << QStringLiteral("virgolette");
    // The length is given explicitly because the bytes contain zeros, which would otherwise end
    // the literal early.
    QTest::newRow("utf-16") << QByteArray("\xFF\xFEN\0o\0m\0e\0", 10) << QStringLiteral("UTF-16");
    QTest::newRow("unknown encoding") << QByteArray("Nome\n\x81\x8D\x90\n") << QStringLiteral("codifica non riconosciuta");
    QTest::newRow("binary") << QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0", 10) << QStringLiteral("non \u00E8 un testo");
    QTest::newRow("old excel") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") << QStringLiteral("97-2003");
    QTest::newRow("damaged zip") << QByteArray("PK\x03\x04garbage") << QStringLiteral("danneggiato");
    // The workbook samples are read from the fuzz corpus under QUORVIA_SOURCE_DIR; if a sample
    // cannot be opened, the literal text "missing seed" becomes the file's bytes.
    const auto seed = [](const char *name) {
        QFile file(qEnvironmentVariable("QUORVIA_SOURCE_DIR") + QStringLiteral("/fuzz/corpus/fuzz_import_workbook/")
                   + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing seed");
    };
    // Only the first bytes of a valid workbook are kept, so the archive is cut before its end.
    QTest::newRow("xlsx cut in the middle") << seed("workbook.xlsx").left(2500) << QStringLiteral("danneggiato");
    QTest::newRow("ods cut in the middle") << seed("workbook.ods").left(6000) << QStringLiteral("danneggiato");
    QTest::newRow("zip that is no workbook") << seed("not-a-workbook.zip") << QStringLiteral("non un foglio di calcolo");
    // An HTML table that stops inside a cell must be reported as cut short, not read as a short
    // table.
    QTest::newRow("html cut in a row") << QByteArray("<html><table><tr><td>a</td><td>b") << QStringLiteral("troncato");
}

void TestImportReaders::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TestFolder folder;
    // Every sample is saved as in.csv whatever it holds, so the refusal must come from the content
    // and not from the file name.
    folder.write(QStringLiteral("in.csv"), bytes);
    QString error;
    auto reader = TableReader::open(folder.file(QStringLiteral("in.csv")), &error);
    // Some files are refused by open(), others only while their rows are read; both cases end in
    // error, which is then checked.
    if (reader) {
        readAll(*reader);
        error = reader->error();
    }
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void TestImportReaders::programExport()
{
    // Cells as the exports write them, with the escapes of today and the
    // plain "<" and "&" of earlier versions.
    TestFolder folder;
    // The file is an HTML table named .xls, declared as windows-1252 and holding the raw single
    // byte for the accented letter, with cells that use entities and a last row with a plain "<"
    // and "&".
    folder.write(QStringLiteral("Clienti.xls"),
                 "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><head><meta http-equiv=\"Content-Type\" "
                 "content=\"text/html; charset=windows-1252\"></head><body><table x:str><tr><td style=\"text-align: "
                 "left; font-weight: bold;\" width=280>Cliente</td><td style=\"text-align: left; font-weight: bold;\" "
                 "width=350>Note</td></tr><tr><td style=\"text-align: left;\" sdnum=\"1040;0;@\">Nicol\xF2 "
                 "&amp; figli</td><td style=\"text-align: left;\">a &lt; b &gt; c</td></tr><tr><td>x < y & z</td><td>"
                 "</td></tr></table></body></html>");
    QString error;
    auto reader = TableReader::open(folder.file(QStringLiteral("Clienti.xls")), &error);
    QVERIFY2(reader, qPrintable(error));
    // The empty cell at the end of the last row is dropped, so that row has a single field.
    QCOMPARE(readAll(*reader), (Rows{{"Cliente", "Note"}, {"Nicol\u00F2 & figli", "a < b > c"}, {"x < y & z"}}));
    QCOMPARE(reader->error(), QString());
}

void TestImportReaders::numbersAndDates()
{
    // Decimal points become commas, while whole numbers, including nine-digit ones, keep their
    // digits unchanged.
    QCOMPARE(WorkbookReader::numberText(QStringLiteral("1234.5")), QStringLiteral("1234,5"));
    QCOMPARE(WorkbookReader::numberText(QStringLiteral("12")), QStringLiteral("12"));
    QCOMPARE(WorkbookReader::numberText(QStringLiteral("0.1")), QStringLiteral("0,1"));
    QCOMPARE(WorkbookReader::numberText(QStringLiteral("612345678")), QStringLiteral("612345678"));
    // Serial day 44625 comes out as day/month/year.
    QCOMPARE(WorkbookReader::serialDate(44625), QStringLiteral("05/03/2022"));
    // The time part of an ISO timestamp is dropped, and text that is not a date gives an empty
    // string.
    QCOMPARE(WorkbookReader::isoDate(QStringLiteral("2022-03-05T10:30:00")), QStringLiteral("05/03/2022"));
    QCOMPARE(WorkbookReader::isoDate(QStringLiteral("marzo")), QString());
}

void TestImportReaders::workbooks_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("xlsx") << QStringLiteral("xlsx");
    QTest::newRow("ods") << QStringLiteral("ods");
}

void TestImportReaders::workbooks()
{
    // Made by LibreOffice from an Italian CSV: texts, numbers and dates
    // become cells of their kind, and come back as the CSV had them.
    QFETCH(QString, format);
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // A missing LibreOffice fails the test rather than skipping it, so the workbook readers are
    // never left untested without notice.
    if (soffice.isEmpty())
        QFAIL("LibreOffice is missing: install libreoffice-calc-nogui");
    TestFolder folder;
    // The CSV holds a quoted field spanning two lines, doubled quotes, a row of separators only
    // and a row with blanks in the middle.
    folder.write(QStringLiteral("clienti.csv"),
                 "Cognome;Nome;Citt\xC3\xA0;Importo;Data;Note\n"
                 "Rossi;Mario;Forl\xC3\xAC;1234,56;05/03/2022;\"due\nrighe\"\n"
                 "\"Bianchi \"\"B\"\"\";Anna;Roma;12;31/12/2021\n"
                 ";;;;;\n"
                 "Verdi;;;0,5;;a & b < c\n");
    // A fresh temporary profile, passed as a file URL, keeps the conversion apart from any
    // existing user profile.
    QTemporaryDir profile;
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("--infilter=CSV:59,34,76,1,,1040"), QStringLiteral("--convert-to"), format,
                            QStringLiteral("--outdir"), folder.path(), folder.file(QStringLiteral("clienti.csv"))});
    // The conversion may take up to 280 seconds; its merged output is printed if it fails.
    QVERIFY(convert.waitForFinished(280000));
    QVERIFY2(convert.exitCode() == 0, convert.readAll().constData());
    QString error;
    auto reader = TableReader::open(folder.file(QStringLiteral("clienti.") + format), &error);
    QVERIFY2(reader, qPrintable(error));
    // The separators-only row is absent, and the Bianchi row keeps five fields because its CSV
    // line had no sixth.
    QCOMPARE(readAll(*reader), (Rows{{"Cognome", "Nome", "Citt\u00E0", "Importo", "Data", "Note"},
                                     {"Rossi", "Mario", "Forl\u00EC", "1234,56", "05/03/2022", "due\nrighe"},
                                     {"Bianchi \"B\"", "Anna", "Roma", "12", "31/12/2021"},
                                     {"Verdi", "", "", "0,5", "", "a & b < c"}}));
    QCOMPARE(reader->error(), QString());
    // Progress reads 1000 once every row has been read.
    QCOMPARE(reader->progress(), 1000);
}

QTEST_GUILESS_MAIN(TestImportReaders)
#include "tst_importreaders.moc"
