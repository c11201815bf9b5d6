// The identifier algorithms against numbers worked out by hand from the
// published rules (decree tables, partita IVA check digit, Luhn, ISO 7064).
#include "checks/IdentifierChecks.h"

#include <QtTest>

using namespace IdentifierChecks;

// QTest::addColumn and QFETCH move each row's values through Qt's meta-type system, so the four
// Outcome enums must be declared here before any _data function can use them as columns.
Q_DECLARE_METATYPE(IdentifierChecks::CodFiscResult::Outcome)
Q_DECLARE_METATYPE(IdentifierChecks::PartitaIvaResult::Outcome)
Q_DECLARE_METATYPE(IdentifierChecks::CartaResult::Outcome)
Q_DECLARE_METATYPE(IdentifierChecks::IbanResult::Outcome)

class TestChecks : public QObject {
    Q_OBJECT
private slots:
    // The tables test calls the two per-character value functions directly, so a fault in a table
    // shows up apart from the whole-code checks below.
    void codFiscTables();
    // QtTest runs each *_data function first and then runs its partner slot once per row, with
    // QFETCH reading that row's columns by name.
    void codFisc_data();
    void codFisc();
    void partitaIva_data();
    void partitaIva();
    void officeTable();
    void carta_data();
    void carta();
    void mod97_data();
    void mod97();
    void iban_data();
    void iban();
    void ibanCountries();
    void ibanWording();
};

// Checks both per-character tables against the decree over the 36 characters, plus the characters
// just outside them.
void TestChecks::codFiscTables()
{
    // The odd-position table of the decree, "0".."9" then "A".."Z".
    const int odd[] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21,
                       1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11,
                       3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    // The index into this string is the index into odd[], so "A" at index 10 must map to 1, the
    // same as "0".
    const QString chars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (int i = 0; i < chars.size(); ++i) {
        QCOMPARE(codFiscOddValue(chars.at(i)), odd[i]);
        // The even value of a digit is the digit itself, and a letter gets its alphabet position
        // from 0, so "A" gives 0 and "Z" (index 35) gives 25.
        QCOMPARE(codFiscEvenValue(chars.at(i)), i < 10 ? i : i - 10);
    }
    // These seven characters lie between "9" and "A" in ASCII, and both tables give each of them
    // 0.
    for (QChar c : QStringLiteral(":;<=>?@")) {
        QCOMPARE(codFiscOddValue(c), 0);
        QCOMPARE(codFiscEvenValue(c), 0);
    }
    // Lower-case "a" gets -1 here even though a lower-case code passes checkCodFisc, so the
    // whole-code check has to fold case before it looks up values.
    for (QChar c : QStringLiteral(" -/[a\u00C0")) {
        QCOMPARE(codFiscOddValue(c), -1);
        QCOMPARE(codFiscEvenValue(c), -1);
    }
}

