#pragma once

#include <QString>

// Amounts added up without rounding: the income statement's total. An
// amount is held as a whole number of units of 10^-14 euro, so every amount
// a register card can hold (at most 15 characters, hence at most 14
// decimals) is held exactly, and a sum of them is exact.
namespace ExactAmount {

using Units = __int128;

// Units per euro.
constexpr int Decimals = 14;

// The register's range: an amount must be below 10^15 euro in size, the
// first value that a field of 15 characters cannot hold in plain digits.
constexpr int RangeDigits = 15;

// Reads an amount with the rule of Money::toNumber (blanks, an optional
// sign, digits, an optional "," with digits, an optional exponent, blanks).
// A value with more than 14 decimals, which only the exponent form can
// give, is rounded to the nearest unit, an exact half away from zero.
// False when the text is not such a number or lies outside the register's
// range; units is then untouched.
bool read(const QString &text, Units *units);

// A running total; add() refuses an amount that would overflow it (more
// than a billion cards of the largest amount).
class Total {
public:
    bool add(Units amount);
    Units units() const { return m_units; }

private:
    Units m_units = 0;
};

// The units as a decimal text: "-" for a negative value, the integer digits,
// then "," and the decimals when there are any (trailing zeros dropped).
QString plainText(Units units);

// The total as "Totale importi:" shows it: rounded to four decimals (an
// exact half away from zero) and written with two decimals at least
// ("10,3" becomes "10,30", 0 becomes "0,00").
QString totalText(Units units);

} // namespace ExactAmount
