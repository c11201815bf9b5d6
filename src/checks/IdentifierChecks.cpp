/*
 * Checks the four identifiers of a customer card (codice fiscale, partita IVA, credit card number
 * and IBAN), turning each field's text into an outcome plus the details a dialog quotes. Each
 * check tests the length first, then a check character found by its own rule: weighted tables with
 * a remainder of 26, alternate doubled digits, Luhn, or a remainder of 97 on letters turned into
 * numbers. Partita IVA and card checks also name the issuing office or issuer from fixed tables.
 * No state is kept between calls, and the digit helpers in the unnamed namespace serve both the
 * partita IVA and the card checks.
 */
#include "checks/IdentifierChecks.h"

#include "app/Text.h"

namespace IdentifierChecks {

namespace {

// Values of "0" to "Z" in ASCII order; the seven characters ":" to "@"
// between the digits and the letters are worth 0.
constexpr int kFirst = '0';
constexpr int kLast = 'Z';

// Indexed by the character's code minus '0', so the 43 entries cover '0' to 'Z' with no gaps.
constexpr int kOddValues[kLast - kFirst + 1] = {
    // 0  1  2  3  4   5   6   7   8   9
    1, 0, 5, 7, 9, 13, 15, 17, 19, 21,
    // : ; < = > ? @
    0, 0, 0, 0, 0, 0, 0,
    // A  B  C  D  E   F   G   H   I   J  K  L   M   N   O  P  Q  R   S   T   U   V   W   X   Y   Z
    1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// In even positions a digit is worth itself and a letter its place in the alphabet counted from 0,
// so 'C' is worth 2.
constexpr int kEvenValues[kLast - kFirst + 1] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
    0, 0, 0, 0, 0, 0, 0,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

int tableValue(const int (&table)[kLast - kFirst + 1], QChar c)
{
    const char16_t u = c.unicode();
    // Lower-case letters fall outside the range and give -1, so callers must upper-case first.
    if (u < kFirst || u > kLast)
        return -1;
    return table[u - kFirst];
}

// Offices "001" to "102" in code order; "120" and "121" repeat "101" and "102".
const char *const kOffices[102] = {
    "Torino", "Vercelli", "Novara", "Cuneo", "Asti", "Alessandria", "Aosta", "Imperia", "Savona",
    "Genova 1", "La Spezia", "Varese", "Como", "Sondrio", "Milano 1", "Bergamo", "Brescia 1", "Pavia",
    "Cremona", "Mantova", "Bolzano", "Trento", "Verona", "Vicenza", "Belluno", "Treviso", "Venezia",
    "Padova", "Rovigo", "Udine", "Gorizia", "Trieste", "Piacenza", "Parma", "Reggio Emilia", "Modena",
    "Bologna 1", "Ferrara", "Ravenna", "Forl\u00EC", "Pesaro", "Ancona", "Macerata", "Ascoli Piceno",
    "Massa Carrara", "Lucca", "Pistoia", "Firenze 1", "Livorno", "Pisa", "Arezzo", "Siena", "Grosseto",
    "Perugia", "Terni", "Viterbo", "Rieti", "Roma 1", "Latina", "Frosinone", "Caserta", "Benevento",
    "Napoli 1", "Avellino", "Salerno", "Aquila", "Teramo", "Pescara", "Chieti", "Campobasso", "Foggia",
    "Bari", "Taranto", "Brindisi", "Lecce", "Potenza", "Matera", "Cosenza", "Catanzaro",
    "Reggio Calabria", "Trapani", "Palermo", "Messina", "Agrigento", "Caltanissetta", "Enna", "Catania",
    "Ragusa", "Siracusa", "Sassari", "Nuoro", "Cagliari", "Pordenone", "Isernia", "Oristano",
    "Monza (Milano 2)", "Prato (Firenze 2)", "Brescia 2", "Chiavari (Genova 2)", "Roma 2", "Bologna 2",
    "Napoli 2"};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitValue(QChar c)
{
    return c.unicode() - '0';
}

// 10 minus the last digit of the sum, or 0 when the sum ends in 0.
int checkDigitOf(int sum)
{
    // A sum of 23 gives 7; a sum of 30 gives (10 - 0) % 10 = 0.
    return (10 - sum % 10) % 10;
}

// A double of two digits counts as the sum of its digits.
int doubled(int digit)
{
    const int d = digit * 2;
    // 7 doubles to 14, counted as 1 + 4 = 5, which is 14 - 9.
    return d > 9 ? d - 9 : d;
}

} // namespace

// --- Codice fiscale ---------------------------------------------------------

int codFiscOddValue(QChar c)
{
    return tableValue(kOddValues, c);
}

int codFiscEvenValue(QChar c)
{
    return tableValue(kEvenValues, c);
}

QChar codFiscCheckChar(const QString &code)
{
    // Only the first 15 characters are read, so a full 16-character code can be passed as it is.
    if (code.size() < 15)
        return QChar();
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        // Positions count from 1, so index 0 is the first odd position.
        const int value = (i % 2 == 0) ? codFiscOddValue(code.at(i)) : codFiscEvenValue(code.at(i));
        if (value < 0)
            return QChar();
        sum += value;
    }
    // A sum of 27 leaves 1, giving 'B'.
    return QChar(char16_t('A' + sum % 26));
}

CodFiscResult checkCodFisc(const QString &text)
{
    // Upper-cased first because the tables value only capitals; blanks are not trimmed, so one
    // makes the length or a value wrong.
    const QString code = Text::upperAscii(text);
    if (code.size() != 16)
        return {CodFiscResult::Outcome::WrongLength};
    const QChar expected = codFiscCheckChar(code);
    // A null expected letter, caused by a character the tables do not value, ends as Wrong, not
    // WrongLength.
    if (!expected.isNull() && expected == code.at(15))
        return {CodFiscResult::Outcome::Valid};
    return {CodFiscResult::Outcome::Wrong};
}

// --- Partita IVA ------------------------------------------------------------

bool partitaIvaCheckDigitOk(const QString &text)
{
    if (text.size() != PartitaIvaLength)
        return false;
    for (QChar c : text) {
        if (!isDigit(c))
            return false;
    }
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const int digit = digitValue(text.at(i));
        // Even indexes (1st, 3rd, ... positions) count as they are, odd indexes are doubled.
        sum += (i % 2 == 0) ? digit : doubled(digit);
    }
    return digitValue(text.at(10)) == checkDigitOf(sum);
}

