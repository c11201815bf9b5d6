/*
 * Runs the money rules through Qt Test data tables. Each row of rules_data carries an operation
 * name, a text input and the expected text, and rules picks the matching Money call for that
 * operation and compares the results. keys_data and keys cover Money::keyAction, which decides for
 * one key press in an amount field whether to pass it, discard it or move on. exactRead checks
 * ExactAmount::read and plainText on many of the same texts, and also records whether
 * Money::toNumber accepts each one. Every failed read is also checked to leave its output variable
 * as it was.
 */
#include "register/ExactAmount.h"
#include "register/Money.h"

#include <QtTest>
#include <cmath>

// Every money rule as one table: the operation, its input and what it must
// give. Numbers are written in C notation ("12.5") so the table shows the
// exact double each row starts from or expects.
class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void keys_data();
    void keys();
    void exactRead_data();
    void exactRead();
};

namespace {
double cNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toLatin1().toDouble(&ok);
    Q_ASSERT(ok);
    return value;
}
} // namespace

void TestMoney::rules_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Names each row after the operation and its input, as in "read [,5]", so a failure points at
    // its rule. The operation is also stored as data because rules dispatches on it.
    auto row = [](const char *op, const QString &input, const QString &expected) {
        QTest::addRow("%s [%s]", op, qPrintable(input)) << QString::fromLatin1(op) << input << expected;
    };

    // Text to number: the expected double, or "invalid".
    row("read", ",", "0");
    // The comma is the decimal mark, and a lone comma or one at either end still reads. Leading
    // zeros, surrounding blanks and a plus sign are accepted.
    row("read", ",5", "0.5");
    row("read", "12,", "12");
    row("read", "0012,30", "12.3");
    row("read", "  -12,5  ", "-12.5");
    row("read", "+7", "7");
    row("read", "1E-6", "0.000001");
    row("read", "1,5e2", "150");
    row("read", "2E+3", "2000");
    row("read", "", "invalid");
    row("read", "   ", "invalid");
    row("read", "-", "invalid");
    row("read", "+", "invalid");
    row("read", "1,2,3", "invalid");
    // A dot is never a decimal mark here, and thousands dots are refused as well; only ungrouped,
    // fieldValue and balance accept grouped text.
    row("read", "1.5", "invalid");
    row("read", "1.000,50", "invalid");
    row("read", "12a", "invalid");
    row("read", "1 2", "invalid");
    row("read", "1E", "invalid");
    row("read", "E5", "invalid");
    // 1E400 overflows a double and is rejected, while 1E-400 underflows and reads as plain zero.
    row("read", "1E400", "invalid");
    row("read", "1E-400", "0");
    // Beyond a double either way without an exponent of its own.
    row("read", QStringLiteral("0,") + QString(400, QLatin1Char('0')) + QStringLiteral("1"), "0");
    row("read", QStringLiteral("1") + QString(400, QLatin1Char('0')), "invalid");
    // 10^400 times 10^-1 is still 10^399, far above the largest double, so the E-1 does not bring
    // it back into range.
    row("read", QStringLiteral("1") + QString(400, QLatin1Char('0')) + QStringLiteral("E-1"), "invalid");

    // Number to text in general format.
    row("general", "12", "12");
    row("general", "12.5", "12,5");
    row("general", "0.07", "0,07");
    row("general", "-9.99", "-9,99");
    row("general", "0", "0");
    // Negative zero prints without its sign.
    row("general", "-0", "0");
    // The exponent form uses a capital E with no plus sign or padding. The rows put the switch
    // between 0.00001 (plain) and 0.000001 (1E-6), and between 999999999999999 (plain) and 10^15
    // (1E15).
    row("general", "0.000001", "1E-6");
    row("general", "0.00001", "0,00001");
    row("general", "1e15", "1E15");
    row("general", "1.5e20", "1,5E20");
    row("general", "999999999999999", "999999999999999");
    row("general", "1250.5", "1250,5");
    // 50.049999999999997 is the double nearest 50.05. Printed to 15 significant digits it shows as
    // 50,05, and a third shows fifteen threes.
    row("general", "50.049999999999997", "50,05");
    row("general", "0.3333333333333333", "0,333333333333333");

    // Rounding to hundredths, decided on the exact binary value.
    row("round2", "0.125", "0.13");
    row("round2", "10.125", "10.13");
    row("round2", "12.345", "12.35");
    // The double nearest 2.675 lies slightly below it, and so does the one nearest 1.005. Both
    // therefore round down, against what their decimal text suggests.
    row("round2", "2.675", "2.67");
    row("round2", "1.005", "1");
    row("round2", "-10", "-10");
    row("round2", "-2.345", "-2.35");
    // -0.001 rounds to zero, and rules also compares the sign bit, so the result must be +0 rather
    // than -0.
    row("round2", "-0.001", "0");
    row("round2", "12.999", "13");
    row("round2", "0.000001", "0");
    // The income statement rounds to four places.
    row("round4", "0.12345", "0.1235");
    // 1.00005 going up while -3.33335 stays at -3.3333 follows the binary value stored for each
    // input, not the digits as written.
    row("round4", "1.00005", "1.0001");
    row("round4", "-3.33335", "-3.3333");

    // MoneyText normalisation.
    row("normalise", "", "0,00");
    row("normalise", "   ", "0,00");
    row("normalise", "12", "12,00");
    row("normalise", "12,5", "12,50");
    row("normalise", "12,50", "12,50");
    row("normalise", "0012,3", "12,30");
    row("normalise", ",5", "0,50");
    row("normalise", ",", "0,00");
    row("normalise", "12,", "12,00");
    // Normalising rounds like round2: 12,999 carries to 13,00 and 2,675 drops to 2,67. Unreadable
    // text becomes 0,00 instead of an error, and -0,001 loses its sign.
    row("normalise", "12,999", "13,00");
    row("normalise", "2,675", "2,67");
    row("normalise", "1,2,3", "0,00");
    row("normalise", "1.000,50", "0,00");
    row("normalise", "-3", "-3,00");
    row("normalise", "5", "5,00");
    row("normalise", ",75", "0,75");
    row("normalise", "7,5", "7,50");
    row("normalise", "-0,001", "0,00");
    row("normalise", "1250,5", "1250,50");

    // Text to exact cents: the expected cents, or "invalid".
    row("cents", "12,5", "1250");
    row("cents", "  -12,50  ", "-1250");
    row("cents", "+7", "700");
    row("cents", ",5", "50");
    row("cents", "12,", "1200");
    row("cents", ",", "0");
    // The double nearest 0,005 lies just above half a cent. So it gives one cent, -0,005 gives
    // minus one, and 0,0049999 gives nothing.
    row("cents", "0,005", "1");
    row("cents", "-0,005", "-1");
    row("cents", "0,0049999", "0");
    // More than two decimals round as the card rounds them, on the binary
    // value: the chart's sums and the card agree.
    row("cents", "2,675", "267");
    row("cents", ",285", "28");
    row("cents", "1,005", "100");
    row("cents", "0,125", "13");
    row("cents", "1,5E2", "15000");
    row("cents", "1E-3", "0");
    row("cents", "1E-400", "0");
    row("cents", "0E99999", "0");
    // Leading zeros do not count against the length: twenty-one digits here still give one unit,
    // which is 100 cents.
    row("cents", "000000000000000000001", "100");
    row("cents", "999999999999999", "99999999999999900");
    // The range ends at 99999999999999999 cents. 999999999999999,995 would round to 10^17 and is
    // rejected, as is 1E15 itself.
    row("cents", "999999999999999,99", "99999999999999999");
    row("cents", "-999999999999999,99", "-99999999999999999");
    row("cents", "999999999999999,995", "invalid");
    row("cents", "1E15", "invalid");
    row("cents", "1E308", "invalid");
    row("cents", "", "invalid");
    row("cents", "-", "invalid");
    row("cents", "1E", "invalid");
    row("cents", "1.000,50", "invalid");
    row("cents", "1,2,3", "invalid");
    row("cents", "12a", "invalid");

    // Cents to text, with and without the thousands dots.
    row("centsText", "0", "0,00|0,00");
    row("centsText", "5", "0,05|0,05");
    row("centsText", "-5", "-0,05|-0,05");
    row("centsText", "99999", "999,99|999,99");
    // Each expected value holds the grouped form and the plain form, joined by a bar, exactly as
    // rules builds it. Dots appear only from 1.000,00 upward, one every three digits.
    row("centsText", "100000", "1.000,00|1000,00");
    row("centsText", "123456", "1.234,56|1234,56");
    row("centsText", "-123456789", "-1.234.567,89|-1234567,89");
    row("centsText", "99999999999999999", "999.999.999.999.999,99|999999999999999,99");

    // Balance: "due|deposit|balance" before and after.
    row("balance", "100,10|50,05|0,00", "100,10|50,05|50,05");
    row("balance", "0,00|10,00|0,00", "0,00|10,00|-10,00");
    row("balance", "0,00|2,345|0,00", "0,00|2,345|-2,35");
    // The old balance is always overwritten. A due or deposit that reads keeps its own text, and a
    // blank one becomes 0,00.
    row("balance", "120|12,5|", "120|12,5|107,50");
    row("balance", "||", "0,00|0,00|0,00");
    row("balance", "  |5|999", "0,00|5|-5,00");
    row("balance", "10,00|7,5|77,77", "10,00|7,5|2,50");
    // Thousands dots: read, and the field takes the plain form.
    row("balance", "1.000,50|250|", "1000,50|250|750,50");
    row("balance", "2.500|1.000,5|", "2500,00|1000,50|1499,50");
    // Unreadable: nothing changes, and the first field at fault is named.
    row("balance", "1,2,3|5,00|1,00", "1,2,3|5,00|1,00 Due");
    row("balance", "10,00|abc|1,00", "10,00|abc|1,00 Deposit");
    row("balance", "1.00,50|abc|", "1.00,50|abc| Due");
    // Both inputs read, but the difference, 1.8E308, cannot be held, so Balance is the field named
    // and no field changes.
    row("balance", "9E307|-9E307|", "9E307|-9E307| Balance");

    // A typed amount with its thousands grouped: the plain text, or invalid.
    row("ungrouped", "1250,50", "1250,50");
    row("ungrouped", "1.000,50", "1000,50");
    row("ungrouped", "-12.000", "-12000");
    row("ungrouped", " 1.234.567,8 ", " 1234567,8 ");
    row("ungrouped", "999.999.999.999,99", "999999999999,99");
    // The first group has one to three digits and every later group exactly three. A dot may only
    // sit between groups before the comma, so a doubled, leading or trailing dot, or any dot after
    // the comma, fails.
    row("ungrouped", "1.00,50", "invalid");
    row("ungrouped", "1000.000", "invalid");
    row("ungrouped", ".500", "invalid");
    row("ungrouped", "1..000", "invalid");
    row("ungrouped", "1.000.", "invalid");
    row("ungrouped", "1,000.50", "invalid");
    row("ungrouped", "1.5", "invalid");
    row("ungrouped", "1.000,5.0", "invalid");

    // The stored form of an amount field, or invalid: the field keeps it.
    row("field", "", "0,00");
    row("field", "  ", "0,00");
    row("field", "12,5", "12,50");
    row("field", "1.000,50", "1000,50");
    row("field", "1.250", "1250,00");
    row("field", "1,50,00", "invalid");
    row("field", "1.5", "invalid");
    row("field", "12a", "invalid");
}

