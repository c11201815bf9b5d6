/*
 * Tests the archive list search. Customer and takings archives are built from in-memory rows and
 * written into a TestFolder. They are then scanned with ListSearch::scan, filtered by
 * SearchFilters, and the record numbers of the entries found are compared with expected lists.
 * Data-driven slots supply filter text for each field together with the expected numbers. Other
 * slots check filter scoring, the stored flag reading and how a missing, unreadable or truncated
 * archive is treated.
 */
#include "customers/ArchiveFile.h"
#include "customers/CustomerRecord.h"
#include "lists/ListSearch.h"
#include "register/RegisterRecord.h"

#include "TestFolder.h"

#include <QDir>
#include <QtTest>

namespace {

// Every field starts as an empty string, then each listed (index, text) pair overwrites its field
// before layout.encode turns the whole list into bytes, so unlisted fields stay empty.
QByteArray record(const RecordLayout &layout, const QList<QPair<int, QString>> &fields)
{
    QStringList values;
    for (int i = 0; i < layout.fieldCount(); ++i)
        values.append(QString());
    for (const auto &f : fields)
        values[f.first] = f.second;
    return layout.encode(values);
}

// Five customers: name, town of residence, usual services.
QByteArray customers()
{
    using namespace CustomerRecord;
    // Rows are chosen so "rossi" sits in several cases and positions: at the start of row 0 before
    // a blank, after a blank in rows 1 and 2, and as a prefix of "Rossini" in row 4. The town
    // "roma" occurs in rows 0, 2 and 3.
    const char *const rows[][3] = {
        {"ROSSI MARIO", "Roma", "Taglio"},
        {"Bianchi Rossi", "Frosinone", "CITT\u00C0 vecchia"},
        {"de rossi", "ROMA", "citt\u00E0 nuova"},
        {"Verdi Luca", "Romagnano", "Colore"},
        {"Rossini Gioacchino", "Pesaro", ""},
    };
    QByteArray file;
    // Records are appended in row order, so the numbers in the expected lists are these row
    // positions.
    for (const auto &row : rows)
        file += record(layout(), {{Cliente, QString::fromUtf8(row[0])},
                                  {ComuneRes, QString::fromUtf8(row[1])},
                                  {Servizi, QString::fromUtf8(row[2])}});
    return file;
}

// Five takings: operation date, customer, amount due.
QByteArray takings()
{
    using namespace RegisterRecord;
    // Dates and amounts are plain text, so a filter matches any substring. For example, "50" hits
    // 50,00, 150,00, 12,50 and 1250,00 but not 75,00.
    const char *const rows[][3] = {
        {"12/10/2021", "Bianchi Anna", "50,00"},
        {"03/10/2021", "Rossi", "150,00"},
        {"10/11/2021", "BIANCHI SRL", "12,50"},
        {"05/10/2022", "Verdi", "75,00"},
        {"01/02/2020", "bianchi", "1250,00"},
    };
    QByteArray file;
    for (const auto &row : rows)
        file += record(layout(), {{Data, QString::fromUtf8(row[0])},
                                  {Cliente, QString::fromUtf8(row[1])},
                                  {Dovuto, QString::fromUtf8(row[2])},
                                  {Codice, QStringLiteral("C1")},
                                  {Servizi, QStringLiteral("Servizio")}});
    return file;
}

} // namespace

class SearchTest : public QObject {
    Q_OBJECT
private slots:
    void customerSearch_data();
    void customerSearch();
    void registerSearch_data();
    void registerSearch();
    void scoreCountsEachFilter();
    void flag_data();
    void flag();
    void missingArchiveIsCreatedEmpty();
    void unreadableArchiveFails();
    void incompleteLastRecordIsIgnored();

private:
    QList<qint64> run(const QString &fileName, const RecordLayout &layout,
                      const std::vector<SearchFilters::Filter> &filters, ListSearch::LineBuilder line);
};

QList<qint64> SearchTest::run(const QString &fileName, const RecordLayout &layout,
                              const std::vector<SearchFilters::Filter> &filters,
                              ListSearch::LineBuilder line)
{
    // The filters are built once, and their matches predicate decides which records scan puts into
    // entries; only each entry's record number is returned.
    const SearchFilters search(layout, filters);
    std::vector<ListEntry> entries;
    ListSearch::scan(fileName, layout, [&](const QByteArray &r) { return search.matches(r); }, line,
                     entries);
    QList<qint64> found;
    for (const ListEntry &e : entries)
        found.append(e.record);
    return found;
}

void SearchTest::customerSearch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("town");
    QTest::addColumn<QString>("services");
    QTest::addColumn<QList<qint64>>("found");

    QTest::newRow("no filter lists every card") << "" << "" << "" << QList<qint64>{0, 1, 2, 3, 4};
    QTest::newRow("small letters find any case") << "rossi" << "" << "" << QList<qint64>{0, 1, 2, 4};
    QTest::newRow("capitals typed are lowered too") << "ROSSI" << "" << "" << QList<qint64>{0, 1, 2, 4};
    // With the trailing blank only "ROSSI MARIO" matches, because in every other row "rossi" ends
    // the name or runs into more letters.
    QTest::newRow("a trailing blank must occur") << "rossi " << "" << "" << QList<qint64>{0};
    QTest::newRow("a leading blank must occur") << " rossi" << "" << "" << QList<qint64>{1, 2};
    // Blank-only filters are not counted, so only the town filter applies: Roma, ROMA and
    // Romagnano give rows 0, 2 and 3.
    QTest::newRow("blanks only are not in use") << " " << "roma" << "   " << QList<qint64>{0, 2, 3};
    QTest::newRow("two filters, each in its own field") << "rossi" << "roma" << "" << QList<qint64>{0, 2};
    // "roma" occurs in no name, and town text does not satisfy a name filter.
    QTest::newRow("a filter counts in its own field only") << "roma" << "" << "" << QList<qint64>{};
    // The small accented letter finds only row 2; row 1 holds the capital form and is not matched.
    QTest::newRow("accented small letter is exact") << QString() << QString()
                                                    << QStringLiteral("citt\u00E0") << QList<qint64>{2};
    QTest::newRow("accented capital is exact") << QString() << QString()
                                               << QStringLiteral("CITT\u00C0") << QList<qint64>{1};
    // A character that no card can hold matches nothing, even though "rossi" alone would match
    // four rows.
    QTest::newRow("a character no card can hold") << QStringLiteral("rossi\u0142") << "" << ""
                                                  << QList<qint64>{};
}

