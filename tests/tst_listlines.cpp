#include "customers/CustomerRecord.h"
#include "lists/ListLines.h"
#include "register/RegisterRecord.h"

#include <QtTest>

namespace {

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

QByteArray customer(const QString &name, const QString &phone, const QString &services,
                    const QString &town, const QString &notes, const QString &questions = QString())
{
    QStringList values;
    for (int i = 0; i < CustomerRecord::FieldCount; ++i)
        values.append(QString());
    values[CustomerRecord::Cliente] = name;
    values[CustomerRecord::Recapito] = phone;
    values[CustomerRecord::Servizi] = services;
    values[CustomerRecord::ComuneRes] = town;
    values[CustomerRecord::Note] = notes;
    values[CustomerRecord::Questioni] = questions;
    return CustomerRecord::layout().encode(values);
}

QByteArray takings(const QString &date, const QString &code, const QString &description,
                   const QString &name, const QString &due)
{
    QStringList values;
    for (int i = 0; i < RegisterRecord::FieldCount; ++i)
        values.append(QString());
    values[RegisterRecord::Data] = date;
    values[RegisterRecord::Codice] = code;
    values[RegisterRecord::Servizi] = description;
    values[RegisterRecord::Cliente] = name;
    values[RegisterRecord::Dovuto] = due;
    values[RegisterRecord::Tipologia] = QStringLiteral("not shown");
    return RegisterRecord::layout().encode(values);
}

const QString kLongName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");          // 30
const QString kLongPhone = QStringLiteral("0612345678901234567");                    // 19
const QString kLongServices = QStringLiteral("Taglio, piega, colore e trattamento cute"); // 40
const QString kLongTown = QStringLiteral("San Giorgio a Cremano di Sopra");          // 30
const QString kLongNotes = QString(200, QLatin1Char('n'));

} // namespace

class ListLinesTest : public QObject {
    Q_OBJECT
private slots:
    void customerLine_data();
    void customerLine();
    void recontactLine_data();
    void recontactLine();
    void registerLine_data();
    void registerLine();
    void untrimmedStoredFields();
    void order_data();
    void order();
    void sortKeepsFileOrderOfEqualLines();
};

void ListLinesTest::customerLine_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("expected");

    QTest::newRow("padded") << customer(QStringLiteral("ROSSI MARIO"), QStringLiteral("333 1234567"),
                                        QStringLiteral("Taglio e piega"), QStringLiteral("Roma"),
                                        QStringLiteral("Paga sempre in contanti"))
                            << QStringLiteral("ROSSI MARIO                 Tel. 333 1234567      Servizi: "
                                              "Taglio e piega                  Citt\u00E0: Roma       "
                                              "                 Paga sempre in contanti");
    QTest::newRow("cut, notes in full")
        << customer(kLongName, kLongPhone, kLongServices, kLongTown, kLongNotes)
        << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + QStringLiteral("  Tel. ")
               + QStringLiteral("061234567890123") + QStringLiteral("  Servizi: ")
               + QStringLiteral("Taglio, piega, colore e tratta") + QStringLiteral("  Citt\u00E0: ")
               + QStringLiteral("San Giorgio a Cremano di S") + QStringLiteral("  ") + kLongNotes;
    QTest::newRow("empty card") << customer(QString(), QString(), QString(), QString(), QString())
                                << blanks(26) + QStringLiteral("  Tel. ") + blanks(15)
                                       + QStringLiteral("  Servizi: ") + blanks(30)
                                       + QStringLiteral("  Citt\u00E0: ") + blanks(26) + QStringLiteral("  ");
    QTest::newRow("accents and euro") << customer(QStringLiteral("Nicol\u00F2 Citt\u00E0"), QString(),
                                                  QStringLiteral("Piega \u20AC 20"), QString(),
                                                  QStringLiteral("\u00C8 gi\u00E0 cliente"))
                                      << QStringLiteral("Nicol\u00F2 Citt\u00E0") + blanks(14)
                                             + QStringLiteral("  Tel. ") + blanks(15)
                                             + QStringLiteral("  Servizi: Piega \u20AC 20") + blanks(20)
                                             + QStringLiteral("  Citt\u00E0: ") + blanks(26)
                                             + QStringLiteral("  \u00C8 gi\u00E0 cliente");
}