// Only the outcome is checked: there is no birth date or place column.
void TestChecks::codFisc_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<CodFiscResult::Outcome>("outcome");
    using O = CodFiscResult::Outcome;
    // R S S M R A 8 0 A 0 1 H 5 0 1: odd 8+12+8+19+1+0+13+0 = 61, even
    // 18+12+0+0+0+7+0 = 37; 98 mod 26 = 20 -> "U".
    QTest::newRow("valid") << "RSSMRA80A01H501U" << O::Valid;
    // Lower case is accepted: the same code as "valid", with the same outcome.
    QTest::newRow("lower case") << "rssmra80a01h501u" << O::Valid;
    // "V" comes right after "U", so changing the check letter by one step makes the outcome Wrong,
    // not a length error.
    QTest::newRow("last letter changed") << "RSSMRA80A01H501V" << O::Wrong;
    // B N C G V N 7 5 L 1 5 F 2 0 5: odd 0+5+10+17+4+13+5+13 = 67, even
    // 13+6+13+5+1+5+0 = 43; 110 mod 26 = 6 -> "G".
    QTest::newRow("second person") << "BNCGVN75L15F205G" << O::Valid;
    // 15th "1" (0) -> "Q" (6): 104 mod 26 = 0 -> "A".
    QTest::newRow("remainder 0 gives A") << "RSSMRA80A01H50QA" << O::Valid;
    // 15th "1" (0) -> "2" (5): 103 mod 26 = 25 -> "Z".
    QTest::newRow("remainder 25 gives Z") << "RSSMRA80A01H502Z" << O::Valid;
    // Omocodia: 15th "1" -> "M" (odd 18): 116 mod 26 = 12 -> "M"; then 14th
    // "0" -> "L" (even 11): 127 mod 26 = 23 -> "X".
    QTest::newRow("omocodia one letter") << "RSSMRA80A01H50MM" << O::Valid;
    // The 14th and 15th characters of the previous row are both swapped for letters, and the check
    // letter is worked out again in the comment above.
    QTest::newRow("omocodia two letters") << "RSSMRA80A01H5LMX" << O::Valid;
    // ":" and "@" are worth 0 like the "1" in odd and "0" in even place.
    QTest::newRow("colon valued 0") << "RSSMRA80A01H50:U" << O::Valid;
    QTest::newRow("at sign valued 0") << "RSSMRA80A01H5@1U" << O::Valid;
    // A blank, "-", an accented capital or "[" (the character after "Z") gets -1 in the tables and
    // gives Wrong. The length stays 16, so the outcome is not WrongLength.
    QTest::newRow("blank inside") << "RSSMRA80A01H50 U" << O::Wrong;
    QTest::newRow("hyphen") << "RSSMRA80A01H50-U" << O::Wrong;
    QTest::newRow("accented letter") << "RSSMRA80A01H50\u00C0U" << O::Wrong;
    QTest::newRow("bracket above Z") << "RSSMRA80A01H50[U" << O::Wrong;
    // The length is tested before any characters are valued: 15, 17 and 0 characters all give
    // WrongLength.
    QTest::newRow("15 characters") << "RSSMRA80A01H501" << O::WrongLength;
    QTest::newRow("17 characters") << "RSSMRA80A01H501UX" << O::WrongLength;
    QTest::newRow("empty") << "" << O::WrongLength;
    // Not trimmed: a blank in front makes 17.
    QTest::newRow("leading blank") << " RSSMRA80A01H501U" << O::WrongLength;
}

// Each row compares only the outcome field of checkCodFisc.
void TestChecks::codFisc()
{
    QFETCH(QString, code);
    QFETCH(CodFiscResult::Outcome, outcome);
    QCOMPARE(checkCodFisc(code).outcome, outcome);
}

