#pragma once

#include <QChar>
#include <QString>

// The four identifier checks of the customer card, apart from their dialogs:
// each takes the text of its field and says what the dialog has to report.
namespace IdentifierChecks {

// --- Codice fiscale ---------------------------------------------------------

// Values of a character in an odd (1st, 3rd, ... 15th) or even position by the
// conversion tables of the 1976 decree; the seven characters between "9" and
// "A" are worth 0. -1 for a character outside "0" to "Z".
int codFiscOddValue(QChar c);
int codFiscEvenValue(QChar c);

// The check letter of the first 15 characters of an upper-case code; a null
// QChar when the code is shorter or one of them has no value.
QChar codFiscCheckChar(const QString &code);

struct CodFiscResult {
    enum class Outcome { WrongLength, Valid, Wrong };
    Outcome outcome = Outcome::WrongLength;
};

// The text as typed; it is upper-cased here but not trimmed. A code with a
// character the tables do not value is Wrong.
CodFiscResult checkCodFisc(const QString &text);

// --- Partita IVA ------------------------------------------------------------

constexpr int PartitaIvaLength = 11;

// Eleven digits whose last one is the check digit of the first ten.
bool partitaIvaCheckDigitOk(const QString &text);

// The issuing office of a three-digit office code; empty when unknown.
QString partitaIvaOffice(const QString &officeCode);

// Office codes that name no provincial office: numbers given for special
// cases carry them.
bool partitaIvaSpecialOffice(const QString &officeCode);

struct PartitaIvaResult {
    // ValidSpecialOffice: a right check digit and office code 888 or 999.
    // ValidUnknownOffice: a right check digit and an office code that is
    // assigned to no office.
    enum class Outcome { WrongLength, Wrong, Valid, ValidSpecialOffice, ValidUnknownOffice };
    Outcome outcome = Outcome::WrongLength;
    QString officeCode; // characters 8 to 10, when the number is valid
    QString office;     // its name, when known
};

// The text as it stands in the field (not trimmed).
PartitaIvaResult checkPartitaIva(const QString &text);

// --- Credit card ------------------------------------------------------------

// Only the first 20 characters are looked at for digits.
constexpr int CardDigitWindow = 20;

// The digits 0 to 9 among the first 20 characters, separators skipped.
QString cardDigits(const QString &text);

// Luhn: the last digit checks the others. False without digits.
bool luhnOk(const QString &digits);

// 0 when the check digit is wrong (or there are no digits), otherwise the
// first digit minus 2: 1 for 3, 2 for 4 (Visa), 3 for 5, 4 for 6.
int cardCode(const QString &text);

// The issuer of a card code; code 1 is told apart by the first two
// characters of the trimmed field text, separators included. Empty when
// nothing matches.
QString cardIssuer(int code, const QString &trimmedText);

struct CartaResult {
    enum class Outcome { Empty, Wrong, Valid, ValidUnknownIssuer };
    Outcome outcome = Outcome::Empty;
    QString number; // the trimmed field text, as the messages quote it
    QString issuer;
};

// The text as it stands in the field.
CartaResult checkCarta(const QString &text);

// --- IBAN -------------------------------------------------------------------

// The length of an Italian IBAN, and of the longest IBAN of any country.
constexpr int IbanLength = 27;
constexpr int IbanMaxLength = 34;

// The length of the IBANs of a country by its two-letter code in capitals,
// from the IBAN registry; 0 for a code that the registry does not list.
int ibanCountryLength(const QString &country);

// The remainder modulo 97 of a digit string, worked out in pieces so that no
// intermediate number has more than nine digits. 0 when a piece holds
// anything but digits 0 to 9 (or the string is empty).
int mod97(const QString &digits);

// The ISO 13616 test: blanks removed, capitals, the first "IBAN" dropped, the
// first four characters moved to the end, letters to 10..35, remainder 1.
bool ibanOk(const QString &text);

struct IbanResult {
    // WrongLength: not the 27 characters of an Italian IBAN.
    // WrongCountryLength: another country's IBAN without its length.
    // UnknownCountry: two letters that are no IBAN country's code.
    enum class Outcome { WrongLength, WrongCountryLength, UnknownCountry, Valid, Wrong };
    Outcome outcome = Outcome::WrongLength;
    QString country;    // the two letters it begins with, for another country
    int countryLength = 0;
};

// The text as it stands in the field; it is trimmed here. An IBAN that
// begins with the letters of another country must have that country's
// length, blanks and a leading "IBAN" not counted; any other text (an
// Italian IBAN, or one without a country) must be 27 characters long,
// blanks inside counted. Then the ISO 13616 test.
IbanResult checkIban(const QString &text);

} // namespace IdentifierChecks
