#pragma once

#include <QString>
#include <Qt>
#include <QtGlobal>

// Amounts are held as text in Italian notation ("1250,50"); computations
// use doubles. These functions are shared by the register card and the
// income statement.
namespace Money {

// Reads an amount: blanks, an optional sign, digits, an optional "," with
// digits, an optional exponent, blanks. At least one digit or the comma
// must be there. False (value untouched) when the text is not such a number
// or does not fit a double.
bool toNumber(const QString &text, double *value);

// General format: 15 significant digits, "," before the decimals, no
// thousands separators, no trailing zeros; exponent form ("1E-6", "1E15")
// below 0.00001 and from 10^15 on. Zero is "0".
QString generalText(double value);

// The multiple of 10^-decimals nearest to the exact binary value; an exact
// half goes away from zero; a zero result has no sign.
double roundTo(double value, int decimals);

// The stored form of an amount: exactly two decimals ("0,00", "12,50",
// "-3,00"). Empty or unreadable texts become "0,00".
QString normalise(const QString &text);

// An amount as a person types or pastes it may group its thousands with
// dots ("1.250,50", "-12.000"): the same text without them ("1250,50").
// A text without dots comes back as it is. False when a dot stands anywhere
// else than between groups of three digits of the integer part.
bool ungrouped(const QString &text, QString *plain);

// The text of an amount field as the card stores it: "0,00" when empty,
// otherwise its normalised form, read after ungrouped. False (result
// untouched) when the text cannot be read as an amount.
bool fieldValue(const QString &text, QString *normalised);

// The three amount fields of a register card.
struct Amounts {
    QString due;
    QString deposit;
    QString balance;
};

// The amount fields by meaning, for naming the one that cannot be read.
enum class AmountField { None, Due, Deposit, Balance };

// The balance command: empty fields become "0,00", the balance becomes due
// minus deposit, normalised; due and deposit keep their texts, except that
// one written with thousands dots takes its normalised form. When due or
// deposit cannot be read (or the difference is beyond any amount), the
// fields come back exactly as given and unreadable, when given, names the
// first field at fault; otherwise it is set to None.
Amounts balance(const Amounts &fields, AmountField *unreadable = nullptr);

// What an amount field does with a key press.
enum class KeyAction {
    MoveOn,  // Enter: the focus goes to the next field
    Pass,    // reaches the field
    Discard  // the key and its character are dropped
};
// before and after are the field's text on either side of what the key
// would replace (the selection, or the cursor): a second comma, and a dot
// that could never group thousands there (after the comma, at the start,
// beside another dot), are discarded with every other character that is
// not a digit.
KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, const QString &text,
                    const QString &before = QString(), const QString &after = QString());

// Exact amounts, in whole cents.
//
// The widest amount an amount field holds is fifteen digits without a comma,
// just under 10^15 euros: one amount in cents fits 64 bits. A sum of any
// number of them that a register could hold (well past 10^20 cards) fits
// 128 bits, so totals never lose a cent.
__extension__ typedef __int128 Cents;
constexpr qint64 MaxCents = 99999999999999999; // 10^17 - 1: 999 999 999 999 999,99

// Reads an amount as toNumber does, in cents: exactly when it has at most
// two decimals ("1,5E2" is 15000), otherwise rounded as the card rounds it
// (normalise: "2,675" is 267 cents, ",285" 28). False (cents untouched)
// when the text is not an amount or lies beyond MaxCents either way.
bool toCents(const QString &text, qint64 *cents);

// Adds an amount to a running total; false (total untouched) when toCents
// does not read it.
bool addCents(Cents &total, const QString &text);

// "1.234,56": a dot between thousands, two decimals, "-" before a negative
// amount; without the dots when grouped is false ("1234,56").
QString centsText(Cents cents, bool grouped = true);

} // namespace Money