// The office column is empty for every outcome except Valid, so checkPartitaIva fills in an office
// name only when the code is in the table and the check digit matches.
void TestChecks::partitaIva_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<PartitaIvaResult::Outcome>("outcome");
    QTest::addColumn<QString>("office");
    using O = PartitaIvaResult::Outcome;
    // 1234567 058: odd 1+3+5+7+5 = 21, even 4+8+3+0+7 = 22; 43 -> 7.
    QTest::newRow("Roma 1") << "12345670587" << O::Valid << "Roma 1";
    // 1234567 120: odd 1+3+5+7+2 = 18, even 4+8+3+2+0 = 17; 35 -> 5.
    QTest::newRow("120 is Bologna 2") << "12345671205" << O::Valid << "Bologna 2";
    // 1234567 121: odd 1+3+5+7+2 = 18, even 4+8+3+2+2 = 19; 37 -> 3.
    QTest::newRow("121 is Napoli 2") << "12345671213" << O::Valid << "Napoli 2";
    // 1234567 102: odd 1+3+5+7+0 = 16, even 4+8+3+2+4 = 21; 37 -> 3.
    QTest::newRow("102 is Napoli 2") << "12345671023" << O::Valid << "Napoli 2";
    // 1234567 096: odd 1+3+5+7+9 = 25, even 4+8+3+0+3 = 18; 43 -> 7.
    QTest::newRow("Monza") << "12345670967" << O::Valid << "Monza (Milano 2)";
    // 1234567 010: odd 17, even 15; 32 -> 8.
    QTest::newRow("Genova 1") << "12345670108" << O::Valid << "Genova 1";
    // First digit 1 -> 8 adds 7: 50 -> check digit 0.
    QTest::newRow("check digit 0") << "82345670580" << O::Valid << "Roma 1";
    // 1234567 103: odd 16, even 4+8+3+2+6 = 23; 39 -> 1.
    QTest::newRow("office 103 unknown") << "12345671031" << O::ValidUnknownOffice << "";
    // Eleven zeros: both sums are 0, so the check digit is 0 and passes. Office "000" is not in
    // the table, which gives ValidUnknownOffice.
    QTest::newRow("office 000 unknown") << "00000000000" << O::ValidUnknownOffice << "";
    // 1234567 888: odd 1+3+5+7+8 = 24, even 4+8+3+7+7 = 29; 53 -> 7.
    // 1234567 999: odd 1+3+5+7+9 = 25, even 4+8+3+9+9 = 33; 58 -> 2.
    QTest::newRow("office 888 special") << "12345678887" << O::ValidSpecialOffice << "";
    QTest::newRow("office 999 special") << "12345679992" << O::ValidSpecialOffice << "";
    // This row is the 999 row with its check digit raised by one. A wrong check digit gives Wrong
    // even for a special office.
    QTest::newRow("office 999, wrong check digit") << "12345679993" << O::Wrong << "";
    QTest::newRow("wrong check digit") << "12345670588" << O::Wrong << "";
    // This row is the Bologna 2 row with its check digit lowered by one. It gives Wrong with an
    // empty office, so a known office does not rescue a bad check digit.
    QTest::newRow("wrong check digit, known office") << "12345671204" << O::Wrong << "";
    // A non-digit at the right length gives Wrong, not WrongLength.
    QTest::newRow("letter inside") << "1234567A587" << O::Wrong << "";
    QTest::newRow("blank inside") << "1234567 587" << O::Wrong << "";
    QTest::newRow("10 digits") << "1234567058" << O::WrongLength << "";
    QTest::newRow("12 digits") << "123456705870" << O::WrongLength << "";
    QTest::newRow("empty") << "" << O::WrongLength << "";
}

// Checks the outcome and the office name for every row.
void TestChecks::partitaIva()
{
    QFETCH(QString, number);
    QFETCH(PartitaIvaResult::Outcome, outcome);
    QFETCH(QString, office);
    const PartitaIvaResult result = checkPartitaIva(number);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.office, office);
    // officeCode is compared only for the three valid outcomes. Then it must be characters 8 to 10
    // (mid(7, 3)), for example "058" in 12345670587.
    if (outcome == PartitaIvaResult::Outcome::Valid || outcome == PartitaIvaResult::Outcome::ValidSpecialOffice
        || outcome == PartitaIvaResult::Outcome::ValidUnknownOffice)
        QCOMPARE(result.officeCode, number.mid(7, 3));
}

