/*
 * Tests the monthly takings chart against the register statement. The pure checks build
 * MonthlyTakings results from a fixed table of seventeen register cards. They compare each month,
 * the total and the left-out cards with Statement::select over the same records, and over the same
 * days one year earlier. The window tests write records into a TestFolder, fill the period menu,
 * open the statement window and click its chart button; openChart catches the modal chart through
 * FakeInteraction's onModal hook and runs the test's checks while it is up. FakeInteraction also
 * stands in for message boxes, print and save dialogs, so each test reads back from it what was
 * shown. init creates the folder, the fake and the menu afresh for every test, and cleanup drops
 * them and resets the report clock.
 */
#include "register/Money.h"
#include "register/RegisterRecord.h"
#include "reports/ui/Report.h"
#include "summary/ui/MenuRiepCosti.h"
#include "summary/MonthlyTakings.h"
#include "summary/ui/RiepCosti.h"
#include "summary/Statement.h"
#include "summary/ui/Grafico.h"

#include "FakeInteraction.h"
#include "PdfReader.h"
#include "TestFolder.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using Kind = Interaction::Kind;
using MonthlyTakings::Result;

namespace {

// One register card as plain C strings, so the table below can be a constant array; record() turns
// each field into a QString from UTF-8.
struct Card {
    const char *date;
    const char *customer;
    const char *code;
    const char *service;
    const char *due;
};

// Two years of a small shop. The period of every test is 15/02/2024 to
// 30/04/2024: three months, the first and last only in part.
const Card kRegister[] = {
    /* 1 */ {"10/02/2023", "Mario Rossi", "SRV-01", "Taglio", "20,00"},     // before the days of 2023
    /* 2 */ {"28/02/2023", "Anna Bianchi", "PRD-02", "Shampoo", "8,50"},
    /* 3 */ {"15/03/2023", "Mario Rossi", "PRD-02", "Crema", "12,30"},
    /* 4 */ {"20/04/2023", "Luca Verdi", "SRV-01", "Piega", "15,00"},
    /* 5 */ {"30/04/2023", "Mario Rossi", "SRV-01", "Taglio", "30,00"},     // last day of 2023's days
    /* 6 */ {"14/02/2023", "Anna Bianchi", "SRV-01", "Taglio", "18,00"},    // the day before, 2023
    /* 7 */ {"15/02/2024", "Mario Rossi", "SRV-01", "Taglio", "22,00"},     // first day
    /* 8 */ {"14/02/2024", "Anna Bianchi", "SRV-01", "Taglio", "18,00"},    // the day before
    /* 9 */ {"29/02/2024", "ROSSI Srl", "PRD-02", "Crema", "3,5"},          // leap day, one decimal
    /* 10 */ {"01/03/2024", "Anna Bianchi", "PRD-02", "Shampoo", "10,10"},
    /* 11 */ {"31/03/2024", "Mario Rossi", "PRD-02", "Crema", "0,20"},
    /* 12 */ {"12/04/2024", "Luca Verdi", "SRV-01", "Piega", "1250,50"},
    /* 13 */ {"30/04/2024", "Mario Rossi", "SRV-01", "Taglio", "7,00"},     // last day
    /* 14 */ {"01/05/2024", "Mario Rossi", "SRV-01", "Taglio", "99,00"},    // the day after
    /* 15 */ {"20/03/2024", "Giulia Neri", "SRV-03", "Colore", ""},         // no amount
    /* 16 */ {"31/04/2024", "Mario Rossi", "SRV-01", "Taglio", "9,99"},     // damaged date
    /* 17 */ {"10/01/2023", "Luca Verdi", "SRV-09", "Colore", "40,00"},     // 2023, outside the months
};

const QString kStart = QStringLiteral("15/02/2024");
const QString kEnd = QStringLiteral("30/04/2024");

// Encodes one card with the register's layout. QStringList(FieldCount) starts with that many empty
// strings, so every field not set here is written empty. Document number, balance and "to be
// settled" are the same fixed values on every card, so the tests vary only date, customer, code,
// service and amount.
QByteArray record(const Card &card)
{
    QStringList values(RegisterRecord::FieldCount);
    values[RegisterRecord::NumDoc] = QStringLiteral("F1");
    values[RegisterRecord::Cliente] = QString::fromUtf8(card.customer);
    values[RegisterRecord::Data] = QString::fromUtf8(card.date);
    values[RegisterRecord::Codice] = QString::fromUtf8(card.code);
    values[RegisterRecord::Servizi] = QString::fromUtf8(card.service);
    values[RegisterRecord::Dovuto] = QString::fromUtf8(card.due);
    values[RegisterRecord::Saldo] = QStringLiteral("0,00");
    values[RegisterRecord::DaSaldare] = QStringLiteral("No");
    return RegisterRecord::layout().encode(values);
}

// Keeps the table's order, so card n of kRegister is register position n, as the left-out position
// 16 for the damaged date 31/04/2024 shows.
QList<QByteArray> registerRecords()
{
    QList<QByteArray> records;
    for (const Card &card : kRegister)
        records.append(record(card));
    return records;
}

// Returns -1 when Money::toCents rejects the text, so an unparsable statement amount shifts that
// month's sum and the comparison with the chart fails instead of passing silently.
qint64 cents(const QString &text)
{
    qint64 value = 0;
    if (!Money::toCents(text, &value))
        return -1;
    return value;
}

// The statement's own lines added up month by month, as a person would from
// the printed statement: the month of "Data: dd/mm/yyyy", the amount after
// "Tot. € ".
QMap<int, qint64> monthsOfLines(const Statement::Selection &statement)
{
    QMap<int, qint64> months;
    for (const ListEntry &entry : statement.entries) {
        // The line starts with "Data: dd/mm/yyyy", so characters 9 and 10 are the month; "Data:
        // 29/02/2024" gives "02", which is 2.
        const int month = entry.line.mid(9, 2).toInt();
        const QString tail = QStringLiteral("Tot. \u20AC ");
        // The amount is whatever follows "Tot. € " up to the end of the line, parsed to cents and
        // added to that month.
        months[month] += cents(entry.line.mid(entry.line.indexOf(tail) + tail.size()));
    }
    return months;
}

// The left-out cards are compared by position only, so a list of positions is enough to check both
// which cards and their order.
QList<qint64> positions(const QList<Statement::LeftOut> &cards)
{
    QList<qint64> list;
    for (const Statement::LeftOut &card : cards)
        list.append(card.position);
    return list;
}

} // namespace