void ListLinesTest::customerLine()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, expected);
    const QString line = ListLines::customerLine(record);
    QCOMPARE(line, expected);
    // The notes always begin at character 127.
    QCOMPARE(line.mid(ListLines::CustomerTailColumn - 1),
             CustomerRecord::layout().decodeField(record, CustomerRecord::Note));
    QCOMPARE(line.mid(ListLines::CustomerTailColumn - 3, 2), QStringLiteral("  "));
}

void ListLinesTest::recontactLine_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("expected");

    const QString head = QStringLiteral("Verdi Luca") + blanks(16) + QStringLiteral("  Tel. 06 555")
                         + blanks(9) + QStringLiteral("  Servizi: Colore") + blanks(24)
                         + QStringLiteral("  Citt\u00E0: Tivoli") + blanks(20) + QStringLiteral("  ");
    QTest::newRow("questions at the end")
        << customer(QStringLiteral("Verdi Luca"), QStringLiteral("06 555"), QStringLiteral("Colore"),
                    QStringLiteral("Tivoli"), QStringLiteral("notes are not shown"),
                    QStringLiteral("Richiamare per il preventivo"))
        << head + QStringLiteral("Richiamare per il preventivo");
    QTest::newRow("no pending question")
        << customer(QStringLiteral("Verdi Luca"), QStringLiteral("06 555"), QStringLiteral("Colore"),
                    QStringLiteral("Tivoli"), QStringLiteral("notes are not shown"))
        << head;
}

void ListLinesTest::recontactLine()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, expected);
    const QString line = ListLines::recontactLine(record);
    QCOMPARE(line, expected);
    QVERIFY(line.size() >= ListLines::CustomerTailColumn - 1);
}

void ListLinesTest::registerLine_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("expected");

    QTest::newRow("amount in full")
        << takings(QStringLiteral("05/03/2022"), QStringLiteral("TAGLIO01"), QStringLiteral("Taglio capelli"),
                   QStringLiteral("Bianchi Anna"), QStringLiteral("1250,00"))
        << QStringLiteral("Data: 05/03/2022  Cod. TAGLIO01                    Taglio capelli      "
                          "                           Cliente: Bianchi Anna                    "
                          "Tot. \u20AC 1250,00");
    QTest::newRow("code, description and customer cut")
        << takings(QStringLiteral("12/10/2021"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"),
                   QString(60, QLatin1Char('d')), QString(40, QLatin1Char('c')), QStringLiteral("12,5"))
        << QStringLiteral("Data: 12/10/2021  Cod. ABCDEFGHIJKLMNOPQRSTUVWXYZ  ") + QString(45, QLatin1Char('d'))
               + QStringLiteral("  Cliente: ") + QString(30, QLatin1Char('c'))
               + QStringLiteral("  Tot. \u20AC 12,5");
    QTest::newRow("empty amount")
        << takings(QStringLiteral("01/01/2023"), QStringLiteral("X"), QStringLiteral("Y"),
                   QStringLiteral("Z"), QString())
        << QStringLiteral("Data: 01/01/2023  Cod. X") + blanks(25) + QStringLiteral("  Y") + blanks(44)
               + QStringLiteral("  Cliente: Z") + blanks(29) + QStringLiteral("  Tot. \u20AC ");
}

void ListLinesTest::registerLine()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, expected);
    const QString line = ListLines::registerLine(record);
    QCOMPARE(line, expected);
    // The amount always begins at character 147.
    QCOMPARE(line.mid(ListLines::RegisterAmountColumn - 1),
             RegisterRecord::layout().decodeField(record, RegisterRecord::Dovuto));
}

