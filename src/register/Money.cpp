#include "register/Money.h"

#include "app/Text.h"
#include "register/ExactAmount.h"

#include <QByteArray>
#include <QStringList>
#include <cmath>
#include <cstdint>

namespace {

const QString kZero = QStringLiteral("0,00");

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

namespace Money {

bool toNumber(const QString &text, double *value)
{
    const int size = int(text.size());
    int i = 0;
    auto skipBlanks = [&] {
        while (i < size && text.at(i) == QLatin1Char(' '))
            ++i;
    };
    // Rebuilt in the C notation that QByteArray::toDouble reads exactly.
    QByteArray number;
    skipBlanks();
    if (i < size && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        number += char(text.at(i++).unicode());
    bool taken = false;
    QByteArray integer;
    while (i < size && isDigit(text.at(i))) {
        integer += char(text.at(i++).unicode());
        taken = true;
    }
    // An empty integer part becomes "0", so ",5" is sent as "0.5".
    number += integer.isEmpty() ? QByteArray("0") : integer;
    // The power of ten just above the first digit that is not zero: below 0
    // for a value under 1.
    qint64 magnitude = 0;
    for (qsizetype k = 0; k < integer.size(); ++k) {
        if (integer.at(k) != '0') {
            magnitude = integer.size() - k;
            break;
        }
    }
    if (i < size && text.at(i) == QLatin1Char(',')) {
        ++i;
        taken = true;
        number += '.';
        QByteArray fraction;
        while (i < size && isDigit(text.at(i)))
            fraction += char(text.at(i++).unicode());
        // A comma with no digits after it still reads: "5," is sent as "5.0".
        number += fraction.isEmpty() ? QByteArray("0") : fraction;
        if (magnitude == 0) {
            for (qsizetype k = 0; k < fraction.size(); ++k) {
                if (fraction.at(k) != '0') {
                    magnitude = -k;
                    break;
                }
            }
        }
    }
    // A lone "," passes and reads as 0; blanks or a sign alone are refused.
    if (!taken)
        return false;
    if (i < size && (text.at(i) == QLatin1Char('E') || text.at(i) == QLatin1Char('e'))) {
        ++i;
        bool negative = false;
        if (i < size && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            negative = text.at(i++) == QLatin1Char('-');
        // An exponent mark needs a digit: "5E" and "5E+" are refused.
        if (i >= size || !isDigit(text.at(i)))
            return false;
        // Past 99999 every exponent under- or overflows the same way.
        int exponent = 0;
        while (i < size && isDigit(text.at(i))) {
            exponent = qMin(99999, exponent * 10 + (text.at(i++).unicode() - '0'));
        }
        number += 'e';
        if (negative)
            number += '-';
        number += QByteArray::number(exponent);
        magnitude += negative ? -exponent : exponent;
    }
    skipBlanks();
    if (i != size)
        return false;
    bool ok = false;
    const double result = number.toDouble(&ok);
    if (!ok && magnitude >= 0)
        return false; // too large for a double
    // A value too small for a double reads as zero.
    *value = ok && std::isfinite(result) ? result : 0.0;
    return true;
}

QString generalText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");
    // d.dddddddddddddde+XX: the value rounded to 15 significant digits.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const int ePos = int(scientific.indexOf(QLatin1Char('e')));
    QString digits = scientific.left(1) + scientific.mid(2, ePos - 2);
    const int exponent = scientific.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString result = value < 0 ? QStringLiteral("-") : QString();
    // Exponent form: 0.000001 gives "1E-6", 10^15 gives "1E15".
    if (exponent < -5 || exponent >= 15) {
        result += digits.at(0);
        if (digits.size() > 1)
            result += QLatin1Char(',') + digits.mid(1);
        result += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent >= 0) {
        QString integer = digits.left(exponent + 1);
        // When there are fewer digits than integer places, zeros fill the rest: 10^14 has digits
        // "1" and gets fourteen zeros.
        integer += QString(exponent + 1 - integer.size(), QLatin1Char('0'));
        result += integer;
        const QString fraction = digits.mid(exponent + 1);
        if (!fraction.isEmpty())
            result += QLatin1Char(',') + fraction;
    } else {
        // Example: 0.00012 has exponent -4, so the result is "0," then three zeros then "12".
        result += QStringLiteral("0,") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    return result;
}

double roundTo(double value, int decimals)
{
    // NaN and infinities come back as they are; both zeros become +0.
    if (!std::isfinite(value) || value == 0)
        return std::isfinite(value) ? 0.0 : value;
    decimals = qBound(0, decimals, 20);
    // |value| = mantissa * 2^exponent exactly; |value| * 10^decimals is then
    // mantissa * 10^decimals / 2^-exponent, split into whole units and a
    // remainder compared with the half without any inexact step.
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);
    // frexp gives a fraction in [0.5, 1), so this is a whole number below 2^53 with no loss, and
    // |value| = mantissa / 2^shift.
    const std::uint64_t mantissa = std::uint64_t(std::ldexp(fraction, 53));
    const int shift = 53 - binaryExponent;
    if (shift <= 0)
        return value; // a whole number: nothing below the units
    unsigned __int128 scaled = mantissa;
    // At most 2^53 times 10^20, below 2^120: no overflow in 128 bits.
    for (int i = 0; i < decimals; ++i)
        scaled *= 10;
    unsigned __int128 units = 0;
    // With a shift of 128 or more the value is below 2^-75, under half a unit even at 20 decimals,
    // so units stays 0.
    if (shift < 128) {
        const unsigned __int128 one = 1;
        units = scaled >> shift;
        const unsigned __int128 remainder = scaled & ((one << shift) - 1);
        // Half or more rounds up, on the magnitude, so an exact half goes away from zero; 2.675 is
        // stored a little below, so it gives 2.67 at two decimals.
        if (remainder >= (one << (shift - 1)))
            ++units;
    } // otherwise the value is far below half a unit
    if (units == 0)
        return 0.0;
    // Written out as a decimal and read back: the nearest double to it.
    QByteArray text;
    while (units > 0) {
        text.prepend(char('0' + int(units % 10)));
        units /= 10;
    }
    text += "e-" + QByteArray::number(decimals);
    const double rounded = text.toDouble();
    return value < 0 ? -rounded : rounded;
}

QString normalise(const QString &text)
{
    if (Text::trimmed(text).isEmpty())
        return kZero;
    double value = 0;
    if (!toNumber(text, &value))
        return kZero;
    // Rounded first so that generalText shows at most two decimals.
    QString result = generalText(roundTo(value, 2));
    const int comma = int(result.indexOf(QLatin1Char(',')));
    // "12" becomes "12,00" and "12,5" becomes "12,50"; the zero text "0" becomes "0,00".
    if (comma < 0)
        result += QStringLiteral(",00");
    else if (comma == result.size() - 2 && isDigit(result.back()))
        result += QLatin1Char('0');
    return result;
}

bool ungrouped(const QString &text, QString *plain)
{
    const qsizetype firstDot = text.indexOf(QLatin1Char('.'));
    if (firstDot < 0) {
        *plain = text;
        return true;
    }
    // The integer part: the digits after blanks and a sign, up to the comma
    // or the end of the digits and dots.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    if (start < text.size() && (text.at(start) == QLatin1Char('+') || text.at(start) == QLatin1Char('-')))
        ++start;
    qsizetype end = start;
    while (end < text.size() && (isDigit(text.at(end)) || text.at(end) == QLatin1Char('.')))
        ++end;
    // A dot before the digits (".5") or after the run of digits and dots ("1,2.3") is refused.
    if (firstDot < start || text.indexOf(QLatin1Char('.'), end) >= 0)
        return false;
    const QStringList groups = text.mid(start, end - start).split(QLatin1Char('.'));
    // "1.250,50" splits into "1" and "250" and joins as "1250,50"; "12.34" and a trailing "12."
    // fail on the group size.
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return false;
    for (qsizetype g = 1; g < groups.size(); ++g) {
        if (groups.at(g).size() != 3)
            return false;
    }
    *plain = text.left(start) + groups.join(QString()) + text.mid(end);
    return true;
}

bool fieldValue(const QString &text, QString *normalised)
{
    if (Text::trimmed(text).isEmpty()) {
        *normalised = kZero;
        return true;
    }
    QString plain;
    double value = 0;
    // toNumber is checked here because normalise would turn an unreadable text into "0,00" without
    // notice.
    if (!ungrouped(text, &plain) || !toNumber(plain, &value))
        return false;
    *normalised = normalise(plain);
    return true;
}

Amounts balance(const Amounts &fields, AmountField *unreadable)
{
    AmountField fault = AmountField::None;
    Amounts result = fields;
    // Blank fields become "0,00" in the copy only.
    for (QString *text : {&result.due, &result.deposit, &result.balance}) {
        if (Text::trimmed(*text).isEmpty())
            *text = kZero;
    }
    QString due;
    QString deposit;
    double dueValue = 0;
    double depositValue = 0;
    double difference = 0;
    // Deposit is read only when due was read, so the fault names the first field.
    if (!ungrouped(result.due, &due) || !toNumber(due, &dueValue))
        fault = AmountField::Due;
    else if (!ungrouped(result.deposit, &deposit) || !toNumber(deposit, &depositValue))
        fault = AmountField::Deposit;
    // Two huge amounts can differ by an infinity, written "INF", which toNumber refuses: that is
    // the Balance fault.
    const QString general = generalText(dueValue - depositValue);
    if (fault == AmountField::None && !toNumber(general, &difference))
        fault = AmountField::Balance;
    if (unreadable)
        *unreadable = fault;
    // On a fault the original fields come back, blanks included.
    if (fault != AmountField::None)
        return fields;
    // A text with thousands dots is stored in the plain form.
    if (due != result.due)
        result.due = normalise(due);
    if (deposit != result.deposit)
        result.deposit = normalise(deposit);
    result.balance = normalise(general);
    return result;
}

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, const QString &text, const QString &before,
                    const QString &after)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyAction::MoveOn;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    // Tab leaves the field as in every other one, or the keyboard is stuck.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return KeyAction::Pass;
    default:
        break;
    }
    // Modifiers are checked only after the keys above, so Ctrl with an arrow still passes, while
    // shortcuts such as Ctrl+V are discarded.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return KeyAction::Discard;
    if (text.size() != 1)
        return KeyAction::Discard;
    const QChar c = text.at(0);
    const QChar comma = QLatin1Char(',');
    const QChar dot = QLatin1Char('.');
    if (isDigit(c))
        return KeyAction::Pass;
    if (c == comma)
        return before.contains(comma) || after.contains(comma) ? KeyAction::Discard : KeyAction::Pass;
    if (c == dot) {
        // Example: a dot with "12" before it and nothing after passes; at the start, after a comma
        // ("1,") or beside a dot it is discarded. Group sizes are checked later, by ungrouped.
        const bool atStart = before.isEmpty() || !isDigit(before.back());
        const bool besideDot = after.startsWith(dot);
        return atStart || besideDot || before.contains(comma) ? KeyAction::Discard : KeyAction::Pass;
    }
    return KeyAction::Discard;
}