// Walks all 1000 zero-padded codes ("%1" with width 3 and fill "0" turns 7 into "007") and pins
// how many of them have a name.
void TestChecks::officeTable()
{
    int known = 0;
    for (int code = 0; code < 1000; ++code) {
        if (!partitaIvaOffice(QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'))).isEmpty())
            ++known;
    }
    QCOMPARE(known, 104);
    QCOMPARE(partitaIvaOffice("001"), QStringLiteral("Torino"));
    QCOMPARE(partitaIvaOffice("040"), QStringLiteral("Forl\u00EC"));
    QCOMPARE(partitaIvaOffice("066"), QStringLiteral("Aquila"));
    QCOMPARE(partitaIvaOffice("080"), QStringLiteral("Reggio Calabria"));
    QCOMPARE(partitaIvaOffice("099"), QStringLiteral("Chiavari (Genova 2)"));
    QCOMPARE(partitaIvaOffice("101"), QStringLiteral("Bologna 2"));
    // 120 and 121 return the same names as 101 and 102, matching the Bologna 2 and Napoli 2 rows
    // in partitaIva_data.
    QCOMPARE(partitaIvaOffice("120"), partitaIvaOffice("101"));
    QCOMPARE(partitaIvaOffice("121"), partitaIvaOffice("102"));
    // An unpadded "1" finds nothing, so callers must pass the three-character form.
    QCOMPARE(partitaIvaOffice("1"), QString());
    // 103, 119 and 122 sit next to known codes but have no name.
    QCOMPARE(partitaIvaOffice("103"), QString());
    QCOMPARE(partitaIvaOffice("119"), QString());
    QCOMPARE(partitaIvaOffice("122"), QString());
}

// For rows other than Valid the issuer column is empty: the issuer is reported only on a full
// match.
void TestChecks::carta_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<CartaResult::Outcome>("outcome");
    QTest::addColumn<QString>("issuer");
    using O = CartaResult::Outcome;
    // The two longer names are held once because several rows share each of them.
    const QString amex = QStringLiteral("American Express");
    const QString diners = QStringLiteral("Diner's Club / Carte Blanche");
    // Luhn sums below count the doubled digits (from the one left of the
    // check digit) as their digit sums.
    // Doubled: 4 and seven 1s, 8 + 14; undoubled: seven 1s, 7; 29 -> 1.
    QTest::newRow("Visa") << "4111111111111111" << O::Valid << "Visa";
    QTest::newRow("Visa, one digit changed") << "4111111111111121" << O::Wrong << "";
    QTest::newRow("Visa, check digit changed") << "4111111111111112" << O::Wrong << "";
    QTest::newRow("Visa with blanks") << "4111 1111 1111 1111" << O::Valid << "Visa";
    // 4 doubled = 8 -> 2: no length test.
    QTest::newRow("two digits") << "42" << O::Valid << "Visa";
    // 3 undoubled + 4 doubled 8 = 11 -> 9 (15 digits).
    QTest::newRow("34") << "340000000000009" << O::Valid << amex;
    // 3 + 7 doubled 14-9 = 5: 8 -> 2.
    QTest::newRow("37") << "370000000000002" << O::Valid << amex;
    // 14 digits: 3 doubled 6, 0: 6 -> 4.
    QTest::newRow("30") << "30000000000004" << O::Valid << diners;
    QTest::newRow("36") << "36000000000008" << O::Valid << diners;
    QTest::newRow("38") << "38000000000006" << O::Valid << diners;
    // 16 digits: 3 doubled 6 + second digit.
    QTest::newRow("31") << "3100000000000003" << O::Valid << "JCB";
    QTest::newRow("33") << "3300000000000001" << O::Valid << "JCB";
    QTest::newRow("35") << "3500000000000009" << O::Valid << "JCB";
    QTest::newRow("32 matches no issuer") << "3200000000000002" << O::ValidUnknownIssuer << "";
    QTest::newRow("39 matches no issuer") << "3900000000000005" << O::ValidUnknownIssuer << "";
    // The digits are 34... but the second character is a blank.
    QTest::newRow("separator in second place") << "3 40000000000009" << O::ValidUnknownIssuer << "";
    // 5 doubled 1 + 5 = 6 -> 4.
    QTest::newRow("MasterCard") << "5500000000000004" << O::Valid << "MasterCard";
    // 6 doubled 3 + 1 + 1 doubled 2 = 6 -> 4.
    QTest::newRow("Discover") << "6011000000000004" << O::Valid << "Discover";
    // Luhn-valid but first digit 2, 7, 0: no issuer code.
    QTest::newRow("first digit 2") << "2000000000000006" << O::Wrong << "";
    QTest::newRow("first digit 7") << "7000000000000005" << O::Wrong << "";
    QTest::newRow("first digit 0") << "0000000000000000" << O::Wrong << "";
    // Input with no digits gives Wrong. Empty is kept for input that is empty or all blanks.
    QTest::newRow("no digits") << "----" << O::Wrong << "";
    // Only "4111 - 1111 - 1111 -" is read: 12 digits, 4 doubled 8 + five 1s
    // doubled 10 + five 1s 5 = 23 -> 7, not 1.
    QTest::newRow("digits past the 20th character") << "4111 - 1111 - 1111 - 1111" << O::Wrong << "";
    QTest::newRow("empty") << "" << O::Empty << "";
    QTest::newRow("blanks only") << "   " << O::Empty << "";
}

// result.number must equal the input exactly, blanks included, for every outcome except Empty. For
// Empty it is not compared.
void TestChecks::carta()
{
    QFETCH(QString, number);
    QFETCH(CartaResult::Outcome, outcome);
    QFETCH(QString, issuer);
    const CartaResult result = checkCarta(number);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.issuer, issuer);
    if (outcome != CartaResult::Outcome::Empty)
        QCOMPARE(result.number, number);
}