// A record written by another program may carry blanks and control
// characters around a text: the line shows the trimmed field.
void ListLinesTest::untrimmedStoredFields()
{
    QByteArray record = customer(QString(), QString(), QString(), QString(), QString());
    const QByteArray name("\t  Rossi \x01 ");
    const int offset = CustomerRecord::layout().offset(CustomerRecord::Cliente);
    record[offset] = char(name.size());
    record.replace(offset + 1, name.size(), name);
    const QString line = ListLines::customerLine(record);
    QCOMPARE(line.left(28), QStringLiteral("Rossi") + blanks(21) + QStringLiteral("  "));
    QCOMPARE(line.size(), ListLines::CustomerTailColumn - 1);
}

void ListLinesTest::order_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("equal");

    QTest::newRow("a to z compare as capitals") << QStringLiteral("rossi") << QStringLiteral("ROSSI") << true;
    QTest::newRow("by code after capitals") << QStringLiteral("bianchi") << QStringLiteral("ROSSI") << false;
    QTest::newRow("a text that begins another first") << QStringLiteral("Rossi") << QStringLiteral("rossi mario") << false;
    QTest::newRow("blank before letters") << QStringLiteral("DE ROSSI") << QStringLiteral("DEROSSI") << false;
    QTest::newRow("digits before letters") << QStringLiteral("10 Rossi") << QStringLiteral("Abate") << false;
    QTest::newRow("small letters become capitals before underscore") << QStringLiteral("a") << QStringLiteral("_") << false;
    QTest::newRow("Z before bracket") << QStringLiteral("zeta") << QStringLiteral("[x]") << false;
    QTest::newRow("accented letters after z") << QStringLiteral("Zorro") << QStringLiteral("\u00E0lfa") << false;
    QTest::newRow("accented capital before small") << QStringLiteral("\u00C0b") << QStringLiteral("\u00E0a") << false;
    // Codes are the stored Windows-1252 bytes, not Unicode values.
    QTest::newRow("tilde before euro") << QStringLiteral("~") << QStringLiteral("\u20AC") << false;
    QTest::newRow("euro before accented letters") << QStringLiteral("\u20AC 5") << QStringLiteral("\u00E0") << false;
    QTest::newRow("curly apostrophe before a grave")
        << QStringLiteral("D\u2019ANGELO") << QStringLiteral("D\u00E0") << false;
    QTest::newRow("z caron before y diaeresis") << QStringLiteral("\u017E") << QStringLiteral("\u00FF") << false;
}

void ListLinesTest::order()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, equal);
    QCOMPARE(ListLines::lessThan(second, first), false);
    QCOMPARE(ListLines::lessThan(first, second), !equal);
}

void ListLinesTest::sortKeepsFileOrderOfEqualLines()
{
    std::vector<ListEntry> entries = {
        {QStringLiteral("verdi"), 0},  {QStringLiteral("ROSSI"), 1}, {QStringLiteral("\u00E0lfa"), 2},
        {QStringLiteral("rossi"), 3},  {QStringLiteral("Bianchi"), 4}, {QStringLiteral("Rossi"), 5},
        {QStringLiteral("\u20AC uro"), 6},
    };
    ListLines::sort(entries);
    QList<qint64> order;
    for (const ListEntry &e : entries)
        order.append(e.record);
    QCOMPARE(order, (QList<qint64>{4, 1, 3, 5, 0, 6, 2}));

    // Long lines that differ only after their first characters.
    std::vector<ListEntry> longer = {
        {QStringLiteral("Rossi Mario Giuseppe  Tel. 2"), 0},
        {QStringLiteral("ROSSI MARIO GIUSEPPE  TEL. 1"), 1},
        {QStringLiteral("Rossi Mario Giuseppe  Tel. 1"), 2},
        {QStringLiteral("Rossi Mario Giuseppe"), 3},
        {QStringLiteral("Rossi Mario Giuseppe  Tel. 1 "), 4},
    };
    ListLines::sort(longer);
    order.clear();
    for (const ListEntry &e : longer)
        order.append(e.record);
    QCOMPARE(order, (QList<qint64>{3, 1, 2, 4, 0}));
}

QTEST_APPLESS_MAIN(ListLinesTest)
#include "tst_listlines.moc"