bool toCents(const QString &text, qint64 *cents)
{
    // One reader of amount texts: the exact one the statement's total uses.
    ExactAmount::Units units;
    // Fails on text that cannot be read and on amounts of 10^15 euro or more in size.
    if (!ExactAmount::read(text, &units))
        return false;
    constexpr ExactAmount::Units perCent = 1000000000000; // 10^(Decimals - 2)
    static_assert(ExactAmount::Decimals == 14, "units per cent");
    // An amount with more decimals is rounded the card's way (normalise:
    // on its binary value, so ",285" is 0,28 on the card and here alike).
    if (units % perCent != 0) {
        double value = 0;
        if (!toNumber(text, &value) || !ExactAmount::read(generalText(roundTo(value, 2)), &units))
            return false;
    }
    const bool negative = units < 0;
    // Units is now a multiple of perCent, so this division is exact.
    const ExactAmount::Units whole = (negative ? -units : units) / perCent;
    if (whole > MaxCents)
        return false;
    *cents = qint64(negative ? -whole : whole);
    return true;
}

bool addCents(Cents &total, const QString &text)
{
    qint64 cents = 0;
    if (!toCents(text, &cents))
        return false;
    total += cents;
    return true;
}

QString centsText(Cents cents, bool grouped)
{
    const bool negative = cents < 0;
    // Negated as unsigned so that even the most negative Cents value yields its magnitude.
    unsigned __int128 rest = negative ? -static_cast<unsigned __int128>(cents) : static_cast<unsigned __int128>(cents);
    QString digits;
    do {
        digits.prepend(QLatin1Char(char('0' + int(rest % 10))));
        rest /= 10;
    } while (rest > 0);
    // Padded to three digits so that at least one integer digit remains: 5 becomes "005", written
    // "0,05".
    if (digits.size() < 3)
        digits = QString(3 - digits.size(), QLatin1Char('0')) + digits;
    QString integer = digits.left(digits.size() - 2);
    if (grouped) {
        // Dots every three digits from the right: "1234567" becomes "1.234.567".
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, QLatin1Char('.'));
    }
    return (negative ? QStringLiteral("-") : QString()) + integer + QLatin1Char(',') + digits.right(2);
}

} // namespace Money
