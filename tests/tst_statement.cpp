/*
 * Tests the income statement: how register cards are selected, left out and totalled by Statement,
 * and the statement window TfrmRiepCosti that shows them. kRegister is a handmade register for a
 * single month. record encodes each card in the register layout. Pure tests call Statement::select
 * on those records, while window tests write them to the register file in a TestFolder and open
 * the statement from the period window m_period. FakeInteraction records every message, answers
 * confirmations and turns prints into a PDF. Warnings about damaged cards appear only once the
 * event loop runs after the window opens.
 */
#include "lists/ui/ListModel.h"
#include "register/RegisterRecord.h"
#include "reports/ui/Report.h"
#include "summary/ui/MenuRiepCosti.h"
#include "summary/ui/RiepCosti.h"
#include "summary/Statement.h"

#include "FakeInteraction.h"
#include "PdfReader.h"
#include "TestFolder.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>
#include <memory>

using Kind = Interaction::Kind;

namespace {

// One register card as text, copied as typed into a record. An empty date or amount stands for a
// field left blank.
struct Card {
    const char *date;
    const char *customer;
    const char *code;
    const char *service;
    const char *due;
};

// The handmade register of every test: March 2024 is the period.
const Card kRegister[] = {
    /* 1 */ {"01/03/2024", "Mario Rossi", "SRV-01", "Taglio", "10,10"},    // first day
    /* 2 */ {"15/03/2024", "Anna Bianchi", "PRD-02", "Shampoo", "0,20"},
    /* 3 */ {"31/03/2024", "ROSSI Srl", "PRD-02", "Crema", "3,5"},         // last day, one decimal
    /* 4 */ {"29/02/2024", "Mario Rossi", "SRV-01", "Taglio", "100,00"},   // the day before
    /* 5 */ {"01/04/2024", "Luca Verdi", "SRV-01", "Piega", "7,00"},       // the day after
    /* 6 */ {"20/03/2024", "Giulia Neri", "SRV-03", "Colore", ""},         // no amount
    /* 7 */ {"31/02/2024", "Paolo Gialli", "SRV-01", "Taglio", "5,00"},    // damaged date
    /* 8 */ {"10/03/2024", "Carla Rossini", "PRD-09", "Lacca", "1.000,50"}, // damaged amount
    /* 9 */ {"", "Dario Rossi", "SRV-01", "Taglio", ""},                   // no amount, no date
    /* 10 */ {"12/03/2024", "\u00C8nrico Blu", "srv-01x", "Taglio", "2,00"},
};

// Fills only the fields the statement reads, and gives every other field the same fixed value, so
// cards differ only in date, customer, code, service and amount due.
QByteArray record(const Card &card)
{
    QStringList values(RegisterRecord::FieldCount);
    values[RegisterRecord::NumDoc] = QStringLiteral("F1");
    values[RegisterRecord::Cliente] = QString::fromUtf8(card.customer);
    values[RegisterRecord::CodFisc] = QStringLiteral("RSSMRA80A01H501U");
    values[RegisterRecord::Data] = QString::fromUtf8(card.date);
    values[RegisterRecord::Codice] = QString::fromUtf8(card.code);
    values[RegisterRecord::Servizi] = QString::fromUtf8(card.service);
    values[RegisterRecord::Dovuto] = QString::fromUtf8(card.due);
    values[RegisterRecord::Saldo] = QStringLiteral("0,00");
    values[RegisterRecord::DaSaldare] = QStringLiteral("No");
    return RegisterRecord::layout().encode(values);
}

// Encoded records in array order, so record index i is card number i + 1 in the comments above.
QList<QByteArray> registerRecords()
{
    QList<QByteArray> records;
    for (const Card &card : kRegister)
        records.append(record(card));
    return records;
}

// The expected list line. Each field is padded or cut to a fixed width (10, 26, 45 and 30
// characters), so the amount always starts at column 146: 6 + 10 + 7 + 26 + 2 + 45 + 11 + 30 + 9.
// The amount itself is neither padded nor reformatted.
QString line(const QString &date, const QString &code, const QString &service, const QString &customer,
             const QString &due)
{
    return QStringLiteral("Data: ") + date.leftJustified(10, QLatin1Char(' '), true) + QStringLiteral("  Cod. ")
           + code.leftJustified(26, QLatin1Char(' '), true) + QStringLiteral("  ")
           + service.leftJustified(45, QLatin1Char(' '), true) + QStringLiteral("  Cliente: ")
           + customer.leftJustified(30, QLatin1Char(' '), true) + QStringLiteral("  Tot. \u20AC ") + due;
}

// Cards 7 and 8 of kRegister, under the plural wording. The message lists date faults before
// amount faults, and its lines are separated by \n\r.
const QString kBothLeftOut = QStringLiteral(
    "Attenzione: alcune schede del registro contengono dati non validi e non sono state incluse nel "
    "riepilogo.\n\r\n\r"
    "Data dell'operazione non valida: scheda n. 7.\n\r"
    "Importo dovuto non leggibile: scheda n. 8.\n\r\n\r"
    "Il totale degli importi non comprende queste schede: per includerle, correggerne i dati nel Registro "
    "Incassi.");
// Shown as a plain message when Trova is pressed on an empty list.
const QString kEmptyFind = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");
// Shown as a warning when Stampa is pressed on an empty statement.
const QString kEmptyPrint = QStringLiteral(
    "Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce.");
// The confirmation asked before every print.
const QString kAskPrint = QStringLiteral("Si vuole stampare il presente riepilogo?");

} // namespace

