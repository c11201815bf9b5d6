/*
 * Builds, reads and cross-checks Italian tax codes. compute() and assemble() build a code from
 * name letters, a two-digit year, a month letter, a day (plus 40 for women), a place code and the
 * check character. read() validates a code, undoes omocodia substitutions and decodes the date,
 * sex and place. disagreements() and filled() compare a decoded code with a card's fields. The
 * caller's `today` picks the century of two-digit years throughout.
 */
#include "checks/CodiceFiscale.h"

#include "app/Text.h"
#include "checks/IdentifierChecks.h"

#include <QRegularExpression>

#include <algorithm>

namespace CodiceFiscale {

namespace {

// Indexed by month − 1 and by digit value respectively. In the second, 'L' stands for 0.
const QString kMonthLetters = QStringLiteral("ABCDEHLMPRST");
const QString kOmocodiaLetters = QStringLiteral("LMNPQRSTUV");

const char *const kMonthNames[12] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                                     "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

// Particles that begin a compound surname.
const QStringList kParticles = {
    QStringLiteral("de"),  QStringLiteral("del"),   QStringLiteral("della"), QStringLiteral("delle"),
    QStringLiteral("dello"), QStringLiteral("dei"), QStringLiteral("degli"), QStringLiteral("di"),
    QStringLiteral("da"),  QStringLiteral("dal"),   QStringLiteral("dalla"), QStringLiteral("dalle"),
    QStringLiteral("dallo"), QStringLiteral("lo"),  QStringLiteral("la"),    QStringLiteral("li"),
    QStringLiteral("le"),  QStringLiteral("van"),   QStringLiteral("von"),   QStringLiteral("der"),
    QStringLiteral("den"), QStringLiteral("mac"),   QStringLiteral("mc"),    QStringLiteral("san"),
    QStringLiteral("santa"), QStringLiteral("santo")};

// Only ASCII capitals count, so the callers must upper-case the text first.
bool isLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Capital letters A-Z of a text, accents dropped.
QString plainLetters(const QString &text)
{
    // Only ASCII characters are upper-cased. Marks left by decomposition then fail isLetter and
    // drop out, so "Niccolò" gives "NICCOLO".
    QString letters;
    for (QChar c : text.normalized(QString::NormalizationForm_D)) {
        const QChar upper = c.unicode() < 128 ? c.toUpper() : c;
        if (isLetter(upper))
            letters.append(upper);
    }
    return letters;
}

void splitLetters(const QString &text, QString *consonants, QString *vowels)
{
    // Only AEIOU count as vowels. Every other letter is a consonant, and the order within each
    // group is kept.
    for (QChar c : plainLetters(text))
        (QStringLiteral("AEIOU").contains(c) ? vowels : consonants)->append(c);
}

// Consonants first, then vowels; a name of fewer than three letters is
// made up to three with X, as the code's rules say ("Fo" gives FOX).
QString threeOf(const QString &consonants, const QString &vowels)
{
    return (consonants + vowels + QStringLiteral("XXX")).left(3);
}

QString twoDigits(int n)
{
    // Zero-pads to width 2, so 5 gives "05".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The date with the century that does not put it after today.
QDate completed(int year, int month, int day, const QDate &today)
{
    if (year >= 100)
        return QDate(year, month, day);
    const QDate recent(2000 + year, month, day);
    if (recent.isValid() && recent <= today)
        return recent;
    return QDate(1900 + year, month, day);
}

int monthOfWord(const QString &word)
{
    for (int m = 0; m < 12; ++m) {
        const QString name = QLatin1String(kMonthNames[m]);
        // A word of at least three letters matches as a prefix, so "mag" gives 5 and "set" gives
        // 9. "ma" gives 0.
        if (word == name || (word.size() >= 3 && name.startsWith(word)))
            return m + 1;
    }
    return 0;
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString line(const QString &label, const QString &onCard, const QString &inCode)
{
    return QStringLiteral("%1: %2 sulla scheda, %3 nel codice").arg(label, onCard, inCode);
}

bool townAgrees(const QString &town, const Decoding &decoding)
{
    // Every name the code has had is tried, so a town's former name also agrees.
    const QString key = Belfiore::nameKey(town);
    for (const QString &name : Belfiore::namesOf(decoding.placeCode)) {
        if (Belfiore::nameKey(name) == key)
            return true;
    }
    return false;
}

// The code holds two digits of the year, so a card a century before the
// year read from it (born in 1925, read as 2025) agrees too.
bool dateAgrees(const QString &text, const Decoding &decoding, const QDate &today)
{
    const QDate onCard = readDate(text, today);
    return onCard.isValid() && onCard.day() == decoding.birth.day() && onCard.month() == decoding.birth.month()
           && onCard.year() % 100 == decoding.birth.year() % 100;
}

} // namespace

QString surnameLetters(const QString &surname)
{
    QString consonants, vowels;
    splitLetters(surname, &consonants, &vowels);
    // "Rossi" has the consonants RSS, so it gives "RSS".
    return threeOf(consonants, vowels);
}

QString nameLetters(const QString &name)
{
    QString consonants, vowels;
    splitLetters(name, &consonants, &vowels);
    // With four or more consonants, the 1st, 3rd and 4th are used. "Gianfranco" has GNFRNC, so it
    // gives "GFR". Otherwise, "Mario" gives "MRA".
    if (consonants.size() >= 4)
        return QString(consonants.at(0)) + consonants.at(2) + consonants.at(3);
    return threeOf(consonants, vowels);
}

QString assemble(const QString &letters, int year, int month, int dayCode, const QString &place, int omocodia)
{
    const bool lettersOk = letters.size() == 6 && std::all_of(letters.begin(), letters.end(), isLetter);
    const bool placeOk = place.size() == 4 && isLetter(place.at(0))
                         && std::all_of(place.begin() + 1, place.end(), isDigit);
    const bool dayOk = (dayCode >= 1 && dayCode <= 31) || (dayCode >= 41 && dayCode <= 71);
    // Any malformed part gives an empty string rather than a partial code.
    if (!lettersOk || !placeOk || !dayOk || year < 0 || year > 99 || month < 1 || month > 12 || omocodia < 0
        || omocodia > 7)
        return QString();
    QString code = letters + twoDigits(year) + kMonthLetters.at(month - 1) + twoDigits(dayCode) + place;
    // Each of the first `omocodia` positions in OmocodiaIndices has its digit swapped for the
    // letter at that digit's index. The check character is computed after the swap.
    for (int i = 0; i < omocodia; ++i) {
        const int index = OmocodiaIndices[i];
        code[index] = kOmocodiaLetters.at(code.at(index).unicode() - '0');
    }
    return code + IdentifierChecks::codFiscCheckChar(code);
}

QString compute(const Person &person)
{
    if (!person.birth.isValid() || (person.sex != QLatin1Char('M') && person.sex != QLatin1Char('F')))
        return QString();
    const QString letters = surnameLetters(person.surname) + nameLetters(person.name);
    // A woman born on the 15th gets day code 55.
    const int dayCode = person.birth.day() + (person.sex == QLatin1Char('F') ? 40 : 0);
    return assemble(letters, person.birth.year() % 100, person.birth.month(), dayCode, person.placeCode, 0);
}

QString Decoding::baseCode() const
{
    // Rebuilds the code with no substitutions and recomputes its check character.
    return assemble(letters, year, month, dayCode, placeCode, 0);
}

std::optional<Decoding> read(const QString &text, const QDate &today)
{
    // Rejects codes that fail IdentifierChecks, codes whose first six characters are not all
    // letters, and codes whose place letter at index 11 is not a letter.
    const QString code = Text::upperAscii(text);
    if (IdentifierChecks::checkCodFisc(code).outcome != IdentifierChecks::CodFiscResult::Outcome::Valid)
        return std::nullopt;
    if (!std::all_of(code.begin(), code.begin() + 6, isLetter) || !isLetter(code.at(11)))
        return std::nullopt;
    // Omocodia replaces the digits from the last one leftwards: the letters
    // among them must be the first ones of that order.
    QString resolved = code;
    int omocodia = 0;
    bool digitSeen = false;
    for (int index : OmocodiaIndices) {
        const QChar c = code.at(index);
        if (isDigit(c)) {
            digitSeen = true;
            continue;
        }
        const int digit = kOmocodiaLetters.indexOf(c);
        if (digit < 0 || digitSeen)
            return std::nullopt;
        // Writes back the digit whose index the letter has in kOmocodiaLetters. 'L' becomes '0'.
        resolved[index] = QChar(char16_t('0' + digit));
        ++omocodia;
    }
    Decoding d;
    d.code = code;
    d.letters = code.left(6);
    d.year = resolved.mid(6, 2).toInt();
    d.month = kMonthLetters.indexOf(code.at(8)) + 1;
    d.dayCode = resolved.mid(9, 2).toInt();
    d.omocodia = omocodia;
    d.placeCode = resolved.mid(11, 4);
    // Rejects an unknown month letter and day codes outside 1–31 and 41–71.
    if (d.month == 0 || !((d.dayCode >= 1 && d.dayCode <= 31) || (d.dayCode >= 41 && d.dayCode <= 71)))
        return std::nullopt;
    d.sex = d.dayCode > 40 ? QLatin1Char('F') : QLatin1Char('M');
    // dayCode % 40 turns 55 back into 15 and leaves 15 as it is. An impossible date such as 31
    // February rejects the whole code.
    d.birth = completed(d.year, d.month, d.dayCode % 40, today);
    if (!d.birth.isValid())
        return std::nullopt;
    // The place may be null for a code the table lacks. describe() and the comparisons check for
    // this.
    d.place = Belfiore::placeOf(d.placeCode, d.birth);
    return d;
}

QStringList describe(const Decoding &d)
{
    QStringList lines;
    lines << QStringLiteral("Data di nascita: ") + dateText(d.birth);
    lines << QStringLiteral("Sesso: ") + d.sex
                 + (d.sex == QLatin1Char('F') ? QStringLiteral(" (femmina)") : QStringLiteral(" (maschio)"));
    if (!d.place) {
        lines << QStringLiteral("Luogo di nascita: sconosciuto (il codice %1 non \u00E8 nell'elenco dei comuni "
                                "e degli stati esteri)")
                     .arg(d.placeCode);
    } else {
        lines << QStringLiteral("Luogo di nascita: ") + d.place->display();
        // The place is shown even when its code was not in use on the birth date, and a note is
        // added.
        if (!d.place->inUseOn(d.birth))
            lines << QStringLiteral("Il codice %1 del luogo non era in uso alla data di nascita.").arg(d.placeCode);
    }
    if (d.omocodia == 1) {
        lines << QStringLiteral("Omocodia: 1 cifra sostituita da una lettera (codice di base %1)").arg(d.baseCode());
    } else if (d.omocodia > 1) {
        lines << QStringLiteral("Omocodia: %1 cifre sostituite da lettere (codice di base %2)")
                     .arg(d.omocodia)
                     .arg(d.baseCode());
    }
    return lines;
}

SplitName splitName(const QString &fullName)
{
    const QStringList words = fullName.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A single word becomes the surname, and the name is left empty.
    if (words.size() < 2)
        return {words.join(QLatin1Char(' ')), QString()};
    int last = 0; // the last word of the surname
    // Leading particles extend the surname, but at least one word is always left for the name. "De
    // La Cruz Maria" gives "De La Cruz" and "Maria". "Di Maria" gives "Di" and "Maria".
    while (last < words.size() - 2 && kParticles.contains(words.at(last).toLower()))
        ++last;
    return {words.mid(0, last + 1).join(QLatin1Char(' ')), words.mid(last + 1).join(QLatin1Char(' '))};
}

QDate readDate(const QString &text, const QDate &today)
{
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,2})\\s*[/.\\-]\\s*(\\d{1,2})\\s*[/.\\-]\\s*(\\d{4}|\\d{2})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4}|\\d{2})$"));
    static const QRegularExpression words(
        QStringLiteral("^(\\d{1,2})\\s*[\u00B0\u00BA]?\\s*([a-z]+)\\.?\\s*(\\d{4}|\\d{2})$"));
    const QString t = Text::trimmed(text).toLower();
    QRegularExpressionMatch m;
    // The numeric form takes separators / . or -. The packed form reads "120350" as 12/03/50. A
    // four-digit year is used as it is, and a two-digit one goes through completed().
    if ((m = numeric.match(t)).hasMatch() || (m = packed.match(t)).hasMatch()) {
        const int year = m.captured(3).toInt();
        if (m.capturedLength(3) == 4)
            return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
        return completed(year, m.captured(2).toInt(), m.captured(1).toInt(), today);
    }
    if ((m = iso.match(t)).hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Accepts "1° maggio 1950" and "3 mar. 50". An unknown month word gives an invalid date.
    if ((m = words.match(t)).hasMatch()) {
        const int month = monthOfWord(m.captured(2));
        if (month == 0)
            return QDate();
        if (m.capturedLength(3) == 4)
            return QDate(m.captured(3).toInt(), month, m.captured(1).toInt());
        return completed(m.captured(3).toInt(), month, m.captured(1).toInt(), today);
    }
    return QDate();
}

