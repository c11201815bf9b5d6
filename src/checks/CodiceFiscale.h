#pragma once

#include "checks/Belfiore.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// What a person's codice fiscale says and how it is made from the personal
// data (decree of 23 December 1976): three letters of the surname, three of
// the name, year, month letter, day (plus 40 for women), the Belfiore code
// of the place of birth and the check letter. Omocodia: when two people
// would get the same code, digits are replaced by letters from the last one
// leftwards (0..9 by L M N P Q R S T U V); the check letter is worked out on
// the code so changed.
namespace CodiceFiscale {

// Indices of the seven digits, in the order omocodia replaces them.
constexpr int OmocodiaIndices[7] = {14, 13, 12, 10, 9, 7, 6};

// The three letters of a surname or of a name (a name of four or more
// consonants gives the 1st, 3rd and 4th). Accents are dropped, anything but
// a letter is skipped; X fills what is missing.
QString surnameLetters(const QString &surname);
QString nameLetters(const QString &name);

// The code of the given parts: six letters, two-digit year, month 1-12, day
// code (1-31, or 41-71 for women), Belfiore code, omocodia level 0-7. Empty
// when a part is out of range.
QString assemble(const QString &letters, int year, int month, int dayCode, const QString &place, int omocodia);

struct Person {
    QString surname;
    QString name;
    QDate birth;
    QChar sex; // 'M' or 'F'
    QString placeCode;
};

// The code of a person (omocodia level 0); empty when a part is missing.
QString compute(const Person &person);

struct Decoding {
    QString code;    // as read, in capitals
    QString letters; // the six letters of surname and name
    int year = 0;    // two digits, as in the code
    int month = 0;
    int dayCode = 0; // 1-31 men, 41-71 women
    int omocodia = 0;
    QDate birth;     // the year completed with the century that puts it in the past
    QChar sex;
    QString placeCode;
    const Belfiore::Place *place = nullptr; // null when the table does not know the code

    QString baseCode() const; // the code without omocodia
};

// Reads a code as typed (capitalised here, not trimmed). Nothing for a code
// that is not valid (length, check letter) or not laid out as a person's
// code: letters, digits or their omocodia letters (replaced from the right
// only), a month letter, an existing day. `today` completes the year.
std::optional<Decoding> read(const QString &text, const QDate &today = QDate::currentDate());

// The lines the check window shows for a decoding.
QStringList describe(const Decoding &decoding);

// Splits the name field of a card, "Cognome Nome", into surname and name:
// the first word is the surname, with the particles that begin compound
// surnames ("De Luca", "Dalla Valle", "De La Cruz") kept with it.
struct SplitName {
    QString surname;
    QString name;
};
SplitName splitName(const QString &fullName);

// A date of birth as people write it: "1/3/1980", "01-03-80", "1.3.1980",
// "1 marzo 1980", "1° mar 1980", "01031980". A two-digit year is put in the
// century that makes the date not later than `today`. Null when unreadable.
QDate readDate(const QString &text, const QDate &today = QDate::currentDate());

// The birth data of a customer card, as typed.
struct CardData {
    QString name;
    QString birthDate;
    QString birthTown;
    QString birthProvince;
    QString sex;

    bool operator==(const CardData &other) const;
};

// The card's filled fields that say something else than the code, one line
// each: "Sesso: F sulla scheda, M nel codice".
QStringList disagreements(const CardData &card, const Decoding &decoding, const QDate &today = QDate::currentDate());

// The card with its birth fields (date, sex, town, province) taken from the
// code: the empty ones always, the filled ones that disagree only when
// `replaceDifferent`. Town and province stay as they are when the place is
// unknown. The name is never touched.
CardData filled(const CardData &card, const Decoding &decoding, bool replaceDifferent,
                const QDate &today = QDate::currentDate());

} // namespace CodiceFiscale