// Covers the chart's arithmetic on in-memory records first, then the chart window as opened from a
// statement window over a register file on disk.
class GraficoTest : public QObject {
    Q_OBJECT
private slots:
    void monthsEqualStatement_data();
    void monthsEqualStatement();
    void yearBefore_data();
    void yearBefore();
    void largeTotalsKeepTheirCents();
    void amountBeyondTheRegisterLeftOut();

    void init();
    void cleanup();
    void opensFromStatementPrintsAndSaves();
    void emptyPeriod();
    void saveCancelledOrRefused();
    void unreadableRegister();
    void shopYear();

private:
    void writeRegister(const QList<QByteArray> &records);
    std::unique_ptr<TfrmRiepCosti> openStatement(const QString &customer, const QString &code,
                                                 const QString &start, const QString &end);
    // Clicks "Grafico" and runs drive while the chart window is up.
    void openChart(TfrmRiepCosti *statement, const std::function<void(TfrmGrafico *)> &drive);

    // Recreated in every init, so each test gets its own empty folder, fresh fake dialogs and a
    // period menu with no leftover filter.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    // The period menu whose fields openStatement fills before it builds the statement window with
    // the menu as parent.
    std::unique_ptr<TfrmMenuRiepCosti> m_period;
};

void GraficoTest::monthsEqualStatement_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QList<qint64>>("current");   // cents of February, March, April 2024
    QTest::addColumn<QList<qint64>>("previous");  // the same days of 2023
    QTest::addColumn<bool>("previousYear");
    QTest::addColumn<QList<qint64>>("leftOut");

    using L = QList<qint64>;
    // Without a filter, February 2024 is cards 7 and 9 (22,00 + 3,5 = 2550 cents; card 8 on 14/02
    // falls before the start), March is 10,10 + 0,20 = 1030 (card 15 has no amount and is not left
    // out), and April is 1250,50 + 7,00 = 125750. The year before gives 850, 1230 and 15,00 +
    // 30,00 = 4500.
    QTest::newRow("no filter") << "" << "" << L{2550, 1030, 125750} << L{850, 1230, 4500} << true << L{16};
    // The customer filter matches "rossi" regardless of case, so "ROSSI Srl" counts: February 2200
    // + 350 = 2550, March 20, April 700. Card 16 belongs to Mario Rossi, so it is still left out.
    QTest::newRow("customer") << "rossi" << "" << L{2550, 20, 700} << L{0, 1230, 3000} << true << L{16};
    // The code filter matches a part of the code, so "prd" takes every PRD-02 card; the damaged
    // card 16 is SRV-01, so nothing is left out.
    QTest::newRow("code") << "" << "prd" << L{350, 1030, 0} << L{850, 1230, 0} << true << L{};
    QTest::newRow("both") << "rossi" << "PRD-02" << L{350, 20, 0} << L{0, 1230, 0} << true << L{};
    // Card 17 matches SRV-09 only in January 2023, outside the days compared, and previousYear is
    // still true while every month is zero; with "neri" no card of 2023 matches and it is false.
    QTest::newRow("last year outside the months") << "" << "SRV-09" << L{0, 0, 0} << L{0, 0, 0} << true << L{};
    QTest::newRow("no card at all") << "neri" << "" << L{0, 0, 0} << L{0, 0, 0} << false << L{};
}

