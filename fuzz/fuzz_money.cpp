// Money texts as a register file may hold them (a pasted exponent, a damaged
// byte): the readers of the card and of the income statement, and the
// statement's total, which must equal an exact sum worked out here in
// decimal digits.
//
// Input: amount texts, one per line, one character per byte.
#include "FuzzSupport.h"

#include "register/ExactAmount.h"
#include "register/Money.h"
#include "summary/Statement.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// An amount as the reading rule defines it: value = digits x 10^exponent.
struct Reference {
    bool valid = false;
    bool negative = false;
    std::string digits; // no leading zeros; empty for zero
    long long exponent = 0;
};

// Reads the text by hand: blanks, an optional sign, whole digits, an optional comma with fraction
// digits, an optional exponent, blanks, then the end. For example " -1,50e2 " gives negative,
// digits "150", exponent 0.
Reference parse(const std::string &s)
{
    Reference r;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        r.negative = s[i++] == '-';
    std::string whole, fraction;
    bool comma = false;
    while (i < n && digit(s[i]))
        whole += s[i++];
    if (i < n && s[i] == ',') {
        comma = true;
        ++i;
        while (i < n && digit(s[i]))
            fraction += s[i++];
    }
    // A lone sign or blanks only is invalid, while a bare "," is a valid zero with empty digits.
    if (whole.empty() && fraction.empty() && !comma)
        return r;
    long long power = 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool down = false;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            down = s[i++] == '-';
        // An "E" with no digit after it makes the whole text invalid.
        if (i == n || !digit(s[i]))
            return r;
        std::string e;
        while (i < n && digit(s[i]))
            e += s[i++];
        e.erase(0, e.find_first_not_of('0'));
        // Leading zeros go first, so "e0005" is 5; more than 8 significant digits are held at
        // 100000000, so stoll never overflows.
        power = e.size() > 8 ? 100000000 : (e.empty() ? 0 : std::stoll(e));
        if (down)
            power = -power;
    }
    while (i < n && s[i] == ' ')
        ++i;
    // Any character left over, such as a second comma or a letter, makes the text invalid.
    if (i != n)
        return r;
    r.valid = true;
    r.digits = whole + fraction;
    // An all-zero digit string becomes empty, which is how zero is kept.
    r.digits.erase(0, r.digits.find_first_not_of('0') == std::string::npos ? r.digits.size()
                                                                             : r.digits.find_first_not_of('0'));
    // Each fraction digit lowers the exponent by one: "1,50e2" has power 2 and 2 fraction digits,
    // so exponent 0.
    r.exponent = power - (long long)fraction.size();
    return r;
}

bool inRange(const Reference &r)
{
    // Zero is always in range; otherwise the integer part may have at most 15 digits, so "123"
    // with exponent 13 (16 digits) is out.
    return r.digits.empty() || (long long)r.digits.size() + r.exponent <= 15;
}

// Decimal digit strings without leading zeros ("" is zero).
std::string stripped(std::string s)
{
    const size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? std::string() : s.substr(first);
}

// Adds column by column from the last digit, and goes on past both strings while a carry remains.
std::string plus(const std::string &a, const std::string &b)
{
    std::string result;
    int carry = 0;
    for (size_t k = 0; k < std::max(a.size(), b.size()) || carry; ++k) {
        const int x = k < a.size() ? a[a.size() - 1 - k] - '0' : 0;
        const int y = k < b.size() ? b[b.size() - 1 - k] - '0' : 0;
        const int sum = x + y + carry;
        result.insert(result.begin(), char('0' + sum % 10));
        carry = sum / 10;
    }
    return stripped(result);
}

// a - b for a >= b.
std::string minus(const std::string &a, const std::string &b)
{
    // With a smaller than b the last borrow would be lost, so callers order the operands first.
    std::string result;
    int borrow = 0;
    for (size_t k = 0; k < a.size(); ++k) {
        int x = a[a.size() - 1 - k] - '0' - borrow;
        const int y = k < b.size() ? b[b.size() - 1 - k] - '0' : 0;
        borrow = x < y ? 1 : 0;
        x += borrow * 10;
        result.insert(result.begin(), char('0' + x - y));
    }
    return stripped(result);
}

