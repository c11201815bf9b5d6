/*
 * Scrambles the password with a 16-bit key stream: each character's low byte is XORed with the
 * key's high byte and written as two hex digits, and that scrambled byte moves the key on.
 * Unscrambling replays the same stream from the hex bytes it reads, so each pair undoes its own
 * scramble.
 */
#include "app/Crypt.h"

namespace {

// 16-bit key stream: start key, multiplier and addend.
constexpr quint16 StartKey = 58306;
constexpr quint16 Multiplier = 41389;
constexpr quint16 Addend = 30517;

// The key moves on with the scrambled byte in both directions.
quint16 nextKey(quint16 key, quint8 scrambled)
{
    // The sum wraps to 16 bits before the multiply and the product is masked back to 16 bits.
    return quint16((quint32(quint16(scrambled + key)) * Multiplier + Addend) & 0xFFFF);
}

int hexDigit(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    // Any other character, such as 'G' or a blank, makes unscramble throw.
    return -1;
}

} // namespace

namespace Crypt {

QString scramble(const QString &clear)
{
    static const char digits[] = "0123456789ABCDEF";
    const qsizetype count = qMin<qsizetype>(clear.size(), MaxLength);
    QString hex;
    hex.reserve(count * 2);
    quint16 key = StartKey;
    for (qsizetype i = 0; i < count; ++i) {
        const quint8 c = quint8((clear.at(i).unicode() & 0xFF) ^ (key >> 8));
        hex.append(QLatin1Char(digits[c >> 4]));
        hex.append(QLatin1Char(digits[c & 0x0F]));
        key = nextKey(key, c);
    }
    return hex;
}

QString unscramble(const QString &hex)
{
    QString clear;
    const qsizetype pairs = hex.size() / 2;
    clear.reserve(pairs);
    quint16 key = StartKey;
    for (qsizetype i = 0; i < pairs; ++i) {
        const int high = hexDigit(hex.at(2 * i));
        const int low = hexDigit(hex.at(2 * i + 1));
        if (high < 0 || low < 0)
            throw Error("the password value holds a pair that is not hexadecimal");
        const quint8 c = quint8(high * 16 + low);
        clear.append(QChar(char16_t(c ^ (key >> 8))));
        key = nextKey(key, c);
    }
    return clear;
}

} // namespace Crypt