// The chart's months are the statement's lines month by month, its total
// the statement's total, and the year before is the statement of the same
// days one year earlier.
void GraficoTest::monthsEqualStatement()
{
    QFETCH(QString, customer);
    QFETCH(QString, code);
    QFETCH(QList<qint64>, current);
    QFETCH(QList<qint64>, previous);
    QFETCH(bool, previousYear);
    QFETCH(QList<qint64>, leftOut);

    const QList<QByteArray> records = registerRecords();
    const Statement::Request request{customer, code, kStart, kEnd};
    // Built straight from the encoded records, without a file or a window, so every month can be
    // checked against Statement::select over the same list.
    const Result chart = MonthlyTakings::build(request, records);

    QCOMPARE(chart.year, 2024);
    QCOMPARE(chart.months.size(), 3);
    QList<qint64> currentCents;
    QList<qint64> previousCents;
    for (const MonthlyTakings::Month &month : chart.months) {
        currentCents.append(qint64(month.current));
        previousCents.append(qint64(month.previous));
    }
    QCOMPARE(chart.months.first().month, 2);
    QCOMPARE(chart.months.last().month, 4);
    QCOMPARE(currentCents, current);
    QCOMPARE(previousCents, previous);
    QCOMPARE(chart.previousYear, previousYear);
    QCOMPARE(positions(chart.leftOut), leftOut);

    // Month by month against the lines of the statement itself.
    const Statement::Selection statement = Statement::select(request, records);
    const QMap<int, qint64> lines = monthsOfLines(statement);
    for (const MonthlyTakings::Month &month : chart.months)
        QCOMPARE(qint64(month.current), lines.value(month.month));
    int cards = 0;
    for (const MonthlyTakings::Month &month : chart.months)
        cards += month.currentCards;
    QCOMPARE(cards, int(statement.entries.size()));
    // The card counts of the months must add up to the statement's entries, so no card counted by
    // the statement is lost between months and none is counted twice.
    QCOMPARE(chart.cards, int(statement.entries.size()));
    // "Totale importi:" to the cent.
    QCOMPARE(qint64(chart.total), cents(Statement::totalText(statement.total.units())));
    QCOMPARE(positions(chart.leftOut), positions(statement.leftOut));

    // The previous-year figures must equal a statement of MonthlyTakings::yearBefore of the same
    // request, month by month and in total.
    const Statement::Selection before = Statement::select(MonthlyTakings::yearBefore(request), records);
    const QMap<int, qint64> earlier = monthsOfLines(before);
    for (const MonthlyTakings::Month &month : chart.months)
        QCOMPARE(qint64(month.previous), earlier.value(month.month));
    QCOMPARE(qint64(chart.previousTotal), cents(Statement::totalText(before.total.units())));
}