bool less(const std::string &a, const std::string &b)
{
    // Comparing lengths first is correct only because neither string has leading zeros.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

struct Signed {
    bool negative = false;
    std::string magnitude;
};

// Equal magnitudes of opposite sign give an empty magnitude that may keep a minus flag; plain
// prints no "-" for it.
Signed add(const Signed &a, const Signed &b)
{
    if (a.negative == b.negative)
        return {a.negative, plus(a.magnitude, b.magnitude)};
    if (less(a.magnitude, b.magnitude))
        return {b.negative, minus(b.magnitude, a.magnitude)};
    return {a.negative, minus(a.magnitude, b.magnitude)};
}

// The magnitude divided by 10^places, an exact half going up.
std::string dropPlaces(const std::string &magnitude, size_t places)
{
    if (places == 0)
        return magnitude;
    // With fewer digits than places, the first dropped digit is an implicit zero, so the result is
    // zero.
    if (magnitude.size() < places)
        return std::string();
    std::string kept = magnitude.substr(0, magnitude.size() - places);
    // Only the first dropped digit decides: "12355" to 2 places gives 124, "12345" gives 123.
    if (magnitude[magnitude.size() - places] >= '5')
        kept = plus(kept, "1");
    return stripped(kept);
}

// Units of 10^-14.
Signed units(const Reference &r)
{
    const long long shift = r.exponent + ExactAmount::Decimals;
    if (r.digits.empty())
        return {};
    // A non-negative shift only appends zeros.
    if (shift >= 0)
        return {r.negative, r.digits + std::string(size_t(shift), '0')};
    // When every digit falls below the last unit the value is zero; the sign is kept only for a
    // non-zero magnitude.
    const std::string m = (long long)r.digits.size() < -shift ? std::string() : dropPlaces(r.digits, size_t(-shift));
    return {r.negative && !m.empty(), m};
}

QString plain(const Signed &value, int decimals, int atLeast)
{
    std::string m = value.magnitude;
    // Pads so the whole part has a digit: magnitude "5" with 2 decimals becomes "005", shown as
    // "0,05".
    if (m.size() <= size_t(decimals))
        m.insert(0, size_t(decimals) + 1 - m.size(), '0');
    std::string whole = m.substr(0, m.size() - decimals);
    std::string fraction = m.substr(m.size() - decimals);
    // Trailing fraction zeros are dropped until atLeast remain, and the comma goes when none
    // remain.
    while (fraction.size() > size_t(atLeast) && fraction.back() == '0')
        fraction.pop_back();
    std::string text = (value.negative && !value.magnitude.empty() ? "-" : "") + whole;
    if (!fraction.empty())
        text += "," + fraction;
    return QString::fromStdString(text);
}

QString totalText(const Signed &sum)
{
    // Rounds off 10 places half up, then shows 4 decimals, keeping at least 2.
    const std::string m = dropPlaces(sum.magnitude, 10);
    return plain({sum.negative && !m.empty(), m}, 4, 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Optional minus, no leading zero on the whole part, a comma and exactly two decimals.
    static const QRegularExpression normal(QStringLiteral("^-?(0|[1-9][0-9]*),[0-9][0-9]$"));
    const QStringList texts = Fuzz::latin1(data, size).split(QLatin1Char('\n'));
    if (texts.size() > 64)
        return 0;
    ExactAmount::Total total;
    Signed sum;
    for (const QString &text : texts) {
        const Reference r = parse(text.toStdString() /* UTF-8 of Latin-1: non-ASCII never a digit */);
        double number = 0;
        const bool readAsNumber = Money::toNumber(text, &number);
        ExactAmount::Units exact = 0;
        const bool readExactly = ExactAmount::read(text, &exact);
        // The card's reader may refuse a text the reference accepts, but never accepts one it
        // refuses.
        if (readAsNumber)
            FUZZ_CHECK(r.valid);
        // The exact reader takes just the valid texts whose integer part fits the range.
        FUZZ_CHECK(readExactly == (r.valid && inRange(r)));
        const QString normalised = Money::normalise(text);
        // An unreadable text always normalises to zero with two decimals.
        if (!r.valid)
            FUZZ_CHECK(normalised == QLatin1String("0,00"));
        if (!readExactly)
            continue;
        // Every amount of the range is a number of the card too, the double
        // nearest to it.
        FUZZ_CHECK(readAsNumber);
        const std::string c = (r.negative ? "-" : "") + (r.digits.empty() ? std::string("0") : r.digits) + "e"
                              + std::to_string(r.exponent);
        // Builds a scientific text such as "-150e-2" so strtod gives the double to compare with.
        const double nearest = std::strtod(c.c_str(), nullptr);
        // Tiny non-zero values are not compared.
        if (nearest == 0 || std::abs(nearest) > 1e-300)
            FUZZ_CHECK(number == nearest);
        // Below 1e13 the normalised text must have the two-decimal form and must normalise to
        // itself.
        if (std::abs(number) < 1e13) {
            FUZZ_CHECK(normal.match(normalised).hasMatch());
            FUZZ_CHECK(Money::normalise(normalised) == normalised);
        }
        const Signed u = units(r);
        // The exact units print as the reference digits with every decimal, trailing zeros
        // trimmed.
        FUZZ_CHECK(ExactAmount::plainText(exact) == plain(u, ExactAmount::Decimals, 0));
        FUZZ_CHECK(total.add(exact));
        sum = add(sum, u);
    }
    // The running total must equal the decimal sum of the reference amounts, digit for digit.
    FUZZ_CHECK(ExactAmount::plainText(total.units()) == plain(sum, ExactAmount::Decimals, 0));
    FUZZ_CHECK(Statement::totalText(total.units()) == totalText(sum));
    return 0;
}