// Pure tests of Statement come first and need no window. Window tests from statementWindow on use
// the register file, the fake interaction and the period window.
class StatementTest : public QObject {
    Q_OBJECT
private slots:
    void selection_data();
    void selection();
    void lineLayout();
    void total_data();
    void total();
    void amountsOutsideRange();
    void dayNumbers_data();
    void dayNumbers();
    void warningNamesEveryCard();

    void init();
    void cleanup();
    void statementWindow();
    void filtersShown();
    void emptyStatement();
    void unreadableRegister();
    void findWrapsAndKeepsKey();
    void printThroughSeam();
    void closingHidesWaitingText();

private:
    void writeRegister();
    void setPeriod(const QString &customer, const QString &code, const QString &start, const QString &end);
    std::unique_ptr<TfrmRiepCosti> openStatement();
    void find(TfrmRiepCosti *statement, const QString &key);

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<TfrmMenuRiepCosti> m_period;
};

// Each row gives the period window's four inputs and the expected outcome: card numbers listed,
// card numbers left out, how many filters count, and the total shown.
void StatementTest::selection_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // The list stores zero-based record indexes; selection adds one to compare them with these
    // card numbers.
    QTest::addColumn<QList<qint64>>("listed");    // CardPositions in list order
    QTest::addColumn<QList<qint64>>("leftOut");
    QTest::addColumn<int>("filters");
    QTest::addColumn<QString>("total");

    const QString march1 = QStringLiteral("01/03/2024");
    const QString march31 = QStringLiteral("31/03/2024");
    using L = QList<qint64>;
    // Cards 1, 2, 3 and 10 fall in the period: 10,10 + 0,20 + 3,50 + 2,00 = 15,80. Card 6 has no
    // amount and card 9 no date, so both are skipped without a warning. Card 7 is left out for its
    // date and card 8 for its amount.
    QTest::newRow("no filter") << "" << "" << march1 << march31 << L{1, 2, 3, 10} << L{7, 8} << 0 << "15,80";
    QTest::newRow("customer") << "rossi" << "" << march1 << march31 << L{1, 3} << L{8} << 1 << "13,60";
    // The leading blank is kept. It matches " Rossi" inside card 1 and " Rossini" inside card 8,
    // but not card 3, which starts with the name. The total is 10,10 alone.
    QTest::newRow("customer not trimmed") << " rossi" << "" << march1 << march31 << L{1} << L{8} << 1 << "10,10";
    // Lower-case è does not find the capital È of card 10, so accented letters are not matched
    // across case.
    QTest::newRow("accented capital") << "\u00E8nrico" << "" << march1 << march31 << L{} << L{} << 1 << "0,00";
    QTest::newRow("same accented capital") << "\u00C8nrico" << "" << march1 << march31 << L{10} << L{} << 1
                                           << "2,00";
    QTest::newRow("code") << "" << "prd" << march1 << march31 << L{2, 3} << L{8} << 1 << "3,70";
    QTest::newRow("both") << "rossi" << "prd-02" << march1 << march31 << L{3} << L{} << 2 << "3,50";
    // A customer of blanks only is not counted as a filter. The code match ignores case, so it
    // also finds card 10's srv-01x: 10,10 + 2,00 = 12,10.
    QTest::newRow("blank customer") << "   " << "SRV-01" << march1 << march31 << L{1, 10} << L{7} << 1 << "12,10";
    // Card 7's damaged date is reported for every period, while card 8, outside this one-day
    // period, is not reported for its amount.
    QTest::newRow("one day") << "" << "" << "15/03/2024" << "15/03/2024" << L{2} << L{7} << 0 << "0,20";
    QTest::newRow("from the day before") << "" << "" << "29/02/2024" << "01/03/2024" << L{1, 4} << L{7} << 0
                                         << "110,10";
    QTest::newRow("nothing in period") << "" << "" << "01/01/2024" << "31/01/2024" << L{} << L{7} << 0 << "0,00";
}