void GraficoTest::yearBefore_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("startBefore");
    QTest::addColumn<QString>("endBefore");
    QTest::newRow("plain") << "15/02/2024" << "30/04/2024" << "15/02/2023" << "30/04/2023";
    // A period of only 29/02/2024 has no matching day in 2023: the start moves on to 01/03/2023
    // and the end back to 28/02/2023, so the start falls after the end.
    QTest::newRow("leap day at both ends") << "29/02/2024" << "29/02/2024" << "01/03/2023" << "28/02/2023";
    // From a year without 29 February back to a leap year, the end stays on 28/02 and does not
    // stretch to 29/02/2024.
    QTest::newRow("leap day a year later") << "01/02/2025" << "28/02/2025" << "01/02/2024" << "28/02/2024";
    // Year 1 has no year before it, so both dates come back empty.
    QTest::newRow("year 1 has none before") << "01/01/0001" << "31/01/0001" << "" << "";
}

void GraficoTest::yearBefore()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    const Statement::Request before = MonthlyTakings::yearBefore({QStringLiteral("x"), QStringLiteral("y"), start, end});
    QTEST(before.start, "startBefore");
    QTEST(before.end, "endBefore");
    // Only the dates change: the customer and code filters are carried over as they are.
    QCOMPARE(before.customer, QStringLiteral("x"));
    QCOMPARE(before.code, QStringLiteral("y"));
}

// 200 000 cards of the widest amount a card holds and one of a cent: the
// total keeps the cent, where a double would have lost the last six digits.
void GraficoTest::largeTotalsKeepTheirCents()
{
    const Statement::Request request{QString(), QString(), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024")};
    MonthlyTakings::Builder builder(request);
    // An amount with no comma is whole euros: 200000 × 999999999999999 euros =
    // 199.999.999.999.999.800.000 euros, beyond the range of qint64 even in whole euros, so these
    // sums are not held in a qint64.
    const QByteArray widest = record({"15/06/2024", "Cliente", "X", "Y", "999999999999999"});
    for (qint64 n = 0; n < 200000; ++n)
        builder.take(n, widest);
    builder.take(200000, record({"20/07/2024", "Cliente", "X", "Y", "0,01"}));
    const Result chart = builder.result();
    QCOMPARE(chart.cards, 200001);
    // The June bar is month index 5 because the period starts in January; the cent card falls in
    // July, so June holds no cent.
    QCOMPARE(Money::centsText(chart.months.at(5).current), QStringLiteral("199.999.999.999.999.800.000,00"));
    QCOMPARE(Money::centsText(chart.total), QStringLiteral("199.999.999.999.999.800.000,01"));
    // The period has 12 months, so the average is 199.999.999.999.999.800.000,01 / 12 =
    // 16.666.666.666.666.650.000,00 once the fraction of a cent is dropped.
    QCOMPARE(TfrmGrafico::totalText(chart),
             QStringLiteral("Totale: 199.999.999.999.999.800.000,01\u00A0\u20AC \u2014 media mensile: "
                            "16.666.666.666.666.650.000,00\u00A0\u20AC"));
}

// An amount that reads as a number but is wider than any card holds has no
// exact cents: the card is left out and named like a damaged amount.
void GraficoTest::amountBeyondTheRegisterLeftOut()
{
    QList<QByteArray> records = registerRecords();
    records.append(record({"10/03/2024", "Mario Rossi", "SRV-01", "Taglio", "1E308"}));
    const Result chart = MonthlyTakings::build({QString(), QString(), kStart, kEnd}, records);
    // The appended card is position 18 and is left out beside the damaged date at 16. The total
    // stays 2550 + 1030 + 125750 cents as without it.
    QCOMPARE(positions(chart.leftOut), (QList<qint64>{16, 18}));
    QCOMPARE(chart.leftOut.last().fault, Statement::Fault::Amount);
    QCOMPARE(qint64(chart.total), qint64(2550 + 1030 + 125750));
}

void GraficoTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_period = std::make_unique<TfrmMenuRiepCosti>();
}

void GraficoTest::cleanup()
{
    m_period.reset();
    m_ui.reset();
    m_folder.reset();
    // Puts back the clock that opensFromStatementPrintsAndSaves fixes, so the fixed time does not
    // carry into the next test.
    Report::setClock(QDateTime());
}