bool CardData::operator==(const CardData &other) const
{
    return name == other.name && birthDate == other.birthDate && birthTown == other.birthTown
           && birthProvince == other.birthProvince && sex == other.sex;
}

QStringList disagreements(const CardData &card, const Decoding &d, const QDate &today)
{
    QStringList lines;
    const QString name = Text::trimmed(card.name);
    if (!name.isEmpty()) {
        const SplitName proposed = splitName(name);
        bool agrees = false;
        // Any split of the words will do, surname first or name first: the
        // card does not say where the surname ends.
        const QStringList words = name.simplified().split(QLatin1Char(' '));
        // Tries every cut, including one with an empty tail, in both surname-first and name-first
        // order. The proposed split is used only for the text of the message.
        for (int cut = 1; cut <= words.size() && !agrees; ++cut) {
            const QString head = words.mid(0, cut).join(QLatin1Char(' '));
            const QString tail = words.mid(cut).join(QLatin1Char(' '));
            agrees = surnameLetters(head) + nameLetters(tail) == d.letters
                     || surnameLetters(tail) + nameLetters(head) == d.letters;
        }
        if (!agrees)
            lines << line(QStringLiteral("Cognome e nome"),
                          surnameLetters(proposed.surname) + nameLetters(proposed.name), d.letters);
    }
    const QString date = Text::trimmed(card.birthDate);
    // An empty card field is never reported. A date that cannot be read counts as a disagreement.
    if (!date.isEmpty() && !dateAgrees(date, d, today))
        lines << line(QStringLiteral("Data di nascita"), date, dateText(d.birth));
    const QString sex = Text::upperAscii(Text::trimmed(card.sex));
    if (!sex.isEmpty() && sex != QString(d.sex))
        lines << line(QStringLiteral("Sesso"), sex, d.sex);
    // Town and province are compared only when the place code is in the table.
    if (d.place) {
        const QString town = Text::trimmed(card.birthTown);
        if (!town.isEmpty() && !townAgrees(town, d))
            lines << line(QStringLiteral("Comune di nascita"), town, d.place->name);
        const QString province = Text::upperAscii(Text::trimmed(card.birthProvince));
        if (!province.isEmpty() && province != d.place->province)
            lines << line(QStringLiteral("Provincia di nascita"), province, d.place->province);
    }
    return lines;
}

CardData filled(const CardData &card, const Decoding &d, bool replaceDifferent, const QDate &today)
{
    CardData result = card;
    // An empty field is always filled. A differing field is overwritten only when replaceDifferent
    // is set. The name field is never touched.
    const auto take = [replaceDifferent](QString *field, bool agrees, const QString &value) {
        if (Text::trimmed(*field).isEmpty() || (!agrees && replaceDifferent))
            *field = value;
    };
    // An unreadable date does not agree, so it is replaced when replaceDifferent is set.
    take(&result.birthDate, dateAgrees(card.birthDate, d, today), dateText(d.birth));
    take(&result.sex, Text::upperAscii(Text::trimmed(card.sex)) == QString(d.sex), d.sex);
    if (d.place) {
        take(&result.birthTown, townAgrees(card.birthTown, d), d.place->name);
        take(&result.birthProvince, Text::upperAscii(Text::trimmed(card.birthProvince)) == d.place->province,
             d.place->province);
    }
    return result;
}

} // namespace CodiceFiscale