QString partitaIvaOffice(const QString &officeCode)
{
    if (officeCode.size() != 3 || !Text::isAllDigits(officeCode))
        return QString();
    int code = officeCode.toInt();
    // 120 becomes 101 and 121 becomes 102, sharing those offices' names.
    if (code == 120 || code == 121)
        code -= 19;
    if (code < 1 || code > 102)
        return QString();
    // Code 1 sits at index 0; the names are stored as UTF-8 because of the accented letter.
    return QString::fromUtf8(kOffices[code - 1]);
}

bool partitaIvaSpecialOffice(const QString &officeCode)
{
    return officeCode == QLatin1String("888") || officeCode == QLatin1String("999");
}

PartitaIvaResult checkPartitaIva(const QString &text)
{
    PartitaIvaResult result;
    if (text.size() != PartitaIvaLength) {
        result.outcome = PartitaIvaResult::Outcome::WrongLength;
        return result;
    }
    if (!partitaIvaCheckDigitOk(text)) {
        result.outcome = PartitaIvaResult::Outcome::Wrong;
        return result;
    }
    // Characters 8 to 10 (indexes 7 to 9) are the office code; they are looked up only once the
    // check digit has passed.
    result.officeCode = text.mid(7, 3);
    result.office = partitaIvaOffice(result.officeCode);
    if (!result.office.isEmpty())
        result.outcome = PartitaIvaResult::Outcome::Valid;
    else if (partitaIvaSpecialOffice(result.officeCode))
        result.outcome = PartitaIvaResult::Outcome::ValidSpecialOffice;
    else
        result.outcome = PartitaIvaResult::Outcome::ValidUnknownOffice;
    return result;
}

// --- Credit card ------------------------------------------------------------

QString cardDigits(const QString &text)
{
    QString digits;
    // The window is taken on the text as given, not trimmed, so leading blanks use up part of the
    // 20 characters.
    const QString window = text.left(CardDigitWindow);
    for (QChar c : window) {
        if (isDigit(c))
            digits.append(c);
    }
    return digits;
}

bool luhnOk(const QString &digits)
{
    if (digits.isEmpty())
        return false;
    const int last = digits.size() - 1;
    int sum = 0;
    bool doubleIt = true; // the digit next to the check digit is doubled
    // Walks right to left from the digit before the check digit, doubling every other one. Trace
    // on "18": the 1 doubles to 2, checkDigitOf(2) is 8, which matches the last digit.
    for (int i = last - 1; i >= 0; --i) {
        const int digit = digitValue(digits.at(i));
        sum += doubleIt ? doubled(digit) : digit;
        doubleIt = !doubleIt;
    }
    return digitValue(digits.at(last)) == checkDigitOf(sum);
}

int cardCode(const QString &text)
{
    const QString digits = cardDigits(text);
    if (!luhnOk(digits))
        return 0;
    // First digits 0 to 2 give negative codes and 7 to 9 give 5 to 7; checkCarta rejects anything
    // outside 1 to 4.
    return digitValue(digits.at(0)) - 2;
}

QString cardIssuer(int code, const QString &trimmedText)
{
    switch (code) {
    case 1: {
        // The text is trimmed but not stripped of separators, so "3 4..." matches no prefix and
        // gives an empty issuer.
        const QString start = trimmedText.left(2);
        if (start == QLatin1String("30") || start == QLatin1String("36") || start == QLatin1String("38"))
            return QStringLiteral("Diner's Club / Carte Blanche");
        if (start == QLatin1String("34") || start == QLatin1String("37"))
            return QStringLiteral("American Express");
        if (start == QLatin1String("31") || start == QLatin1String("33") || start == QLatin1String("35"))
            return QStringLiteral("JCB");
        return QString();
    }
    case 2:
        return QStringLiteral("Visa");
    case 3:
        return QStringLiteral("MasterCard");
    case 4:
        return QStringLiteral("Discover");
    default:
        return QString();
    }
}