void GraficoTest::writeRegister(const QList<QByteArray> &records)
{
    QByteArray bytes;
    for (const QByteArray &r : records)
        bytes += r;
    m_folder->write(RegisterRecord::FileName, bytes);
}

std::unique_ptr<TfrmRiepCosti> GraficoTest::openStatement(const QString &customer, const QString &code,
                                                          const QString &start, const QString &end)
{
    m_period->txtCliente->setText(customer);
    m_period->txtCodice->setText(code);
    m_period->lblDataInizio->setText(start);
    m_period->lblDataFine->setText(end);
    // Built after the fields are set, since the statement reads its period and filters from the
    // menu it is given.
    auto statement = std::make_unique<TfrmRiepCosti>(m_period.get());
    statement->show();
    QCoreApplication::processEvents();
    // Clears whatever opening the statement showed, so a test's message checks see only what the
    // chart does.
    m_ui->messages.clear();
    return statement;
}

void GraficoTest::openChart(TfrmRiepCosti *statement, const std::function<void(TfrmGrafico *)> &drive)
{
    bool shown = false;
    // Every modal dialog opened during the click goes through this hook. A dialog that is not the
    // chart is rejected at once. The chart is driven while it is modal, and its result becomes the
    // value of exec().
    m_ui->onModal = [&](QDialog *dialog) {
        auto *chart = qobject_cast<TfrmGrafico *>(dialog);
        if (!chart)
            return int(QDialog::Rejected);
        shown = true;
        // QUORVIA_SCREENSHOTS names a folder: each chart window that a test
        // opens is saved there as it stands on the screen, for a person to see.
        const QString folder = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
        // An environment variable naming a folder turns on a picture of each chart window as it is
        // first shown; with it unset the window is never exposed, which keeps the test quick.
        if (!folder.isEmpty()) {
            chart->show();
            if (QTest::qWaitForWindowExposed(chart)) {
                QTest::qWait(100);
                chart->grab().save(QDir(folder).filePath(QString::fromLatin1(QTest::currentTestFunction())
                                                         + QStringLiteral(".png")));
            }
        }
        drive(chart);
        return chart->result();
    };
    QTest::mouseClick(statement->btnGrafico, Qt::LeftButton);
    // Cleared right after the click because the hook captures `shown` and `drive` by reference,
    // and both end with this call.
    m_ui->onModal = nullptr;
    // Fails the test when the click opened no chart, for example when an error message is shown
    // instead.
    QVERIFY(shown);
}