void SearchTest::customerSearch()
{
    QFETCH(QString, name);
    QFETCH(QString, town);
    QFETCH(QString, services);
    QFETCH(QList<qint64>, found);
    TestFolder folder;
    folder.write(CustomerRecord::FileName, customers());
    using namespace CustomerRecord;
    QCOMPARE(run(FileName, layout(), {{Cliente, name}, {ComuneRes, town}, {Servizi, services}},
                 &ListLines::customerLine),
             found);
}

void SearchTest::registerSearch_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QList<qint64>>("found");

    // "10/2021" is a substring only of the two October 2021 dates.
    QTest::newRow("a month of a year") << "10/2021" << "" << "" << QList<qint64>{0, 1};
    QTest::newRow("amounts as text") << "" << "" << "50" << QList<qint64>{0, 1, 2, 4};
    // Both filters must hold: row 4 is a Bianchi but dated 2020, so only rows 0 and 2 remain.
    QTest::newRow("customer and year") << "2021" << "bianchi" << "" << QList<qint64>{0, 2};
    // ",5" occurs only in "12,50".
    QTest::newRow("the decimal comma") << "" << "" << ",5" << QList<qint64>{2};
}

void SearchTest::registerSearch()
{
    QFETCH(QString, date);
    QFETCH(QString, customer);
    QFETCH(QString, amount);
    QFETCH(QList<qint64>, found);
    TestFolder folder;
    folder.write(RegisterRecord::FileName, takings());
    using namespace RegisterRecord;
    QCOMPARE(run(FileName, layout(), {{Data, date}, {Cliente, customer}, {Dovuto, amount}},
                 &ListLines::registerLine),
             found);
}

void SearchTest::scoreCountsEachFilter()
{
    using namespace CustomerRecord;
    // The card has a name and a town only. "rossi" hits, "milano" misses and the blank note filter
    // is not in use, giving two filters in use and a score of 1. Matching needs every filter in
    // use to hit, so the card fails.
    const QByteArray card = record(layout(), {{Cliente, QStringLiteral("ROSSI MARIO")},
                                              {ComuneRes, QStringLiteral("Roma")}});
    const SearchFilters filters(layout(), {{Cliente, QStringLiteral("rossi")},
                                           {ComuneRes, QStringLiteral("milano")},
                                           {Note, QStringLiteral(" ")}});
    QCOMPARE(filters.inUse(), 2);
    QCOMPARE(filters.score(card), 1);
    QVERIFY(!filters.matches(card));
}

void SearchTest::flag_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("yes");

    QTest::newRow("S\u00EC") << QByteArray("\x53\xEC") << true;
    QTest::newRow("No") << QByteArray("No") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("Si without accent") << QByteArray("Si") << false;
    QTest::newRow("small s") << QByteArray("\x73\xEC") << false;
    QTest::newRow("blank before") << QByteArray(" \x53") << false;
}

void SearchTest::flag()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, yes);
    using namespace CustomerRecord;
    // The card is built by hand as a zeroed record of Size bytes, with the flag field written at
    // its layout offset as a length byte followed by the stored bytes.
    QByteArray card(Size, '\0');
    const int offset = layout().offset(Ricontatta);
    card[offset] = char(stored.size());
    card.replace(offset + 1, stored.size(), stored);
    // Only the first data row is expected to read as yes; the text without the accent, the
    // lower-case first letter, a leading blank, "No" and empty all give false.
    QCOMPARE(ListSearch::flagIsYes(layout(), card, Ricontatta), yes);
}

void SearchTest::missingArchiveIsCreatedEmpty()
{
    TestFolder folder;
    // No archive exists before the scan; it finds nothing and leaves an empty file behind.
    QCOMPARE(run(CustomerRecord::FileName, CustomerRecord::layout(), {}, &ListLines::customerLine),
             QList<qint64>{});
    QVERIFY(QFile::exists(folder.file(CustomerRecord::FileName)));
    QCOMPARE(folder.read(CustomerRecord::FileName).size(), 0);
}

void SearchTest::unreadableArchiveFails()
{
    TestFolder folder;
    // A directory under the archive's name cannot be read as a file, and the scan must throw
    // ArchiveError.
    QVERIFY(QDir(folder.path()).mkdir(RegisterRecord::FileName));
    QVERIFY_THROWS_EXCEPTION(ArchiveError,
                             run(RegisterRecord::FileName, RegisterRecord::layout(), {},
                                 &ListLines::registerLine));
}

void SearchTest::incompleteLastRecordIsIgnored()
{
    TestFolder folder;
    // The 100 trailing bytes must not be reported as a sixth record.
    folder.write(CustomerRecord::FileName, customers() + QByteArray(100, 'x'));
    QCOMPARE(run(CustomerRecord::FileName, CustomerRecord::layout(), {}, &ListLines::customerLine),
             (QList<qint64>{0, 1, 2, 3, 4}));
}

// The tests run without creating a QApplication.
QTEST_APPLESS_MAIN(SearchTest)
#include "tst_search.moc"