// mod97 takes a string of digits and returns its remainder as an int.
void TestChecks::mod97_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("remainder");
    // A number below 97 comes back as it is, and 97 itself gives 0.
    QTest::newRow("short") << "96" << 96;
    QTest::newRow("97") << "97" << 0;
    QTest::newRow("nine nines") << "999999999" << 33;
    // 9999999990 is the nine nines times 10: 33 × 10 = 330, and 330 − 3 × 97 = 39.
    QTest::newRow("ten digits") << "9999999990" << 39;
    QTest::newRow("leading zeros") << "0000000000097" << 0;
    // Thirty digits are beyond the range of a 64-bit integer (19 digits at most), so the result
    // cannot come from converting the whole string at once.
    QTest::newRow("19 digits") << "1234567890123456789" << 10;
    QTest::newRow("30 digits") << "123456789012345678901234567890" << 52;
    // Empty input, a "-", a leading "+" or a letter all give 0. That is also the remainder of a
    // multiple of 97, such as the "97" row.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("hyphen") << "12345-6789" << 0;
    QTest::newRow("plus sign") << "+12345678" << 0;
    QTest::newRow("letter in a later piece") << "1234567890123X" << 0;
}

void TestChecks::mod97()
{
    QFETCH(QString, digits);
    QFETCH(int, remainder);
    QCOMPARE(IdentifierChecks::mod97(digits), remainder);
}

// Only the outcome is compared. country and countryLength are checked once, in ibanCountries.
void TestChecks::iban_data()
{
    QTest::addColumn<QString>("iban");
    QTest::addColumn<IbanResult::Outcome>("outcome");
    using O = IbanResult::Outcome;
    // Check digits 98 - (BBAN + "IT00", letters to numbers) mod 97.
    QTest::newRow("valid") << "IT60X0542811101000000123456" << O::Valid;
    QTest::newRow("valid 2") << "IT62A0306909606100000000001" << O::Valid;
    QTest::newRow("valid 3") << "IT61Z0100503382000000218020" << O::Valid;
    QTest::newRow("valid 4") << "IT14B0123412345000000001234" << O::Valid;
    QTest::newRow("lower case") << "it60x0542811101000000123456" << O::Valid;
    // Blanks around the number are trimmed before the length is counted, and lower case is
    // accepted.
    QTest::newRow("trimmed first") << "  IT60X0542811101000000123456 " << O::Valid;
    // Swapping two neighbouring digits changes the remainder, so each swap gives Wrong.
    QTest::newRow("adjacent digits swapped") << "IT60X5042811101000000123456" << O::Wrong;
    QTest::newRow("adjacent digits swapped 2") << "IT60X0542811101000000124356" << O::Wrong;
    QTest::newRow("last digits swapped") << "IT62A0306909606100000000010" << O::Wrong;
    // For an Italian number a blank inside counts as a character. At 27 characters it passes the
    // length test and then fails as Wrong.
    QTest::newRow("blank inside") << "IT60 X054281110100000012345" << O::Wrong;
    QTest::newRow("hyphen") << "IT60X0542811101000000-23456" << O::Wrong;
    QTest::newRow("slash") << "IT60X054281110/000000123456" << O::Wrong;
    QTest::newRow("accented letter") << "IT60\u00C80542811101000000123456" << O::Wrong;
    QTest::newRow("26 characters") << "IT60X054281110100000012345" << O::WrongLength;
    QTest::newRow("28 characters") << "IT60X05428111010000001234567" << O::WrongLength;
    // Grouped in fours, the Italian form keeps its blanks and is too long (WrongLength). The
    // German grouped row below is Valid, so blanks are removed for other countries but not for IT.
    QTest::newRow("Italian grouped in fours") << "IT60 X054 2811 1010 0000 0123 456" << O::WrongLength;
    // The first two characters are not letters, and the result is Wrong rather than
    // UnknownCountry.
    QTest::newRow("no country, 27 characters") << "600X0542811101000000123456I" << O::Wrong;
    // Other countries: their own length, blanks and "IBAN" not counted.
    QTest::newRow("Germany") << "DE89370400440532013000" << O::Valid;
    QTest::newRow("Germany grouped, lower case") << "iban de89 3704 0044 0532 0130 00" << O::Valid;
    QTest::newRow("United Kingdom") << "GB29NWBK60161331926819" << O::Valid;
    // France shares the Italian length of 27, yet passes as its own country.
    QTest::newRow("France, 27 like Italy") << "FR1420041010050500013M02606" << O::Valid;
    QTest::newRow("San Marino") << "SM86U0322509800000000270100" << O::Valid;
    QTest::newRow("Switzerland") << "CH9300762011623852957" << O::Valid;
    // 15 characters, the lower bound that ibanCountries enforces for every country.
    QTest::newRow("Norway, the shortest") << "NO9386011117947" << O::Valid;
    QTest::newRow("Malta") << "MT84MALT011000012345MTLCAST001S" << O::Valid;
    QTest::newRow("Germany, last digit changed") << "DE89370400440532013001" << O::Wrong;
    QTest::newRow("Germany, check digits swapped") << "DE98370400440532013000" << O::Wrong;
    // A known country at the wrong length gives WrongCountryLength, both one short (21) and six
    // over (28).
    QTest::newRow("Germany, 21 characters") << "DE8937040044053201300" << O::WrongCountryLength;
    QTest::newRow("Germany, 27 characters") << "DE89370400440532013000123456" << O::WrongCountryLength;
    // Well-formed apart from a country code that is not in the table.
    QTest::newRow("no such country") << "XX60X0542811101000000123456" << O::UnknownCountry;
}