void TestMoney::rules()
{
    QFETCH(QString, operation);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    if (operation == QLatin1String("read")) {
        double value = -12345;
        const bool ok = Money::toNumber(input, &value);
        if (expected == QLatin1String("invalid")) {
            QVERIFY(!ok);
            QCOMPARE(value, -12345.0);
        } else {
            QVERIFY(ok);
            QCOMPARE(value, cNumber(expected));
        }
    } else if (operation == QLatin1String("cents")) {
        qint64 cents = -12345;
        const bool ok = Money::toCents(input, &cents);
        if (expected == QLatin1String("invalid")) {
            QVERIFY(!ok);
            QCOMPARE(cents, qint64(-12345));
        } else {
            QVERIFY(ok);
            QCOMPARE(cents, expected.toLongLong());
            // Whatever reads as cents reads as a number too, within half a
            // cent of it.
            double value = 0;
            QVERIFY(Money::toNumber(input, &value));
            // The tolerance is half a cent plus a relative 10^-12. Near 10^17 cents, as in the
            // largest rows, two neighbouring doubles are 16 apart, so the double alone cannot
            // match the cents exactly.
            QVERIFY(std::fabs(value * 100 - double(cents)) <= 0.5 + 1e-12 * std::fabs(value * 100));
        }
    } else if (operation == QLatin1String("centsText")) {
        const Money::Cents cents = input.toLongLong();
        QCOMPARE(Money::centsText(cents) + QLatin1Char('|') + Money::centsText(cents, false), expected);
    } else if (operation == QLatin1String("general")) {
        QCOMPARE(Money::generalText(cNumber(input)), expected);
    } else if (operation.startsWith(QLatin1String("round"))) {
        // The last character of round2 or round4 gives the number of decimals.
        const int decimals = operation.back().digitValue();
        const double rounded = Money::roundTo(cNumber(input), decimals);
        QCOMPARE(rounded, cNumber(expected));
        // QCOMPARE treats -0 and +0 as equal, so the sign bit is compared separately.
        QCOMPARE(std::signbit(rounded), std::signbit(cNumber(expected)));
    } else if (operation == QLatin1String("normalise")) {
        QCOMPARE(Money::normalise(input), expected);
    } else if (operation == QLatin1String("balance")) {
        const QStringList in = input.split(QLatin1Char('|'));
        // Starting at Due means a successful balance must reset the field to the value whose name
        // is blank, index 0 of names. Otherwise the expected text would gain a spurious " Due".
        Money::AmountField unreadable = Money::AmountField::Due;
        const Money::Amounts out = Money::balance({in.at(0), in.at(1), in.at(2)}, &unreadable);
        const char *const names[] = {"", " Due", " Deposit", " Balance"};
        QCOMPARE(QStringList({out.due, out.deposit, out.balance}).join(QLatin1Char('|'))
                     + QLatin1String(names[int(unreadable)]),
                 expected);
    } else if (operation == QLatin1String("ungrouped") || operation == QLatin1String("field")) {
        // The sentinel shows that a rejected text leaves the output string untouched.
        QString result = QStringLiteral("untouched");
        const bool ok = operation == QLatin1String("field") ? Money::fieldValue(input, &result)
                                                            : Money::ungrouped(input, &result);
        QCOMPARE(ok ? result : QStringLiteral("invalid"), expected);
        if (!ok)
            QCOMPARE(result, QStringLiteral("untouched"));
    } else {
        QFAIL("unknown operation");
    }
}