CartaResult checkCarta(const QString &text)
{
    CartaResult result;
    // The trimmed text is what the messages quote and what cardIssuer reads, while cardCode reads
    // the untrimmed text.
    result.number = Text::trimmed(text);
    if (result.number.isEmpty()) {
        result.outcome = CartaResult::Outcome::Empty;
        return result;
    }
    const int code = cardCode(text);
    if (code < 1 || code > 4) {
        result.outcome = CartaResult::Outcome::Wrong;
        return result;
    }
    result.issuer = cardIssuer(code, result.number);
    // A right Luhn digit with an unlisted prefix is still accepted; only the issuer is unknown.
    result.outcome = result.issuer.isEmpty() ? CartaResult::Outcome::ValidUnknownIssuer
                                             : CartaResult::Outcome::Valid;
    return result;
}

// --- IBAN -------------------------------------------------------------------

int mod97(const QString &digits)
{
    if (digits.isEmpty())
        return 0;
    QString carried;
    int next = 0;
    int remainder = 0;
    while (next < digits.size()) {
        // Each round takes as many new digits as fit beside the carried remainder to reach nine.
        // Trace on "123456789012": 123456789 % 97 = 39, then "39" + "012" gives 39012 % 97 = 18.
        const QString piece = digits.mid(next, 9 - carried.size());
        next += piece.size();
        const QString number = carried + piece;
        for (QChar c : number) {
            // Any character other than a digit ends with 0, and ibanOk reads that as a failure
            // because it needs 1.
            if (!isDigit(c))
                return 0;
        }
        // At most nine digits: fits an int.
        remainder = number.toInt() % 97;
        carried = QString::number(remainder);
    }
    return remainder;
}

namespace {

// The IBAN registry's countries and the length of their IBANs.
struct IbanCountry {
    char code[3];
    int length;
};

constexpr IbanCountry kIbanCountries[] = {
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
    {"BH", 22}, {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24},
    {"DE", 22}, {"DJ", 27}, {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18},
    {"FK", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27},
    {"GT", 28}, {"HN", 28}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26},
    {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20},
    {"LU", 20}, {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MN", 20},
    {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"OM", 23}, {"PK", 24},
    {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24},
    {"SC", 31}, {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SO", 23}, {"ST", 25},
    {"SV", 28}, {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20},
    {"YE", 30},
};

// Blanks removed, capitals, the first "IBAN" dropped.
QString compactIban(const QString &text)
{
    QString iban = text;
    iban.remove(QLatin1Char(' '));
    iban = Text::upperAscii(iban);
    // The first "IBAN" anywhere in the text is removed, not only one at the start.
    const int marker = iban.indexOf(QLatin1String("IBAN"));
    if (marker >= 0)
        iban.remove(marker, 4);
    return iban;
}

bool isCapital(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

} // namespace

int ibanCountryLength(const QString &country)
{
    for (const IbanCountry &entry : kIbanCountries) {
        if (country == QLatin1String(entry.code))
            return entry.length;
    }
    return 0;
}

bool ibanOk(const QString &text)
{
    QString iban = compactIban(text);
    // Country code and check digits move to the end before the remainder is taken.
    iban = iban.mid(4) + iban.left(4);
    QString digits;
    for (QChar c : iban) {
        // 'A' is 65, so subtracting 55 maps A to 10 and Z to 35, each letter becoming two digits.
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            digits += QString::number(c.unicode() - 55);
        else
            digits += c;
    }
    return mod97(digits) == 1;
}

IbanResult checkIban(const QString &text)
{
    const QString iban = Text::trimmed(text);
    const QString compact = compactIban(iban);
    const QString country = compact.left(2);
    IbanResult result;
    // Only a capital pair other than IT is measured against the registry after compacting; IT and
    // texts not starting with two capitals go to the else branch.
    if (country.size() == 2 && isCapital(country.at(0)) && isCapital(country.at(1))
        && country != QLatin1String("IT")) {
        result.country = country;
        result.countryLength = ibanCountryLength(country);
        if (result.countryLength == 0) {
            result.outcome = IbanResult::Outcome::UnknownCountry;
            return result;
        }
        if (compact.size() != result.countryLength) {
            result.outcome = IbanResult::Outcome::WrongCountryLength;
            return result;
        }
    } else if (iban.size() != IbanLength) {
        result.outcome = IbanResult::Outcome::WrongLength;
        return result;
    }
    // ibanOk compacts the text itself, so the trimmed text is passed as it is.
    result.outcome = ibanOk(iban) ? IbanResult::Outcome::Valid : IbanResult::Outcome::Wrong;
    return result;
}

} // namespace IdentifierChecks
