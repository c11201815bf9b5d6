#include "register/ExactAmount.h"

#include <QByteArray>

namespace ExactAmount {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

Units powerOfTen(int n)
{
    Units value = 1;
    for (int i = 0; i < n; ++i)
        value *= 10;
    return value;
}

// The magnitude divided by 10^shift, an exact half going up.
Units roundedDown(Units magnitude, int shift)
{
    if (shift <= 0)
        return magnitude;
    const Units divisor = powerOfTen(shift);
    const Units whole = magnitude / divisor;
    const Units rest = magnitude % divisor;
    return rest * 2 >= divisor ? whole + 1 : whole;
}

} // namespace

bool read(const QString &text, Units *units)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < size && text.at(i) == QLatin1Char(' '))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < size && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    // The significant digits, without leading zeros, and the power of ten
    // of the last of them.
    QByteArray digits;
    qint64 scale = 0;
    bool taken = false;
    while (i < size && isDigit(text.at(i))) {
        if (!digits.isEmpty() || text.at(i) != QLatin1Char('0'))
            digits += char(text.at(i).unicode());
        ++i;
        taken = true;
    }
    if (i < size && text.at(i) == QLatin1Char(',')) {
        ++i;
        taken = true;
        while (i < size && isDigit(text.at(i))) {
            if (!digits.isEmpty() || text.at(i) != QLatin1Char('0'))
                digits += char(text.at(i).unicode());
            --scale;
            ++i;
        }
    }
    if (!taken)
        return false;
    if (i < size && (text.at(i) == QLatin1Char('E') || text.at(i) == QLatin1Char('e'))) {
        ++i;
        bool negativeExponent = false;
        if (i < size && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            negativeExponent = text.at(i++) == QLatin1Char('-');
        if (i >= size || !isDigit(text.at(i)))
            return false;
        // Past this every exponent puts a value far outside or below the range.
        qint64 exponent = 0;
        while (i < size && isDigit(text.at(i)))
            exponent = qMin<qint64>(999999, exponent * 10 + (text.at(i++).unicode() - '0'));
        scale += negativeExponent ? -exponent : exponent;
    }
    skipBlanks();
    if (i != size)
        return false;

    // The digits were counted from their first non-zero one, so the value
    // is below 10^(count + scale) and at least 10^(count + scale - 1).
    const qint64 count = digits.size();
    if (count == 0) {
        *units = 0;
        return true;
    }
    if (count + scale > RangeDigits)
        return false;
    // Units: the digits times 10^(scale + Decimals), rounded. Digits that
    // lie wholly below half a unit leave nothing.
    const qint64 unitScale = scale + Decimals;
    Units magnitude = 0;
    if (unitScale >= 0) {
        for (const char d : digits)
            magnitude = magnitude * 10 + (d - '0');
        magnitude *= powerOfTen(int(unitScale));
    } else {
        const qint64 kept = count + unitScale;
        for (qint64 k = 0; k < kept; ++k)
            magnitude = magnitude * 10 + (digits.at(k) - '0');
        if (kept >= 0 && digits.at(kept) >= '5')
            ++magnitude;
    }
    // Rounding may carry the value up to the first one outside the range.
    if (magnitude >= powerOfTen(RangeDigits + Decimals))
        return false;
    *units = negative ? -magnitude : magnitude;
    return true;
}

bool Total::add(Units amount)
{
    // Well inside the range of Units, so that rounding and writing the total
    // never overflow.
    static const Units limit = powerOfTen(37);
    const Units sum = m_units + amount; // both below 10^37 in size: no overflow
    if (sum > limit || sum < -limit)
        return false;
    m_units = sum;
    return true;
}

QString plainText(Units units)
{
    const bool negative = units < 0;
    Units magnitude = negative ? -units : units;
    QByteArray digits;
    do {
        digits.prepend(char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    if (digits.size() <= Decimals)
        digits.prepend(QByteArray(Decimals + 1 - digits.size(), '0'));
    QByteArray integer = digits.left(digits.size() - Decimals);
    QByteArray fraction = digits.right(Decimals);
    while (!fraction.isEmpty() && fraction.endsWith('0'))
        fraction.chop(1);
    QString text = negative ? QStringLiteral("-") : QString();
    text += QLatin1String(integer);
    if (!fraction.isEmpty())
        text += QLatin1Char(',') + QLatin1String(fraction);
    return text;
}

QString totalText(Units units)
{
    constexpr int Shown = 4;
    const bool negative = units < 0;
    const Units magnitude = roundedDown(negative ? -units : units, Decimals - Shown)
                            * powerOfTen(Decimals - Shown);
    QString text = plainText(negative ? -magnitude : magnitude);
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        text += QStringLiteral(",00");
    else if (comma == text.size() - 2)
        text += QLatin1Char('0');
    return text;
}

} // namespace ExactAmount