void TestChecks::iban()
{
    QFETCH(QString, iban);
    QFETCH(IbanResult::Outcome, outcome);
    QCOMPARE(checkIban(iban).outcome, outcome);
}

// Tries all 676 pairs of capital letters. A length of 0 means the pair is not in the table.
void TestChecks::ibanCountries()
{
    int countries = 0;
    for (char a = 'A'; a <= 'Z'; ++a) {
        for (char b = 'A'; b <= 'Z'; ++b) {
            const int length = ibanCountryLength(QString(QChar(a)) + QChar(b));
            if (length != 0) {
                ++countries;
                // Every listed length must fall between 15 and IbanMaxLength.
                QVERIFY(length >= 15 && length <= IbanMaxLength);
            }
        }
    }
    QCOMPARE(countries, 89);
    // IbanLength is the length listed for IT.
    QCOMPARE(ibanCountryLength(QStringLiteral("IT")), IbanLength);
    QCOMPARE(ibanCountryLength(QStringLiteral("SM")), 27);
    QCOMPARE(ibanCountryLength(QStringLiteral("VA")), 22);
    QCOMPARE(ibanCountryLength(QStringLiteral("RU")), 33);
    QCOMPARE(ibanCountryLength(QStringLiteral("US")), 0);
    // Lower-case "de" gives 0, so the lookup expects capitals and checkIban must upper-case first.
    QCOMPARE(ibanCountryLength(QStringLiteral("de")), 0);

    // For a German number one character short, country and countryLength are still filled in
    // alongside the WrongCountryLength outcome.
    const IbanResult result = checkIban(QStringLiteral("DE8937040044053201300"));
    QCOMPARE(result.country, QStringLiteral("DE"));
    QCOMPARE(result.countryLength, 22);
}

// ibanOk removes blanks from an Italian number as well, so the grouped form that gives WrongLength
// in checkIban passes here.
void TestChecks::ibanWording()
{
    // Blanks go, capitals come, the first "IBAN" is dropped.
    QVERIFY(ibanOk(QStringLiteral("IBAN IT60 X054 2811 1010 0000 0123 456")));
    QVERIFY(ibanOk(QStringLiteral("iban it60x0542811101000000123456")));
    // Only one leading "IBAN" is dropped, so a second one stays in the text and the check fails.
    QVERIFY(!ibanOk(QStringLiteral("IBAN IBAN IT60X0542811101000000123456")));
}

// QTEST_APPLESS_MAIN builds main without a Qt application object. The .moc include is needed
// because this Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestChecks)
#include "tst_checks.moc"
