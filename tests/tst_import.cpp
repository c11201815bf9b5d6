// Bringing customers and takings in from files: headings matched to fields,
// every row checked, duplicates found, the choices applied, the archive
// written all or nothing, and an export read back into the same archive.
#include "app/ProgramFolder.h"
#include "backup/Backups.h"
#include "customers/CustomerRecord.h"
#include "export/Spreadsheet.h"
#include "export/ui/ExpClienti.h"
#include "export/ui/ExpRegistro.h"
#include "import/ImportCheck.h"
#include "import/ImportFields.h"
#include "import/ImportRun.h"
#include "import/TableReader.h"
#include "register/RegisterRecord.h"

#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <sys/mount.h>

using ImportCheck::Choice;
using ImportCheck::Problem;
using ImportFields::Archive;

namespace {

// Builds the bytes of one customer record: every field starts as an empty string, and Ricontatta
// starts as Flag::No. The map then overwrites fields by index. An entry for Ricontatta in the map
// would still win, because the map is applied last.
QByteArray customerRecord(const std::map<int, QString> &values)
{
    // Holds FieldCount empty strings, so any field index below FieldCount can be assigned without
    // growing the list.
    QStringList fields(CustomerRecord::FieldCount);
    // An imported card carries Flag::No here as well (rowToCard checks this), so hand-built
    // records and imported ones can be compared field for field.
    fields[CustomerRecord::Ricontatta] = Flag::No;
    for (const auto &[field, value] : values)
        fields[field] = value;
    return CustomerRecord::layout().encode(fields);
}

// Follows the import's first two steps. It reads only the file's first row and lets recognise
// build a field mapping from it. ImportRun::check then gets the path and that mapping. If the file
// cannot be opened, the error text is dropped here, recognise sees an empty list, and the outcome
// is left to check.
ImportRun::Plan planFor(const QString &path, Archive archive)
{
    QString error;
    auto reader = TableReader::open(path, &error);
    QStringList first;
    if (reader)
        reader->next(first);
    return ImportRun::check(path, archive, ImportFields::recognise(archive, first));
}

// Decodes the record at the zero-based position `record` in an archive of fixed-size records. For
// example, record 2 starts at byte 2 * CustomerRecord::Size.
QStringList customerFields(const QByteArray &archive, int record)
{
    return CustomerRecord::layout().decode(archive.mid(record * CustomerRecord::Size, CustomerRecord::Size));
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in `_data` fills a table of rows, and
// the slot of the same name without the suffix runs once per row.
class TestImport : public QObject {
    Q_OBJECT

private slots:
    void headings_data();
    void headings();
    void dates_data();
    void dates();
    void rowToCard();
    void checksAndChoices_data();
    void checksAndChoices();
    void takingsSeenTwice();
    void cancelBeforeWritingLeavesTheArchive();
    void roundTripOfBothExports();
    void fullDiskLeavesTheArchive();
    void tenThousandRowsMadeInLibreOffice_data();
    void tenThousandRowsMadeInLibreOffice();
};

// Each row gives an archive kind, a heading as a file might spell it, and the key of the field it
// should map to; an empty key means no field. The rows cover case ("COGNOME"), dots and spaces
// ("C.A.P.", "P. IVA"), English words, an accented letter, and titles used by the program's own
// exports.
void TestImport::headings_data()
{
    QTest::addColumn<int>("archive");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("key");
    // The column is declared as int, so the enum values are cast before being streamed into rows.
    const int customers = int(Archive::Customers);
    const int takings = int(Archive::Register);
    QTest::newRow("ragione sociale") << customers << "Ragione Sociale" << "Cliente";
    QTest::newRow("cognome") << customers << "COGNOME" << "Cognome";
    QTest::newRow("nome") << customers << "Nome" << "Nome";
    QTest::newRow("città") << customers << "Citt\u00E0" << "ComuneRes";
    QTest::newRow("comune") << customers << "Comune" << "ComuneRes";
    QTest::newRow("prov.") << customers << "Prov." << "ProvRes";
    QTest::newRow("c.a.p.") << customers << "C.A.P." << "CapRes";
    QTest::newRow("cellulare") << customers << "Cellulare" << "TelCel";
    QTest::newRow("pec") << customers << "PEC" << "Email";
    QTest::newRow("e-mail") << customers << "E-mail" << "Email";
    QTest::newRow("c.f.") << customers << "C.F." << "CodFisc";
    QTest::newRow("p.iva") << customers << "P. IVA" << "PartitaIva";
    QTest::newRow("english vat") << customers << "VAT number" << "PartitaIva";
    QTest::newRow("iban") << customers << "IBAN" << "Iban";
    QTest::newRow("english zip") << customers << "Zip code" << "CapRes";
    QTest::newRow("export title") << customers << "Comune di nascita" << "ComuneNasc";
    QTest::newRow("note") << customers << "Note" << "Note";
    // No field is expected for this heading, so headings() must get a negative target.
    QTest::newRow("unknown") << customers << "Colore preferito" << "";
    // From here on the rows are looked up in the register's table, where "Descrizione" goes to
    // Servizi and "Importo" to Dovuto.
    QTest::newRow("takings date") << takings << "Data" << "Data";
    QTest::newRow("takings customer") << takings << "Cliente" << "Cliente";
    QTest::newRow("takings description") << takings << "Descrizione" << "Servizi";
    QTest::newRow("takings amount") << takings << "Importo" << "Dovuto";
    QTest::newRow("takings export title") << takings << "Totale dovuto" << "Dovuto";
    QTest::newRow("takings deposit") << takings << "Acconto" << "Acconto";
}

// Compares the key of the found target, not its index, so the expected values do not depend on the
// order of targets(archive). A negative target becomes an empty string, which matches the rows
// that expect no field.
void TestImport::headings()
{
    QFETCH(int, archive);
    QFETCH(QString, heading);
    QFETCH(QString, key);
    const int target = ImportFields::targetOfHeading(Archive(archive), heading);
    QCOMPARE(target < 0 ? QString() : QString::fromLatin1(ImportFields::targets(Archive(archive))[size_t(target)].key),
             key);
}

// Every valid input must come out as dd/mm/yyyy with leading zeros, e.g. "5-3-2022" gives
// "05/03/2022". Two-digit years are tested at two points: 22 gives 2022 and 99 gives 1999.
// Day-first order is the only reading, so "03/25/2022" has no month 25 and fails, as does an
// impossible day like 31 February. A time after the date is dropped.
void TestImport::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("date");
    QTest::newRow("dd/mm/yyyy") << "05/03/2022" << "05/03/2022";
    QTest::newRow("d/m/yyyy") << "5/3/2022" << "05/03/2022";
    QTest::newRow("dashes") << "5-3-2022" << "05/03/2022";
    QTest::newRow("dots") << "05.03.2022" << "05/03/2022";
    QTest::newRow("two-digit year") << "05/03/22" << "05/03/2022";
    QTest::newRow("last century") << "05/03/99" << "05/03/1999";
    QTest::newRow("iso") << "2022-03-05" << "05/03/2022";
    QTest::newRow("with a time") << "05/03/2022 10:30" << "05/03/2022";
    QTest::newRow("no such day") << "31/02/2022" << "";
    QTest::newRow("month first is not a date here") << "03/25/2022" << "";
    QTest::newRow("words") << "ieri" << "";
}

// dateText's empty result is what marks a text that is not a date.
void TestImport::dates()
{
    QFETCH(QString, text);
    QFETCH(QString, date);
    QCOMPARE(ImportCheck::dateText(text), date);
}

// convert turns one row of cell texts into a card (archive fields plus a bitset of problems),
// following a mapping from recognise. A row with problems still gets its fields filled; the bits
// only report.
void TestImport::rowToCard()
{
    using namespace CustomerRecord;
    // There is no Cliente or Ragione Sociale column, so the card's name has to be built from
    // Cognome and Nome.
    const QStringList header = {"Cognome", "Nome", "Indirizzo", "CAP", "Citt\u00E0", "Comune di nascita", "P.IVA",
                                "IBAN", "Codice fiscale", "Note"};
    const ImportFields::Mapping mapping = ImportFields::recognise(Archive::Customers, header);
    // headerRow set means the first row was taken as headings rather than as data.
    QVERIFY(mapping.headerRow);
    // Each cell tests one normalisation. CAP "100" is padded to five digits. "Forlì FC" is split
    // into town and province. The partita IVA loses its "IT " prefix. The IBAN loses its spaces
    // and is upper-cased. The codice fiscale is upper-cased but flagged. The 300-character note is
    // flagged as too long.
    const ImportCheck::Card card = ImportCheck::convert(
        Archive::Customers, mapping,
        {"Rossi", "Mario", "Via Roma 1", "100", "Roma", "Forl\u00EC FC", "IT 00743110157",
         "it60 x054 2811 1010 0000 0123 456", "rssmra80a01h501x", QString(300, QLatin1Char('n'))});
    // Surname and name are joined with one space, in the order of the file's columns.
    QCOMPARE(card.fields[Cliente], QStringLiteral("Rossi Mario"));
    QCOMPARE(card.fields[CapRes], QStringLiteral("00100"));
    QCOMPARE(card.fields[ComuneRes], QStringLiteral("Roma"));
    QCOMPARE(card.fields[ComuneNasc], QStringLiteral("Forl\u00EC"));
    QCOMPARE(card.fields[ProvNasc], QStringLiteral("FC"));
    QCOMPARE(card.fields[PartitaIva], QStringLiteral("00743110157"));
    QCOMPARE(card.fields[Iban], QStringLiteral("IT60X0542811101000000123456"));
    QCOMPARE(card.fields[CodFisc], QStringLiteral("RSSMRA80A01H501X"));
    // The file has no column for it, yet the card still gets Flag::No.
    QCOMPARE(card.fields[Ricontatta], Flag::No);
    QVERIFY(!card.problems.test(size_t(Problem::BadPartitaIva)));
    QVERIFY(!card.problems.test(size_t(Problem::BadIban)));
    // The same code ending in U passes in the takings row below, so the X at the end is what is
    // flagged.
    QVERIFY(card.problems.test(size_t(Problem::BadCodFisc)));
    QVERIFY(card.problems.test(size_t(Problem::TooLong)));
    // longFields names the column that was too long, and only that one.
    QCOMPARE(card.longFields, QStringList{"Note"});

    // Takings: amounts as the register reads them, the balance as a Save
    // makes it.
    using namespace RegisterRecord;
    // Both "Codice fiscale" and "Codice" appear, so recognise must tell them apart rather than
    // match by prefix.
    const QStringList takings = {"Data", "Cliente", "Codice fiscale", "Codice", "Descrizione", "Importo", "Acconto"};
    // "€ 25,5" becomes "25,50" and "10" becomes "10,00", both with a comma and two decimals. Saldo
    // is computed even though there is no Saldo column: 25,50 − 10,00 = 15,50.
    const auto operation = ImportCheck::convert(Archive::Register,
                                                ImportFields::recognise(Archive::Register, takings),
                                                {"5/3/2022", "Rossi Mario", "RSSMRA80A01H501U", "T1", "Taglio",
                                                 "\u20AC 25,5", "10"});
    QCOMPARE(operation.fields[Data], QStringLiteral("05/03/2022"));
    QCOMPARE(operation.fields[Dovuto], QStringLiteral("25,50"));
    QCOMPARE(operation.fields[Acconto], QStringLiteral("10,00"));
    QCOMPARE(operation.fields[Saldo], QStringLiteral("15,50"));
    QCOMPARE(operation.fields[DaSaldare], Flag::No);
    // Nothing is flagged at all, including the codice fiscale ending in U.
    QVERIFY(operation.problems.none());
    // Only six cells for seven headings, with a bad date, an empty customer and a worded amount.
    // One row can set several problem bits at once.
    const auto unreadable = ImportCheck::convert(Archive::Register, ImportFields::recognise(Archive::Register, takings),
                                                 {"ieri", "", "", "", "", "venti euro"});
    QVERIFY(unreadable.problems.test(size_t(Problem::BadDate)));
    QVERIFY(unreadable.problems.test(size_t(Problem::BadAmount)));
    QVERIFY(unreadable.problems.test(size_t(Problem::EmptyName)));
    QVERIFY(unreadable.problems.test(size_t(Problem::MissingField)));
}

// problem and choice are enum values as ints, and -1 keeps every default choice. added, updated
// and skipped are the expected totals for the six-row file described below. Choosing Update for an
// archive match replaces that archive card instead of adding a new one.
void TestImport::checksAndChoices_data()
{
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("updated");
    QTest::addColumn<int>("skipped");

    // The file: a clean new card; the same codice fiscale as archive card 1;
    // the same partita IVA as archive card 2; the same name and town as
    // archive card 1; the clean card again; a card without a name.
    QTest::newRow("defaults") << -1 << -1 << 2 << 0 << 4;
    // Row 2 is now added too, giving rows 1, 2 and 3.
    QTest::newRow("same codice fiscale: add anyway")
        << int(Problem::SameCodFiscInArchive) << int(Choice::Add) << 3 << 0 << 3;
    // Row 2 replaces archive card 1; rows 1 and 3 are still added.
    QTest::newRow("same codice fiscale: update")
        << int(Problem::SameCodFiscInArchive) << int(Choice::Update) << 2 << 1 << 3;
    // Skipping the partita IVA match leaves row 1 as the only card added.
    QTest::newRow("same partita IVA: skip")
        << int(Problem::SamePartitaIvaInArchive) << int(Choice::Skip) << 1 << 0 << 5;
    // Row 5 replaces archive card 1.
    QTest::newRow("same name and town: update")
        << int(Problem::SameNameTownInArchive) << int(Choice::Update) << 2 << 1 << 3;
    // Row 5 is added next to row 1, even though it repeats row 1's codice fiscale.
    QTest::newRow("repeated in the file: add anyway")
        << int(Problem::SameCodFiscInFile) << int(Choice::Add) << 3 << 0 << 3;
}

void TestImport::checksAndChoices()
{
    QFETCH(int, problem);
    QFETCH(int, choice);
    QFETCH(int, added);
    QFETCH(int, updated);
    QFETCH(int, skipped);
    using namespace CustomerRecord;
    TestFolder folder;
    // Card 1 is Rossi Mario of Roma, with a codice fiscale and home phone "06 111". Card 2 is Alfa
    // S.r.l. of Milano, with a partita IVA. The file's rows are matched against these two.
    const QByteArray archive = customerRecord({{Cliente, "Rossi Mario"}, {ComuneRes, "Roma"},
                                               {CodFisc, "RSSMRA80A01H501U"}, {TelCasa, "06 111"}})
        + customerRecord({{Cliente, "Alfa S.r.l."}, {ComuneRes, "Milano"}, {PartitaIva, "00743110157"}});
    folder.write(FileName, archive);
    // The file uses semicolons, CRLF line ends and UTF-8 bytes for the accented letters. Row 2 has
    // card 1's codice fiscale in lower case, and row 4 has card 1's name and town in capitals and
    // lower case. So both comparisons must ignore case to give the counts below.
    folder.write(QStringLiteral("clienti.csv"),
                 "Ragione sociale;Citt\xC3\xA0;Codice fiscale;Partita IVA;Telefono casa;Note\r\n"
                 "Bianchi Anna;Forl\xC3\xAC;BNCNNA85C41D704K;;0543 1;nuova\r\n"
                 "Rossi M.;Roma;rssmra80a01h501u;;06 222;stesso codice\r\n"
                 "Beta S.p.A.;Milano;;00743110157;;stessa partita IVA\r\n"
                 "ROSSI MARIO;roma;;;;stesso nome e comune\r\n"
                 "Bianchi Anna bis;Forl\xC3\xAC;BNCNNA85C41D704K;;;ripetuto nel file\r\n"
                 ";Roma;;;;senza nome\r\n");
    const ImportRun::Plan plan = planFor(folder.file(QStringLiteral("clienti.csv")), Archive::Customers);
    QCOMPARE(plan.error, QString());
    // Counts data rows only; the heading line is not one of the six.
    QCOMPARE(plan.rows(), qint64(6));
    // Each problem is found exactly once: five rows are flagged and row 1 is clean.
    QCOMPARE(plan.counts[size_t(Problem::SameCodFiscInArchive)], qint64(1));
    QCOMPARE(plan.counts[size_t(Problem::SamePartitaIvaInArchive)], qint64(1));
    QCOMPARE(plan.counts[size_t(Problem::SameNameTownInArchive)], qint64(1));
    QCOMPARE(plan.counts[size_t(Problem::SameCodFiscInFile)], qint64(1));
    QCOMPARE(plan.counts[size_t(Problem::EmptyName)], qint64(1));
    // Rows are numbered from the file's first line, heading included, so the second data row is
    // "riga 3". Cards are numbered from 1.
    QCOMPARE(plan.examples[size_t(Problem::SameCodFiscInArchive)],
             QStringList{"riga 3: codice fiscale gi\u00E0 in archivio (scheda 1)"});

    // Starts from the archive's default choices and, when the data row asks, changes only the one
    // problem's choice.
    ImportCheck::Choices choices = ImportCheck::defaultChoices(Archive::Customers);
    if (problem >= 0)
        choices[size_t(problem)] = Choice(choice);
    const ImportRun::Written written = ImportRun::write(plan, choices);
    QCOMPARE(written.message, QString());
    QCOMPARE(int(written.status), int(ImportRun::Written::Status::Done));
    QCOMPARE(written.summary.added, qint64(added));
    QCOMPARE(written.summary.updated, qint64(updated));
    QCOMPARE(written.summary.skipped, qint64(skipped));
    // A backup is made before writing. Its copy of the archive has the original size, so it holds
    // the archive as it was before the import.
    QVERIFY(!written.backupName.isEmpty());
    QCOMPARE(QFile(QDir(Backups::folder()).filePath(written.backupName + "/" + FileName)).size(),
             qint64(archive.size()));

    const QByteArray after = folder.read(FileName);
    // New cards are appended after the existing ones, and updates rewrite a card in place. So the
    // size grows by exactly added records.
    QCOMPARE(after.size(), archive.size() + added * Size);
    // The first appended record is row 1's card, since rows are added in file order after the two
    // archive cards.
    QCOMPARE(customerFields(after, 2)[Cliente], QStringLiteral("Bianchi Anna"));
    if (updated > 0) {
        // Only the columns of the file replace what the card holds.
        const QStringList first = customerFields(after, 0);
        // The name comes from whichever row did the update: row 2 for a codice fiscale match,
        // otherwise row 4.
        QCOMPARE(first[Cliente], problem == int(Problem::SameCodFiscInArchive) ? QStringLiteral("Rossi M.")
                                                                                 : QStringLiteral("ROSSI MARIO"));
        // Stays in capitals even when row 2 brought it in lower case.
        QCOMPARE(first[CodFisc], QStringLiteral("RSSMRA80A01H501U"));
        // Row 2 brings "06 222" while row 4 leaves the cell empty, so either value is accepted.
        QVERIFY(first[TelCasa] == "06 222" || first[TelCasa] == "06 111");
    } else {
        // With no update, the two archive cards must come back byte for byte.
        QCOMPARE(after.left(archive.size()), archive);
    }
    // The rows left out, with why, in a CSV beside the archives.
    QVERIFY(QFileInfo(written.reportPath).dir() == QDir(ProgramFolder::filePath(QString())));
    QString error;
    auto report = TableReader::open(written.reportPath, &error);
    QVERIFY2(report, qPrintable(error));
    QStringList line;
    QVERIFY(report->next(line));
    // The report's first line is its own heading.
    QCOMPARE(line, (QStringList{"Riga", "Motivo", "Contenuto della riga"}));
    int reported = 0;
    while (report->next(line)) {
        ++reported;
        // Row 7 is the nameless row. Its report line gives the row number and reason, then the
        // row's six cells as read, starting with the empty name.
        if (line.value(0) == QLatin1String("7"))
            QCOMPARE(line, (QStringList{"7", "nome del cliente mancante", "", "Roma", "", "", "", "senza nome"}));
    }
    // One report line per skipped row, and nothing else after the heading.
    QCOMPARE(reported, skipped);
}

void TestImport::takingsSeenTwice()
{
    // Takings of one customer share a codice fiscale; only the same
    // operation (date, customer, document, product, amount) is a duplicate.
    using namespace RegisterRecord;
    TestFolder folder;
    // One stored operation: document 12 on 05/03/2022 for 25,00, paid in full.
    QStringList stored(RegisterRecord::FieldCount);
    stored[NumDoc] = QStringLiteral("12");
    stored[RegisterRecord::Cliente] = QStringLiteral("Rossi Mario");
    stored[RegisterRecord::CodFisc] = QStringLiteral("RSSMRA80A01H501U");
    stored[Data] = QStringLiteral("05/03/2022");
    stored[Codice] = QStringLiteral("T1");
    stored[RegisterRecord::Servizi] = QStringLiteral("Taglio");
    stored[Dovuto] = QStringLiteral("25,00");
    stored[Acconto] = QStringLiteral("0,00");
    stored[Saldo] = QStringLiteral("25,00");
    stored[DaSaldare] = Flag::No;
    const QByteArray archive = RegisterRecord::layout().encode(stored);
    folder.write(RegisterRecord::FileName, archive);
    // Row 1 is the stored operation, with "25" for "25,00", so amounts are compared after
    // normalising. Rows 2 and 3 are the same operation as each other. Row 4's amount is not a
    // number. All four share one codice fiscale, which must not count as a duplicate for takings.
    folder.write(QStringLiteral("incassi.csv"),
                 "Data;Documento n.;Cliente;Codice fiscale;Codice;Descrizione;Importo\n"
                 "5/3/2022;12;Rossi Mario;RSSMRA80A01H501U;T1;Taglio;25\n"
                 "6/3/2022;13;Rossi Mario;RSSMRA80A01H501U;T1;Taglio;25\n"
                 "6/3/2022;13;Rossi Mario;RSSMRA80A01H501U;T1;Taglio;25,00\n"
                 "7/3/2022;14;Rossi Mario;RSSMRA80A01H501U;T1;Taglio;venti\n");
    const ImportRun::Plan plan = planFor(folder.file(QStringLiteral("incassi.csv")), Archive::Register);
    QCOMPARE(plan.rows(), qint64(4));
    QCOMPARE(plan.counts[size_t(Problem::SameOperationInArchive)], qint64(1));
    QCOMPARE(plan.counts[size_t(Problem::SameOperationInFile)], qint64(1));
    QCOMPARE(plan.counts[size_t(Problem::BadAmount)], qint64(1));
    QCOMPARE(plan.counts[size_t(Problem::SameCodFiscInFile)], qint64(0));
    // With the defaults, only one of rows 2 and 3 is added. Row 1, the other of the pair and row 4
    // are skipped: 1 added, 3 skipped.
    const ImportRun::Written written = ImportRun::write(plan, ImportCheck::defaultChoices(Archive::Register));
    QCOMPARE(written.summary.added, qint64(1));
    QCOMPARE(written.summary.skipped, qint64(3));
    const QByteArray after = folder.read(RegisterRecord::FileName);
    QCOMPARE(after.size(), 2 * RegisterRecord::Size);
    // The new operation follows the stored one.
    const QStringList added = RegisterRecord::layout().decode(after.mid(RegisterRecord::Size));
    QCOMPARE(added[Data], QStringLiteral("06/03/2022"));
    QCOMPARE(added[Dovuto], QStringLiteral("25,00"));
    // There is no Acconto column, so the balance equals the whole amount.
    QCOMPARE(added[Saldo], QStringLiteral("25,00"));
}

void TestImport::cancelBeforeWritingLeavesTheArchive()
{
    TestFolder folder;
    const QByteArray archive = customerRecord({{CustomerRecord::Cliente, "Rossi Mario"}});
    folder.write(CustomerRecord::FileName, archive);
    QByteArray rows = "Cliente;Note\n";
    // Builds 3000 distinct, clean rows; with the defaults all of them would be added.
    for (int i = 0; i < 3000; ++i)
        rows += "Cliente " + QByteArray::number(i) + ";nota\n";
    folder.write(QStringLiteral("clienti.csv"), rows);
    const ImportRun::Plan plan = planFor(folder.file(QStringLiteral("clienti.csv")), Archive::Customers);
    QCOMPARE(plan.rows(), qint64(3000));
    // Cancel at the start, and Cancel halfway through the writing.
    for (const int cancelAt : {0, 500}) {
        const ImportRun::Written written = ImportRun::write(
            plan, ImportCheck::defaultChoices(Archive::Customers), [cancelAt](int permille) {
                // Returning false asks write to stop. With cancelAt 0 every call returns false, so
                // it stops at the first report. With 500, calls below 500 permille return true and
                // the first call at 500 or more returns false.
                return permille < cancelAt || (cancelAt > 0 && permille == 0);
            });
        QCOMPARE(int(written.status), int(ImportRun::Written::Status::Cancelled));
        // In both cases the archive must be exactly as before: nothing is written unless the whole
        // import completes.
        QCOMPARE(folder.read(CustomerRecord::FileName), archive);
    }
}

void TestImport::roundTripOfBothExports()
{
    TestFolder folder;
    using namespace CustomerRecord;
    QByteArray customers;
    // Every field holds its own name and the card number, e.g. "<name> 1". Then selected fields
    // get awkward texts: quotes, an apostrophe, an ampersand, angle brackets and accents, plus an
    // empty province on card 2. Codice fiscale, partita IVA and IBAN differ in the last digit, so
    // none of the three cards is a duplicate of another.
    for (int i = 0; i < 3; ++i) {
        QStringList fields(FieldCount);
        for (int f = 0; f < FieldCount; ++f)
            fields[f] = QStringLiteral("%1 %2").arg(QString::fromLatin1(layout().name(f))).arg(i);
        fields[Cliente] = i == 0 ? QStringLiteral("Nicol\u00F2 D'Angelo & \"figli\" <srl>") : QStringLiteral("Cliente %1").arg(i);
        fields[ComuneNasc] = QStringLiteral("Forl\u00EC");
        fields[ProvNasc] = i == 2 ? QString() : QStringLiteral("FC");
        fields[ComuneRes] = QStringLiteral("Reggio nell'Emilia");
        fields[ProvRes] = QStringLiteral("RE");
        fields[CodFisc] = QStringLiteral("RSSMRA80A01H50%1U").arg(i);
        fields[PartitaIva] = QStringLiteral("0074311015%1").arg(i);
        fields[Iban] = QStringLiteral("IT60X054281110100000012345%1").arg(i);
        fields[TelCasa] = QStringLiteral("0612345");
        // These must start empty: the final check needs every byte of the archive back after
        // export and import.
        fields[Sesso] = fields[CapRes] = QString();
        fields[Ricontatta] = Flag::No;
        for (int f = File01; f <= Desc03; ++f)
            fields[f].clear();
        customers += layout().encode(fields);
    }
    QByteArray takings;
    // All three operations share one codice fiscale, which takings allow. Dovuto 1250,50 minus an
    // Acconto of 250,00 is the stored Saldo of 1000,50, so the balance recomputed on import
    // matches. Card 0 has no deposit, so its Saldo is the full amount.
    for (int i = 0; i < 3; ++i) {
        using namespace RegisterRecord;
        QStringList fields(RegisterRecord::FieldCount);
        fields[NumDoc] = QStringLiteral("F-%1").arg(i);
        fields[DataDoc] = i == 1 ? QString() : QStringLiteral("0%1/03/2022").arg(i + 1);
        fields[RegisterRecord::Cliente] = QStringLiteral("Cliente %1").arg(i);
        fields[RegisterRecord::CodFisc] = QStringLiteral("RSSMRA80A01H501U");
        fields[Data] = QStringLiteral("1%1/04/2022").arg(i);
        fields[Codice] = QStringLiteral("C%1").arg(i);
        fields[Tipologia] = QStringLiteral("Servizio");
        fields[RegisterRecord::Servizi] = QStringLiteral("Taglio e piega");
        fields[Dettagli] = QStringLiteral("a < b & c");
        fields[Dovuto] = QStringLiteral("1250,50");
        fields[Acconto] = i == 0 ? QStringLiteral("0,00") : QStringLiteral("250,00");
        fields[Saldo] = i == 0 ? QStringLiteral("1250,50") : QStringLiteral("1000,50");
        fields[RegisterRecord::Note] = QStringLiteral("nota %1").arg(i);
        fields[DaSaldare] = i == 1 ? Flag::Yes : Flag::No;
        takings += RegisterRecord::layout().encode(fields);
    }

    // Turns each fixed-size record into an export row and saves the sheet with the export's own
    // columns. It then empties the archive file, so no archive duplicates can arise, and imports
    // the saved file with default choices. The archive must come back identical, byte for byte.
    const auto exportAndImport = [&](const QByteArray &archive, const QString &fileName, int recordSize,
                                     const QString &sheet, const QList<Spreadsheet::Column> &columns,
                                     QStringList (*rowOf)(const QByteArray &), const QString &exportName,
                                     Archive kind) {
        QList<QStringList> rows;
        for (int at = 0; at < archive.size(); at += recordSize)
            rows.append(rowOf(archive.mid(at, recordSize)));
        QVERIFY(Spreadsheet::save(folder.file(exportName), sheet, columns, rows));
        folder.write(fileName, QByteArray());
        const ImportRun::Plan plan = planFor(folder.file(exportName), kind);
        QCOMPARE(plan.error, QString());
        QCOMPARE(plan.rows(), qint64(3));
        const ImportRun::Written written = ImportRun::write(plan, ImportCheck::defaultChoices(kind));
        QCOMPARE(written.message, QString());
        QCOMPARE(written.summary.added, qint64(3));
        QCOMPARE(folder.read(fileName), archive);
    };
    // The customers' export read back into the customers' archive.
    exportAndImport(customers, FileName, Size, QStringLiteral("Archivio Clienti"), TfrmExpClienti::fileColumns(),
                    &TfrmExpClienti::rowOf, QStringLiteral("Clienti.xls"), Archive::Customers);
    // The register's export read back into the register's archive.
    exportAndImport(takings, RegisterRecord::FileName, RegisterRecord::Size, QStringLiteral("Registro Operazioni"),
                    TfrmExpRegistro::fileColumns(), &TfrmExpRegistro::rowOf, QStringLiteral("Registro_Operazioni.xls"),
                    Archive::Register);
}

void TestImport::fullDiskLeavesTheArchive()
{
    // The program folder on a small disk of its own: room for the archive
    // and its copy of safety, not for the import.
    QTemporaryDir disk;
    // Mounting needs root, so the test fails with the reason rather than being skipped.
    if (::mount("tmpfs", QFile::encodeName(disk.path()).constData(), "tmpfs", 0, "size=1m") != 0)
        QFAIL(qPrintable(QStringLiteral("a tmpfs cannot be mounted on %1 (%2); this test needs root")
                             .arg(disk.path(), QString::fromLocal8Bit(strerror(errno)))));
    // Declared after disk, so the lazy unmount runs before disk's destructor removes the
    // directory, even when a check returns early.
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(disk.path()).constData(), MNT_DETACH); });
    // The CSV is kept off the small disk, so only the archive and what the import writes take room
    // there.
    QTemporaryDir elsewhere;
    // All of the program's files now go to the small mounted disk.
    ProgramFolder::set(disk.path());
    QByteArray archive;
    for (int i = 0; i < 20; ++i)
        archive += customerRecord({{CustomerRecord::Cliente, QStringLiteral("Cliente %1").arg(i)}});
    {
        QFile file(ProgramFolder::filePath(CustomerRecord::FileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(archive), qint64(archive.size()));
    }
    QByteArray rows = "Cliente\n";
    for (int i = 0; i < 1000; ++i)
        rows += "Nuovo cliente " + QByteArray::number(i) + "\n";
    const QString csv = QDir(elsewhere.path()).filePath(QStringLiteral("clienti.csv"));
    {
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rows);
    }
    const ImportRun::Plan plan = planFor(csv, Archive::Customers);
    QCOMPARE(plan.rows(), qint64(1000));
    const ImportRun::Written written = ImportRun::write(plan, ImportCheck::defaultChoices(Archive::Customers));
    // The import must report failure with a readable message, not a partial success.
    QCOMPARE(int(written.status), int(ImportRun::Written::Status::Failed));
    QVERIFY2(written.message.startsWith(QStringLiteral("Attenzione: non \u00E8 stato possibile scrivere l'archivio")),
             qPrintable(written.message));
    QVERIFY(written.message.contains(QStringLiteral("l'archivio \u00E8 rimasto com'era")));
    QFile file(ProgramFolder::filePath(CustomerRecord::FileName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read back from the full disk, the archive is still the twenty original cards.
    QCOMPARE(file.readAll(), archive);
}

void TestImport::tenThousandRowsMadeInLibreOffice_data()
{
    // convertTo is passed to LibreOffice's --convert-to as given; fileName is the name the
    // converted file is given afterwards.
    QTest::addColumn<QString>("convertTo");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("csv, Excel's Italian") << "csv:Text - txt - csv (StarCalc):59,34,1252" << "clienti.csv";
    QTest::newRow("xlsx") << "xlsx" << "clienti.xlsx";
    QTest::newRow("ods") << "ods" << "clienti.ods";
}

void TestImport::tenThousandRowsMadeInLibreOffice()
{
    // A shop's list typed into LibreOffice: read from an Italian CSV (quoted
    // fields kept as text, as a shop keeps phone numbers and postcodes),
    // saved in each format, imported card by card. (Date cells of each
    // format are read in tst_importreaders.)
    QFETCH(QString, convertTo);
    QFETCH(QString, fileName);
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QFAIL("LibreOffice is missing: install libreoffice-calc-nogui");
    // Ten thousand customers, each built both as a CSV line and as the card the import should
    // produce from it.
    constexpr int Rows = 10000;
    using namespace CustomerRecord;
    std::vector<QStringList> expected;
    QByteArray source = "Cognome;Nome;Indirizzo;CAP;Citt\xC3\xA0;Provincia;Telefono;Email;Data di nascita;Note\n";
    for (int i = 0; i < Rows; ++i) {
        // The values vary with i. For example, i = 30 gives CAP "00030", phone "0543000030" and
        // birth date "03/07/1970", from 1 + 30 % 28, 1 + 30 % 12 and 1940 + 30 % 60.
        const QString surname = i % 3 == 0 ? QStringLiteral("Nicol\u00F2 %1").arg(i) : QStringLiteral("D'Angelo %1").arg(i);
        const QString name = i % 2 == 0 ? QStringLiteral("Anna") : QStringLiteral("Jos\u00E9");
        const QString address = QStringLiteral("Via Roma, %1").arg(i);
        const QString cap = QStringLiteral("%1").arg(i % 100, 5, 10, QLatin1Char('0'));
        const QString town = i % 5 == 0 ? QStringLiteral("Forl\u00EC") : QStringLiteral("Reggio nell'Emilia");
        const QString phone = QStringLiteral("0543%1").arg(i, 6, 10, QLatin1Char('0'));
        const QString mail = QStringLiteral("cliente%1@esempio.it").arg(i);
        const QString born = QStringLiteral("%1/%2/19%3").arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                 .arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(40 + i % 60);
        // Ten rows (i = 7, 1007, …) carry a note with quotes, a semicolon and a line break inside
        // the field. All others have quotes, an ampersand and a semicolon.
        const QString note = i % 1000 == 7 ? QStringLiteral("Dice \"ciao\";\nseconda riga %1").arg(i)
                                           : QStringLiteral("Cliente \"fedele\" & puntuale; %1").arg(i);
        // Wraps text in double quotes and doubles any quote inside it, as CSV requires.
        const auto quoted = [](QString text) { return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); };
        source += QStringList{quoted(surname), quoted(name), quoted(address), quoted(cap), quoted(town),
                              QStringLiteral("FC"), quoted(phone), mail, quoted(born), quoted(note)}
                      .join(QLatin1Char(';')).toUtf8() + "\n";
        // Each expected card joins surname and name with a space. "Telefono" is expected in
        // Recapito and "Provincia" in ProvRes. The birth date stays dd/mm/yyyy, and every unmapped
        // field stays empty.
        QStringList fields(FieldCount);
        fields[Cliente] = surname + QLatin1Char(' ') + name;
        fields[IndirizzoRes] = address;
        fields[CapRes] = cap;
        fields[ComuneRes] = town;
        fields[ProvRes] = QStringLiteral("FC");
        fields[Recapito] = phone;
        fields[Email] = mail;
        fields[DataNasc] = born;
        fields[Note] = note;
        fields[Ricontatta] = Flag::No;
        expected.push_back(fields);
    }
    TestFolder folder;
    QTemporaryDir work;
    const QString csv = QDir(work.path()).filePath(QStringLiteral("origine.csv"));
    {
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(source);
    }
    // A separate LibreOffice user profile in a temporary directory, given as a file URL, so the
    // conversion does not use or change the user's own.
    QTemporaryDir profile;
    QTemporaryDir out;
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("--infilter=CSV:59,34,76,1,,1040,true"), QStringLiteral("--convert-to"),
                            convertTo, QStringLiteral("--outdir"), out.path(), csv});
    // Waits up to 280 seconds for the conversion.
    QVERIFY(convert.waitForFinished(280000));
    // Output and errors are merged, so a failed conversion shows LibreOffice's messages.
    QVERIFY2(convert.exitCode() == 0, convert.readAll().constData());
    const QString made = QDir(out.path()).filePath(fileName);
    // LibreOffice names the output after the input, origine.<suffix>, in the output directory; it
    // is renamed to the name this row expects.
    QFile::rename(QDir(out.path()).filePath(QStringLiteral("origine.") + QFileInfo(fileName).suffix()), made);
    QVERIFY(QFile::exists(made));

    const ImportRun::Plan plan = planFor(made, Archive::Customers);
    QCOMPARE(plan.error, QString());
    QCOMPARE(plan.rows(), qint64(Rows));
    const ImportRun::Written written = ImportRun::write(plan, ImportCheck::defaultChoices(Archive::Customers));
    QCOMPARE(written.message, QString());
    QCOMPARE(written.summary.added, qint64(Rows));
    const QByteArray archive = folder.read(FileName);
    QCOMPARE(archive.size(), Rows * Size);
    // Whole cards are compared first. Only a mismatching card is compared field by field, so the
    // first failing QCOMPARE names the field and ends the test.
    for (int i = 0; i < Rows; ++i) {
        const QStringList card = customerFields(archive, i);
        if (card != expected[size_t(i)]) {
            for (int f = 0; f < FieldCount; ++f)
                QCOMPARE(card[f], expected[size_t(i)][f]);
        }
    }
}

// Generates main() for this test class; the moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestImport)
#include "tst_import.moc"