void TestMoney::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("action");
    // The field's text before and after the cursor (or the selection).
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    using Money::KeyAction;
    const int none = Qt::NoModifier;
    // Return and keypad Enter both give MoveOn, not Pass.
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << "\r" << int(KeyAction::MoveOn) << QString() << QString();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << int(KeyAction::MoveOn) << QString() << QString();
    QTest::newRow("digit") << int(Qt::Key_7) << none << "7" << int(KeyAction::Pass) << QString() << QString();
    QTest::newRow("keypad digit") << int(Qt::Key_0) << int(Qt::KeypadModifier) << "0" << int(KeyAction::Pass) << QString() << QString();
    QTest::newRow("comma") << int(Qt::Key_Comma) << none << "," << int(KeyAction::Pass) << QString() << QString();
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << int(KeyAction::Pass) << QString() << QString();
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << "" << int(KeyAction::Pass) << QString() << QString();
    QTest::newRow("Left") << int(Qt::Key_Left) << none << "" << int(KeyAction::Pass) << QString() << QString();
    QTest::newRow("Right") << int(Qt::Key_Right) << none << "" << int(KeyAction::Pass) << QString() << QString();
    // A minus is discarded as a key, even though the readers accept a sign in text.
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << "-" << int(KeyAction::Discard) << QString() << QString();
    QTest::newRow("point at the start") << int(Qt::Key_Period) << none << "." << int(KeyAction::Discard) << QString() << QString();
    QTest::newRow("blank") << int(Qt::Key_Space) << none << " " << int(KeyAction::Discard) << QString() << QString();
    QTest::newRow("letter") << int(Qt::Key_A) << none << "a" << int(KeyAction::Discard) << QString() << QString();
    QTest::newRow("Tab moves on") << int(Qt::Key_Tab) << none << "\t" << int(KeyAction::Pass) << QString() << QString();
    QTest::newRow("Shift+Tab moves back") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << ""
                                          << int(KeyAction::Pass) << QString() << QString();
    // Home, Up and F2 are discarded, unlike Left, Right, Backspace, Delete and both Tab
    // directions.
    QTest::newRow("Home") << int(Qt::Key_Home) << none << "" << int(KeyAction::Discard) << QString() << QString();
    QTest::newRow("Up") << int(Qt::Key_Up) << none << "" << int(KeyAction::Discard) << QString() << QString();
    QTest::newRow("F2") << int(Qt::Key_F2) << none << "" << int(KeyAction::Discard) << QString() << QString();
    // One comma; a dot only where it can group thousands.
    QTest::newRow("second comma") << int(Qt::Key_Comma) << none << "," << int(KeyAction::Discard) << "1,5" << "";
    // A comma is refused when the text after the cursor already has one. When the selection holds
    // the comma, before and after exclude it, so a new comma passes.
    QTest::newRow("comma before one") << int(Qt::Key_Comma) << none << "," << int(KeyAction::Discard) << "1" << "5,00";
    QTest::newRow("comma over the selected one") << int(Qt::Key_Comma) << none << "," << int(KeyAction::Pass) << "12" << "50";
    QTest::newRow("point after a digit") << int(Qt::Key_Period) << none << "." << int(KeyAction::Pass) << "1" << "";
    // A dot passes only straight after a digit, before any comma, and not beside another dot.
    QTest::newRow("point before the comma") << int(Qt::Key_Period) << none << "." << int(KeyAction::Pass) << "1" << "000,50";
    QTest::newRow("point after the comma") << int(Qt::Key_Period) << none << "." << int(KeyAction::Discard) << "1,5" << "";
    QTest::newRow("point after a point") << int(Qt::Key_Period) << none << "." << int(KeyAction::Discard) << "1." << "";
    QTest::newRow("point before a point") << int(Qt::Key_Period) << none << "." << int(KeyAction::Discard) << "1" << ".000";
    // Ctrl+V is discarded like any other key that is not accepted.
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16" << int(KeyAction::Discard) << QString() << QString();
}