// Runs Statement::select on the full register and compares each part of the result with the row.
void StatementTest::selection()
{
    QFETCH(QString, customer);
    QFETCH(QString, code);
    QFETCH(QString, start);
    QFETCH(QString, end);
    // The braces give customer, code, start and end in that order.
    const Statement::Selection result = Statement::select({customer, code, start, end}, registerRecords());

    QList<qint64> listed;
    for (const ListEntry &entry : result.entries)
        listed.append(entry.record + 1);
    QTEST(listed, "listed");
    QList<qint64> leftOut;
    for (const Statement::LeftOut &card : result.leftOut)
        leftOut.append(card.position);
    QTEST(leftOut, "leftOut");
    QTEST(result.filterCount(), "filters");
    QTEST(Statement::totalText(result.total.units()), "total");
}

// Checks the exact line text, and how a code and a service that are too long are cut to their
// columns.
void StatementTest::lineLayout()
{
    Card long_ = {"05/03/2024", "Mario Rossi", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123",
                  "Trattamento completo con prodotti professionali e piega finale a mano", "1250,50"};
    const Statement::Selection result = Statement::select(
        {QString(), QString(), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")},
        {record(kRegister[0]), record(long_)});
    // Both cards are in the period and both are listed.
    QCOMPARE(int(result.entries.size()), 2);
    QCOMPARE(result.entries[0].line, line(QStringLiteral("01/03/2024"), QStringLiteral("SRV-01"),
                                          QStringLiteral("Taglio"), QStringLiteral("Mario Rossi"),
                                          QStringLiteral("10,10")));
    const QString cut = result.entries[1].line;
    // Characters 23 to 48 hold the code, whose 30 characters are cut to 26.
    QCOMPARE(cut.mid(23, 26), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // The service column starts at 51 and keeps only its first 45 characters.
    QCOMPARE(cut.mid(51, 45), QStringLiteral("Trattamento completo con prodotti professiona"));
    // The amount starts at 146 whatever was cut before it, and is shown exactly as typed.
    QCOMPARE(cut.mid(146), QStringLiteral("1250,50"));
}

// ExactAmount sums in units, and totalText shows at least two decimals and at most four.
void StatementTest::total_data()
{
    // The amounts due of the cards listed, and the total shown.
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("text");
    using A = QStringList;
    QTest::newRow("nothing") << A{} << "0,00";
    QTest::newRow("whole") << A{"5"} << "5,00";
    QTest::newRow("one decimal") << A{"3,5"} << "3,50";
    QTest::newRow("no binary tail") << A{"10,10", "0,20"} << "10,30";
    QTest::newRow("long tail") << A{"0,1", "0,2", "0,3", "0,4", "100,05"} << "101,05";
    // A fifth decimal rounds the fourth: 1,23456 becomes 1,2346.
    QTest::newRow("four decimals") << A{"1,23456"} << "1,2346";
    // Halves round away from zero, for positive and negative amounts alike.
    QTest::newRow("half at the fifth decimal") << A{"0,00005"} << "0,0001";
    QTest::newRow("negative half") << A{"-0,00005"} << "-0,0001";
    QTest::newRow("negative") << A{"-2,5"} << "-2,50";
    // Anything under half of the fourth decimal shows as 0,00, not 0,0000.
    QTest::newRow("below four decimals") << A{"0,00004"} << "0,00";
    QTest::newRow("back to zero") << A{"0,10", "-0,1"} << "0,00";
    // Each amount alone would round to zero, but their sum is a half and rounds up to 0,0001, so
    // units keep the fifth decimal and rounding happens only in totalText.
    QTest::newRow("halves add up exactly") << A{"0,00003", "0,00002"} << "0,0001";
    // Beyond 15 significant digits a double would lose the cents.
    QTest::newRow("largest amounts") << A{"999999999999999", "999999999999999", "0,01"}
                                     << "1999999999999998,01";
    // The exponent form is read too: 1,5E3 is 1500 and 25E-2 is 0,25.
    QTest::newRow("exponent form") << A{"1,5E3", "25E-2"} << "1500,25";
}

// Reads each amount into units, adds it to a running total and compares the text of that total.
void StatementTest::total()
{
    QFETCH(QStringList, amounts);
    // add returns false when a sum cannot be held, and every row here must be accepted.
    ExactAmount::Total total;
    for (const QString &amount : amounts) {
        ExactAmount::Units units = 0;
        // read must accept every amount of the table, and failing rows are named in the test
        // output.
        QVERIFY2(ExactAmount::read(amount, &units), qPrintable(amount));
        QVERIFY(total.add(units));
    }
    QTEST(Statement::totalText(total.units()), "text");
}

// Amounts that no register card can hold are damaged cards: left out and
// named, never added (two of 1E308 once made a total of 0,00).
void StatementTest::amountsOutsideRange()
{
    // Cards 1, 2, 5 and 7 hold 1E308, 1E308, -1E15 and 1E15. Cards 3, 4 and 6 hold 10,10,
    // 999999999999999 and 1E-20, so only magnitudes below 1E15 are accepted.
    const char *const amounts[] = {"1E308", "1E308", "10,10", "999999999999999", "-1E15", "1E-20", "1E15"};
    QList<QByteArray> records;
    for (const char *amount : amounts) {
        Card card = kRegister[0];
        card.due = amount;
        records.append(record(card));
    }
    const Statement::Selection result = Statement::select(
        {QString(), QString(), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")}, records);
    QList<qint64> listed;
    for (const ListEntry &entry : result.entries)
        listed.append(entry.record + 1);
    // The accepted amounts keep their card order.
    QCOMPARE(listed, (QList<qint64>{3, 4, 6}));
    QList<qint64> leftOut;
    for (const Statement::LeftOut &card : result.leftOut) {
        QVERIFY(card.fault == Statement::Fault::Amount);
        leftOut.append(card.position);
    }
    // Every card left out here fails on its amount, none on its date.
    QCOMPARE(leftOut, (QList<qint64>{1, 2, 5, 7}));
    // 999999999999999 + 10,10 = 1000000000000009,10. The 1E-20 card is listed but adds nothing
    // that shows at four decimals.
    QCOMPARE(Statement::totalText(result.total.units()), QStringLiteral("1000000000000009,10"));
    QVERIFY(Statement::leftOutWarning(result.leftOut)
                .contains(QStringLiteral("Importo dovuto non leggibile: schede n. 1, 2, 5 e 7.")));
}

// dayNumber accepts only dd/MM/yyyy with two digits for day and month and a real calendar date.
void StatementTest::dayNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("leap day") << "29/02/2024" << true;
    QTest::newRow("no leap day") << "29/02/2023" << false;
    QTest::newRow("1900") << "29/02/1900" << false;
    QTest::newRow("31 April") << "31/04/2024" << false;
    QTest::newRow("month 13") << "01/13/2024" << false;
    // Day zero and year zero are both rejected, while year 1 is accepted.
    QTest::newRow("day 0") << "00/01/2024" << false;
    QTest::newRow("year 0") << "01/01/0000" << false;
    QTest::newRow("year 1") << "01/01/0001" << true;
    QTest::newRow("year 9999") << "31/12/9999" << true;
    // A one-digit day is rejected rather than padded.
    QTest::newRow("short day") << "1/03/2024" << false;
    QTest::newRow("dashes") << "01-03-2024" << false;
    QTest::newRow("letters") << "0a/03/2024" << false;
    QTest::newRow("empty") << "" << false;
}

void StatementTest::dayNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // Zero marks a date that cannot be read, so no valid date may map to zero.
    QCOMPARE(Statement::dayNumber(text) != 0, valid);
    // For a valid date the number equals the Julian day Qt gives, so dates compare as plain
    // numbers.
    if (valid)
        QCOMPARE(Statement::dayNumber(text), QDate::fromString(text, QStringLiteral("dd/MM/yyyy")).toJulianDay());
}

// Checks wording by count, and the cap on card numbers listed in the leftOutWarning text.
void StatementTest::warningNamesEveryCard()
{
    // No cards left out gives an empty string, not a message.
    QCOMPARE(Statement::leftOutWarning({}), QString());
    QCOMPARE(Statement::leftOutWarning({{7, Statement::Fault::Date}, {8, Statement::Fault::Amount}}), kBothLeftOut);
    QCOMPARE(Statement::leftOutWarning({{12, Statement::Fault::Amount}}),
             QStringLiteral("Attenzione: una scheda del registro contiene dati non validi e non \u00E8 stata "
                            "inclusa nel riepilogo.\n\r\n\r"
                            "Importo dovuto non leggibile: scheda n. 12.\n\r\n\r"
                            "Il totale degli importi non comprende questa scheda: per includerla, correggerne i "
                            "dati nel Registro Incassi."));
    QList<Statement::LeftOut> many;
    for (qint64 n = 1; n <= 25; ++n)
        many.append({n * 2, Statement::Fault::Date});
    many.append({3, Statement::Fault::Amount});
    many.append({5, Statement::Fault::Amount});
    const QString text = Statement::leftOutWarning(many);
    // Only the first 20 positions are listed (2 to 40), and the remaining 5 are counted. Two
    // numbers are joined with "e" instead of a comma.
    QVERIFY(text.contains(QStringLiteral("Data dell'operazione non valida: schede n. 2, 4, 6, 8, 10, 12, 14, 16, 18, "
                                         "20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40 e altre 5.\n\r")));
    QVERIFY(text.contains(QStringLiteral("Importo dovuto non leggibile: schede n. 3 e 5.\n\r\n\r")));
}

// The period window is created after the folder and fake, so each test starts from empty inputs.
void StatementTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_period = std::make_unique<TfrmMenuRiepCosti>();
}

// The clock is cleared here as well, because printThroughSeam sets it.
void StatementTest::cleanup()
{
    m_period.reset();
    m_ui.reset();
    m_folder.reset();
    Report::setClock(QDateTime());
}

// The records are written back to back into the register file of the test folder, in kRegister
// order.
void StatementTest::writeRegister()
{
    QByteArray bytes;
    for (const QByteArray &r : registerRecords())
        bytes += r;
    m_folder->write(RegisterRecord::FileName, bytes);
}

// Fills the period window's fields directly. The dates go into labels, not edits.
void StatementTest::setPeriod(const QString &customer, const QString &code, const QString &start,
                              const QString &end)
{
    m_period->txtCliente->setText(customer);
    m_period->txtCodice->setText(code);
    m_period->lblDataInizio->setText(start);
    m_period->lblDataFine->setText(end);
}

// The statement takes the period window as its argument and loads the register as it is created,
// so the rows can be checked right after show.
std::unique_ptr<TfrmRiepCosti> StatementTest::openStatement()
{
    auto statement = std::make_unique<TfrmRiepCosti>(m_period.get());
    statement->show();
    return statement;
}

void StatementTest::find(TfrmRiepCosti *statement, const QString &key)
{
    statement->txtTrova->setText(key);
    QTest::mouseClick(statement->btnTrova, Qt::LeftButton);
}

// Opens the whole register for the month and checks the list, the labels, the window state and the
// single warning.
void StatementTest::statementWindow()
{
    writeRegister();
    setPeriod(QString(), QString(), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    auto statement = openStatement();

    // Four lines, for cards 1, 2, 3 and 10 in register order.
    const QStringList lines = statement->lines()->lines();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), line(QStringLiteral("01/03/2024"), QStringLiteral("SRV-01"), QStringLiteral("Taglio"),
                               QStringLiteral("Mario Rossi"), QStringLiteral("10,10")));
    // The third line holds card 3, whose amount keeps its one decimal in the list while the total
    // counts it as 3,50.
    QCOMPARE(lines.at(2), line(QStringLiteral("31/03/2024"), QStringLiteral("PRD-02"), QStringLiteral("Crema"),
                               QStringLiteral("ROSSI Srl"), QStringLiteral("3,5")));
    QCOMPARE(statement->lblTotCosti->text(), QStringLiteral("15,80"));
    QCOMPARE(statement->lblIntervallo->text(), QStringLiteral("Dal   01/03/2024   al   31/03/2024"));
    QCOMPARE(statement->titTipologia->text(), QStringLiteral("- - -"));
    // With no filters, the filter count is 0 and the customer title shows dashes.
    QCOMPARE(statement->lblConta->text(), QStringLiteral("0"));
    QCOMPARE(statement->focusWidget(), statement->txtTrova);
    // Each list item is 1600 wide and the horizontal scroll bar is always shown, so the full
    // fixed-width lines can be scrolled.
    QCOMPARE(statement->lines()->itemSize().width(), 1600);
    QCOMPARE(statement->lstRecords->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(statement->isMaximized());
    QCOMPARE(statement->windowTitle(), QStringLiteral(" Quorvia 3.0 - Riepilogo Entrate"));

    // The damaged cards are named once, after the statement is on screen.
    QVERIFY(m_ui->messages.isEmpty());
    // The warning is posted, not shown during construction, so it appears only after one pass of
    // the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->lastKind(), Kind::Warning);
    QCOMPARE(m_ui->lastText(), kBothLeftOut);
    // A second pass adds nothing, so the warning is shown once.
    QCoreApplication::processEvents();
    QCOMPARE(m_ui->messages.size(), 1);
}

// The title shows the customer filter trimmed, while the search itself uses it as typed.
void StatementTest::filtersShown()
{
    writeRegister();
    setPeriod(QStringLiteral(" rossi "), QStringLiteral("prd-02"), QStringLiteral("01/03/2024"),
              QStringLiteral("31/03/2024"));
    auto statement = openStatement();
    // Two filters count: the customer and the code.
    QCOMPARE(statement->titTipologia->text(), QStringLiteral("rossi"));
    QCOMPARE(statement->lblConta->text(), QStringLiteral("2"));
    // " rossi " as typed is not in "ROSSI Srl": the filter is not trimmed.
    QCOMPARE(statement->lines()->rowCount(), 0);
    QCOMPARE(statement->lblTotCosti->text(), QStringLiteral("0,00"));
    // No card matched, so none is left out and no warning is queued.
    QCoreApplication::processEvents();
    QVERIFY(m_ui->messages.isEmpty());
}

// Without a register file the statement opens empty. Trova and Stampa each answer with one
// message, and no print dialog opens.
void StatementTest::emptyStatement()
{
    setPeriod(QString(), QString(), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    auto statement = openStatement();
    // Opening the statement has created an empty register file.
    QVERIFY(QFileInfo::exists(m_folder->file(RegisterRecord::FileName)));
    QCOMPARE(QFileInfo(m_folder->file(RegisterRecord::FileName)).size(), 0);
    QCOMPARE(statement->lines()->rowCount(), 0);
    QCOMPARE(statement->lblTotCosti->text(), QStringLiteral("0,00"));
    QCOMPARE(statement->lblIntervallo->text(), QStringLiteral("Dal   01/03/2024   al   31/03/2024"));

    // Find comes first, then print, so the two messages are checked in that order.
    QTest::mouseClick(statement->btnTrova, Qt::LeftButton);
    QTest::mouseClick(statement->btnStampa, Qt::LeftButton);
    QCOMPARE(m_ui->messages.size(), 2);
    QCOMPARE(m_ui->messages.at(0).kind, Kind::Plain);
    QCOMPARE(m_ui->messages.at(0).text, kEmptyFind);
    QCOMPARE(m_ui->messages.at(1).kind, Kind::Warning);
    QCOMPARE(m_ui->messages.at(1).text, kEmptyPrint);
    QCOMPARE(m_ui->printDialogs, 0);
}

// A register that cannot be read gives no statement at all, never a partial
// one with a total that looks right: the user is told and the window closes.
void StatementTest::unreadableRegister()
{
    // A folder in place of the register file makes it impossible to read.
    QVERIFY(QDir(m_folder->path()).mkdir(RegisterRecord::FileName));
    setPeriod(QString(), QString(), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    m_period->show();
    // The waiting label is shown, as the period window does while a statement loads, so the test
    // can check that the failure hides it again.
    m_period->lblAttendere->show();
    auto statement = openStatement();
    QCOMPARE(statement->lines()->rowCount(), 0);
    QVERIFY(m_ui->messages.isEmpty());
    // The message, the closing and the Rejected result all follow the first pass of the event
    // loop.
    QCoreApplication::processEvents();
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->lastKind(), Kind::Plain);
    QCOMPARE(m_ui->lastText(), QStringLiteral("Attenzione: il file di archivio non risulta accessibile."));
    QVERIFY(!statement->isVisible());
    QCOMPARE(statement->result(), int(QDialog::Rejected));
    // The failure path also hides the period window's waiting label.
    QVERIFY(m_period->lblAttendere->isHidden());
}

// Search moves through the list, wraps around, and keeps its key across statements.
void StatementTest::findWrapsAndKeepsKey()
{
    // lastSearchKey is shared by every statement window and outlives them, so it is cleared here
    // to keep earlier tests from changing where the search starts.
    TfrmRiepCosti::lastSearchKey().clear();
    writeRegister();
    setPeriod(QString(), QString(), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    auto statement = openStatement();
    QCoreApplication::processEvents();
    m_ui->messages.clear();
    QCOMPARE(statement->selectedRow(), -1);

    find(statement.get(), QStringLiteral("ROSSI"));  // Mario Rossi, ROSSI Srl
    // Rows are 0 and 2 for the two Rossi cards, 1 for card 2 and 3 for card 10. The first search
    // finds row 0.
    QCOMPARE(statement->selectedRow(), 0);
    find(statement.get(), QStringLiteral("ROSSI"));
    // The same key goes on to the next match after the selected row.
    QCOMPARE(statement->selectedRow(), 2);
    find(statement.get(), QStringLiteral("ROSSI"));
    // Past the last match the search wraps to the top.
    QCOMPARE(statement->selectedRow(), 0);
    find(statement.get(), QStringLiteral("blu"));    // a new key starts from the top
    // Starting from the top, the only line that contains blu is row 3.
    QCOMPARE(statement->selectedRow(), 3);
    find(statement.get(), QStringLiteral("blu"));    // the only match stays selected
    QCOMPARE(statement->selectedRow(), 3);
    find(statement.get(), QStringLiteral("nessuno"));
    // A key with no match leaves the selection where it was.
    QCOMPARE(statement->selectedRow(), 3);
    find(statement.get(), QString());
    // An empty key does nothing, and shows no message.
    QCOMPARE(statement->selectedRow(), 3);
    find(statement.get(), QStringLiteral("rossi"));
    QCOMPARE(statement->selectedRow(), 0);
    QVERIFY(m_ui->messages.isEmpty());
    statement->btnEsci->click();
    statement.reset();

    // A new statement: the key of the last one still counts, so the same
    // key goes on past the first line.
    QCOMPARE(TfrmRiepCosti::lastSearchKey(), QStringLiteral("rossi"));
    // A new window over the same register, so its rows are the same.
    statement = openStatement();
    QCoreApplication::processEvents();
    find(statement.get(), QStringLiteral("Rossi"));
    // Rossi counts as the same key as the stored rossi, so the search skips row 0 and selects row
    // 2.
    QCOMPARE(statement->selectedRow(), 2);
}

// Prints through the fake: the lines handed to the printer, a refused confirmation, then an
// accepted one that writes a PDF.
void StatementTest::printThroughSeam()
{
    writeRegister();
    setPeriod(QString(), QString(), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    auto statement = openStatement();
    QCoreApplication::processEvents();
    m_ui->messages.clear();

    const QStringList lines = statement->lines()->lines();
    const QStringList summary = {QStringLiteral("- - - - - - - - - - - - - - - -"),
                                 QStringLiteral("INTERVALLO SELEZIONATO:    Dal   01/03/2024   al   31/03/2024"),
                                 QStringLiteral("TOTALE IMPORTI INCASSATI:  \u20AC 15,80")};
    // printLines is the list lines followed by a dashed line, the period and the total.
    QCOMPARE(statement->printLines(), lines + summary);

    // The queued No answers the first confirmation, so that print stops before any print dialog.
    m_ui->answers = {Interaction::Answer::No};
    QTest::mouseClick(statement->btnStampa, Qt::LeftButton);
    QCOMPARE(m_ui->lastKind(), Kind::Confirmation);
    QCOMPARE(m_ui->lastText(), kAskPrint);
    QCOMPARE(m_ui->printDialogs, 0);

    // The clock is pinned only now, so the footer's print time is known.
    Report::setClock(QDateTime(QDate(2024, 4, 2), QTime(9, 5, 30)));
    m_ui->printToPdf = m_folder->file(QStringLiteral("riepilogo.pdf"));
    QTest::mouseClick(statement->btnStampa, Qt::LeftButton);
    // The confirmation was asked on both clicks. takeTexts returns every message text, and the
    // second click goes on to the print dialog.
    QCOMPARE(m_ui->takeTexts(), (QStringList{kAskPrint, kAskPrint}));
    QCOMPARE(m_ui->printDialogs, 1);
    // The PDF read back keeps the words and their order, not every blank.
    const QString text = PdfReader::text(m_ui->printToPdf).simplified();
    // Gives the position of each expected text in the simplified PDF text, or -1 if it is absent.
    // The comparisons below check order, not layout.
    const auto printed = [&text](const QString &expected) { return text.indexOf(expected.simplified()); };
    QVERIFY2(printed(QStringLiteral("Riepilogo entrate")) >= 0, qPrintable(text));
    QVERIFY(printed(QStringLiteral("Cliente: Mario Rossi")) > printed(QStringLiteral("Riepilogo entrate")));
    QVERIFY(printed(QStringLiteral("- - - - - - - - - - - - - - - -")) > printed(QStringLiteral("Cliente: \u00C8nrico Blu")));
    QVERIFY(printed(QStringLiteral("INTERVALLO SELEZIONATO: Dal 01/03/2024 al 31/03/2024"))
            > printed(QStringLiteral("- - - - - - - - - - - - - - - -")));
    QVERIFY(printed(QStringLiteral("TOTALE IMPORTI INCASSATI: \u20AC 15,80"))
            > printed(QStringLiteral("INTERVALLO SELEZIONATO")));
    QVERIFY(printed(QStringLiteral("Stampa eseguita in data 02/04/2024 alle ore 09:05:30"))
            > printed(QStringLiteral("TOTALE IMPORTI")));
}

// Closing the statement at once empties its list, hides the period window's waiting label and
// drops the queued warning.
void StatementTest::closingHidesWaitingText()
{
    writeRegister();
    setPeriod(QString(), QString(), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    m_period->show();
    m_period->lblAttendere->show();
    auto statement = openStatement();
    QVERIFY(m_period->lblAttendere->isVisible());
    // close is called before any pass of the event loop, so the warning is still queued at this
    // point.
    statement->close();
    QVERIFY(!statement->isVisible());
    // The list is emptied on closing.
    QCOMPARE(statement->lines()->rowCount(), 0);
    QVERIFY(m_period->lblAttendere->isHidden());
    // The warning queued for a statement closed at once is dropped.
    QCoreApplication::processEvents();
    // The queued warning is dropped and never reaches the fake.
    QVERIFY(m_ui->messages.isEmpty());
}

QTEST_MAIN(StatementTest)
#include "tst_statement.moc"