void GraficoTest::opensFromStatementPrintsAndSaves()
{
    writeRegister(registerRecords());
    auto statement = openStatement(QStringLiteral("rossi"), QString(), kStart, kEnd);
    QCOMPARE(statement->btnGrafico->text(), QStringLiteral("Grafico"));
    // Rossi's cards in the period: 2550 + 20 + 700 = 3270 cents.
    QCOMPARE(statement->lblTotCosti->text(), QStringLiteral("32,70"));

    // A fixed clock makes the "Stampa eseguita" line in the PDF predictable.
    Report::setClock(QDateTime(QDate(2024, 5, 6), QTime(18, 30, 5)));
    const QString pdf = m_folder->file(QStringLiteral("grafico.pdf"));
    const QString png = m_folder->file(QStringLiteral("Andamento.png"));
    QString pdfText;
    QImage saved;
    openChart(statement.get(), [&](TfrmGrafico *chart) {
        QCOMPARE(chart->parent(), statement.get());
        QCOMPARE(chart->windowTitle(), QStringLiteral(" Andamento mensile degli incassi"));
        // 3270 cents over the three months of the period, even though February and April count
        // only in part, gives an average of 10,90.
        QCOMPARE(chart->lblTotale->text(),
                 QStringLiteral("Totale: 32,70\u00A0\u20AC \u2014 media mensile: 10,90\u00A0\u20AC"));
        // The statement's total, to the cent.
        QCOMPARE(qint64(chart->takings().total), cents(statement->lblTotCosti->text()));
        QCOMPARE(chart->lblPeriodo->text(),
                 QStringLiteral("Periodo: dal 15/02/2024 al 30/04/2024   \u00B7   Cliente: rossi   \u00B7   "
                                "Codice prodotto / servizio: tutti"));
        // Rossi's cards of the year before come to 1230 + 3000 = 4230 cents; (3270 − 4230) / 4230
        // = −22,7 %.
        QCOMPARE(chart->lblConfronto->text(),
                 QStringLiteral("Stesso periodo del 2023 (dal 15/02/2023 al 30/04/2023): 42,30\u00A0\u20AC "
                                "\u2014 variazione: -22,7\u00A0%"));
        QVERIFY(chart->lblVuoto->isHidden());
        // The damaged card, named as the statement names it.
        QVERIFY(!chart->lblEscluse->isHidden());
        QCOMPARE(chart->lblEscluse->text(),
                 QStringLiteral("Attenzione: una scheda del registro contiene dati non validi e non \u00E8 stata "
                                "inclusa nel riepilogo.\nData dell'operazione non valida: scheda n. 16.\n"
                                "Il totale degli importi non comprende questa scheda: per includerla, correggerne "
                                "i dati nel Registro Incassi."));

        // Two series of three months, the amounts in euro.
        const auto *series = qobject_cast<QBarSeries *>(chart->chtAndamento->chart()->series().value(0));
        QVERIFY(series);
        QCOMPARE(series->count(), 2);
        QCOMPARE(series->barSets().at(0)->label(), QStringLiteral("2024"));
        QCOMPARE(series->barSets().at(1)->label(), QStringLiteral("2023"));
        QCOMPARE(series->barSets().at(0)->count(), 3);
        // The bars are in euros, not cents: February 2024 for Rossi is 2550 cents, that is 25.5;
        // set 1, April 2023, is card 5 at 30,00.
        QCOMPARE(series->barSets().at(0)->at(0), 25.5);
        QCOMPARE(series->barSets().at(1)->at(2), 30.0);

        m_ui->printToPdf = pdf;
        QTest::mouseClick(chart->btnStampa, Qt::LeftButton);
        QCOMPARE(m_ui->printDialogs, 1);
        pdfText = PdfReader::text(pdf).simplified();
        QCOMPARE(PdfReader::pages(pdf), 1);
        // 842 x 595 points is an A4 sheet on its side.
        QVERIFY(PdfReader::info(pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")));

        // The name is given without an extension, and the window saves it as Andamento.png, as the
        // message and the load below show.
        m_ui->saveFileNames = {m_folder->file(QStringLiteral("Andamento"))};
        QTest::mouseClick(chart->btnSalvaImmagine, Qt::LeftButton);
        QCOMPARE(m_ui->saveDialogTitles, QStringList{QStringLiteral("Salva immagine del grafico")});
        QCOMPARE(m_ui->saveDialogProposals, QStringList{m_folder->file(QStringLiteral("Andamento_incassi_2024.png"))});
        QCOMPARE(m_ui->saveDialogFilters, QStringList{QStringLiteral("Immagini PNG (*.png)")});
        QCOMPARE(m_ui->lastKind(), Kind::Plain);
        QCOMPARE(m_ui->lastText(), QStringLiteral("L'immagine del grafico \u00E8 stata salvata nel file \"%1\".")
                                       .arg(QDir::toNativeSeparators(png)));
        QVERIFY(saved.load(png, "PNG"));

        QTest::mouseClick(chart->btnChiudi, Qt::LeftButton);
        QVERIFY(!chart->isVisible());
    });
    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmGrafico")});
    const QString folder = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
    if (!folder.isEmpty() && QTest::qWaitForWindowExposed(statement.get()))
        statement->grab().save(QDir(folder).filePath(QStringLiteral("statement.png")));
    // The statement window is still there, untouched.
    QCOMPARE(statement->lblTotCosti->text(), QStringLiteral("32,70"));

    // Gives the position of a text in the PDF, or -1 when it is missing. The comparisons below
    // therefore check the order on the page: title, filters, total, then the print time.
    const auto printed = [&pdfText](const QString &expected) { return pdfText.indexOf(expected.simplified()); };
    QVERIFY2(printed(QStringLiteral("Andamento mensile degli incassi")) >= 0, qPrintable(pdfText));
    QVERIFY(printed(QStringLiteral("Cliente: rossi")) > printed(QStringLiteral("Andamento mensile")));
    QVERIFY(printed(QStringLiteral("Totale: 32,70")) > printed(QStringLiteral("Cliente: rossi")));
    QVERIFY(printed(QStringLiteral("25,50")) >= 0);
    QVERIFY(printed(QStringLiteral("Marzo")) >= 0);
    QVERIFY(printed(QStringLiteral("Stampa eseguita in data 06/05/2024 alle ore 18:30:05"))
            > printed(QStringLiteral("Totale: 32,70")));

    // The picture: its size, a white sheet and the current year's bars.
    QCOMPARE(saved.size(), QSize(1600, 1000));
    QVERIFY(QFileInfo(png).size() > 10000);
    int orange = 0;
    // Samples every fourth pixel in each direction, so a 1600 × 1000 picture gives 100000 samples,
    // of which more than 500 must be the current year's bar colour.
    for (int y = 0; y < saved.height(); y += 4) {
        for (int x = 0; x < saved.width(); x += 4)
            orange += saved.pixelColor(x, y) == QColor(0xe6, 0x7e, 0x22) ? 1 : 0;
    }
    QVERIFY2(orange > 500, qPrintable(QString::number(orange)));
    // A corner pixel that is white shows the picture has a white background and not a transparent
    // one.
    QCOMPARE(saved.pixelColor(2, 2), QColor(Qt::white));
}

void GraficoTest::emptyPeriod()
{
    writeRegister(registerRecords());
    auto statement = openStatement(QString(), QString(), QStringLiteral("01/06/2024"), QStringLiteral("31/07/2024"));
    openChart(statement.get(), [&](TfrmGrafico *chart) {
        QVERIFY(!chart->lblVuoto->isHidden());
        QCOMPARE(chart->lblVuoto->text(), QStringLiteral("Nel periodo selezionato non ci sono incassi."));
        QCOMPARE(chart->lblTotale->text(),
                 QStringLiteral("Totale: 0,00\u00A0\u20AC \u2014 media mensile: 0,00\u00A0\u20AC"));
        QCOMPARE(chart->lblConfronto->text(),
                 QStringLiteral("Stesso periodo del 2023 (dal 01/06/2023 al 31/07/2023): 0,00\u00A0\u20AC"));
        const auto *series = qobject_cast<QBarSeries *>(chart->chtAndamento->chart()->series().value(0));
        // June and July 2024: two months, both zero.
        QCOMPARE(series->barSets().at(0)->count(), 2);
        QCOMPARE(series->barSets().at(0)->sum(), 0.0);

        QTest::mouseClick(chart->btnStampa, Qt::LeftButton);
        QTest::mouseClick(chart->btnSalvaImmagine, Qt::LeftButton);
        // With no takings, printing and saving each answer with a message and open no dialog, as
        // the two checks after it confirm.
        QCOMPARE(m_ui->takeTexts(),
                 (QStringList{QStringLiteral("Operazione di stampa non applicabile: il grafico non contiene nessun "
                                             "incasso."),
                              QStringLiteral("Operazione non applicabile: il grafico non contiene nessun incasso.")}));
        QCOMPARE(m_ui->printDialogs, 0);
        QVERIFY(m_ui->saveDialogTitles.isEmpty());
        chart->reject();
    });
}

void GraficoTest::saveCancelledOrRefused()
{
    writeRegister(registerRecords());
    auto statement = openStatement(QString(), QString(), kStart, kEnd);
    // A path through a regular file: no folder can be there.
    m_folder->write(QStringLiteral("file"), "x");
    const QString refused = m_folder->file(QStringLiteral("file/grafico.png"));
    openChart(statement.get(), [&](TfrmGrafico *chart) {
        // The first dialog answers with an empty name, which counts as cancelled and shows
        // nothing; the second answers with the path that cannot be written.
        m_ui->saveFileNames = {QString(), refused};
        QTest::mouseClick(chart->btnSalvaImmagine, Qt::LeftButton);
        QVERIFY(m_ui->messages.isEmpty());
        QTest::mouseClick(chart->btnSalvaImmagine, Qt::LeftButton);
        QCOMPARE(m_ui->saveDialogTitles.size(), 2);
        QCOMPARE(m_ui->lastKind(), Kind::Plain);
        QCOMPARE(m_ui->lastText(),
                 QStringLiteral("Attenzione: il sistema non permette di salvare l'immagine nel file \"%1\".\n\r\n\r"
                                "Accertarsi che la cartella esista, di possedere i privilegi di scrittura e che il "
                                "disco non sia pieno.")
                     .arg(QDir::toNativeSeparators(refused)));
        QVERIFY(!QFileInfo::exists(refused));
        // The print dialog is refused, so it is counted once and the chart stays open for
        // reject().
        m_ui->acceptPrintDialog = false;
        QTest::mouseClick(chart->btnStampa, Qt::LeftButton);
        QCOMPARE(m_ui->printDialogs, 1);
        chart->reject();
    });
}

void GraficoTest::unreadableRegister()
{
    writeRegister(registerRecords());
    auto statement = openStatement(QString(), QString(), kStart, kEnd);
    // The register goes between the statement and the chart.
    QVERIFY(QFile::remove(m_folder->file(RegisterRecord::FileName)));
    QVERIFY(QDir(m_folder->path()).mkdir(RegisterRecord::FileName));
    QTest::mouseClick(statement->btnGrafico, Qt::LeftButton);
    // The error is shown in place of the chart: no modal window opens.
    QVERIFY(m_ui->modalWindows.isEmpty());
    QCOMPARE(m_ui->lastKind(), Kind::Plain);
    QCOMPARE(m_ui->lastText(), TfrmMenuRiepCosti::ArchiveErrorText);
}

// A year of a hairdresser's takings beside the year before: the chart a
// shopkeeper hands to the accountant (see QUORVIA_SCREENSHOTS in openChart).
void GraficoTest::shopYear()
{
    QList<QByteArray> records;
    quint32 seed = 17;
    // A linear congruential generator with a fixed seed, so every run writes the same register and
    // the same picture.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const char *const services[] = {"Taglio", "Piega", "Colore", "Trattamento", "Shampoo"};
    for (int year : {2023, 2024}) {
        for (int month = 1; month <= 12; ++month) {
            // Busier before the summer and at Christmas, closed in August.
            const int cards = month == 8 ? 6 : 24 + (month == 12 ? 14 : 0) + (month >= 5 && month <= 7 ? 8 : 0)
                                                   + (year == 2024 ? 3 : 0);
            for (int n = 0; n < cards; ++n) {
                // Days run from 1 to 28, so every generated date is valid in every month.
                const int day = 1 + int(next() % 28);
                // Amounts run from 1500 to 10499 cents; 1507 is written "15,07".
                const qint64 amount = 1500 + qint64(next() % 9000);
                const QString date = QStringLiteral("%1/%2/%3").arg(day, 2, 10, QLatin1Char('0'))
                                         .arg(month, 2, 10, QLatin1Char('0')).arg(year);
                const QString due = QString::number(amount / 100) + QLatin1Char(',')
                                    + QStringLiteral("%1").arg(amount % 100, 2, 10, QLatin1Char('0'));
                // Card holds raw pointers, so the byte arrays are kept in named locals until
                // record() has copied them into its strings.
                const QByteArray dateBytes = date.toLatin1();
                const QByteArray dueBytes = due.toLatin1();
                records.append(record({dateBytes.constData(), "Cliente", "SRV-01", services[next() % 5],
                                       dueBytes.constData()}));
            }
        }
    }
    writeRegister(records);
    auto statement = openStatement(QString(), QString(), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
    openChart(statement.get(), [&](TfrmGrafico *chart) {
        QCOMPARE(chart->takings().months.size(), 12);
        QVERIFY(chart->takings().previousYear);
        // A full year with a year before it: the chart's total must still equal the statement
        // window's total to the cent.
        QCOMPARE(qint64(chart->takings().total), cents(statement->lblTotCosti->text()));
        const QString folder = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
        if (!folder.isEmpty())
            QVERIFY(chart->picture().save(QDir(folder).filePath(QStringLiteral("shopYear-picture.png")), "PNG"));
        chart->reject();
    });
}

QTEST_MAIN(GraficoTest)
#include "tst_grafico.moc"