void TestMoney::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, action);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // The enum is compared as an int, matching the int column in the table.
    QCOMPARE(int(Money::keyAction(key, Qt::KeyboardModifiers(modifiers), text, before, after)), action);
}

// Amounts read exactly for the income statement: the value in plain
// decimals, or "invalid" for a text that is no number or lies outside the
// register's range (10^15 and more in size).
void TestMoney::exactRead_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("number"); // what Money::toNumber makes of it
    // A number of -1 means toNumber should agree with the exact reader. A 1 marks a text that
    // toNumber reads but the exact reader rejects for lying outside the range.
    auto row = [](const QString &input, const QString &expected, int number = -1) {
        QTest::addRow("[%s]", qPrintable(input))
            << input << expected << (number < 0 ? expected != QLatin1String("invalid") : number == 1);
    };
    row(",", "0");
    row(",5", "0,5");
    row("12,", "12");
    row("0012,30", "12,3");
    row("  -12,5  ", "-12,5");
    row("+7", "7");
    row("-0", "0");
    row("10,10", "10,1");
    row("1,5e2", "150");
    row("1E-6", "0,000001");
    // The smallest step these rows keep is 10^-14. Half of it, 5·10^-15, rounds away from zero to
    // one step for either sign, and 4.9·10^-15 rounds to nothing.
    row("0,00000000000001", "0,00000000000001");
    row("0,000000000000005", "0,00000000000001");
    row("-0,000000000000005", "-0,00000000000001");
    row("0,0000000000000049", "0");
    row("1E-400", "0");
    // A zero mantissa reads as 0 whatever its exponent, even one far beyond any double's range.
    row("0E999999999", "0");
    row("000000000000000000001", "1");
    row("999999999999999", "999999999999999");
    row("-999999999999999", "-999999999999999");
    row("999999999999999,99", "999999999999999,99");
    // These texts lie at or beyond 10^15 yet fit in a double, so only the exact reader refuses
    // them.
    row("1E15", "invalid", 1);
    // Rounded to its last unit it would be 10^15: outside the range.
    row("999999999999999,999999999999999", "invalid", 1);
    row("-1000000000000000", "invalid", 1);
    row("1E308", "invalid", 1);
    // Above the largest double, so neither reader accepts 1E400.
    row("1E400", "invalid");
    row("", "invalid");
    row("   ", "invalid");
    row("-", "invalid");
    row("1,2,3", "invalid");
    row("1.5", "invalid");
    row("12a", "invalid");
    row("1 2", "invalid");
    row("1E", "invalid");
    row("E5", "invalid");
    // A sign with no exponent digits after it makes the text unreadable.
    row("1E+", "invalid");
}

void TestMoney::exactRead()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // The sentinel 12345 proves that a rejected text leaves the units untouched.
    ExactAmount::Units units = 12345;
    const bool read = ExactAmount::read(input, &units);
    QCOMPARE(read ? ExactAmount::plainText(units) : QStringLiteral("invalid"), expected);
    if (!read)
        QVERIFY(units == 12345);
    // Both readers take the same texts; only the range differs.
    double value = 0;
    // QTEST compares the result with the row's "number" column.
    QTEST(Money::toNumber(input, &value), "number");
}

QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
