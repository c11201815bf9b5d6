#pragma once

#include <QDate>
#include <QString>
#include <QVector>

// The Belfiore codes of the Italian municipalities, past and present, and of
// the foreign states, with the days each code was in use. The table is a
// resource made by tools/belfiore_table.py from open data (ANPR, Istat,
// Agenzia delle Entrate); it is read once, on first use.
namespace Belfiore {

// The province of a place abroad.
inline const QString Abroad = QStringLiteral("EE");

struct Place {
    QString code;     // "H501"
    QString name;     // "Roma"
    QString province; // "RM"; "EE" for a foreign state
    QDate from;       // first day in use; null: since before 1861
    QDate to;         // first day no longer in use; null: still in use

    bool abroad() const { return province == Abroad; }
    bool inUseOn(const QDate &day) const;
    // "Roma (RM)", "Francia (stato estero)".
    QString display() const;
};

// Every row of the table, in code order and, for one code, oldest first.
const QVector<Place> &places();

// The place a code stood for on a day: the period in use then, or else the
// latest period of the code. Null for a code the table does not know.
const Place *placeOf(const QString &code, const QDate &day);

// The names a code has had, oldest first.
QStringList namesOf(const QString &code);

// The places whose name begins with the typed text, letter case, accents,
// blanks, apostrophes and hyphens aside. With a valid day only the places in
// use on it, unless none of them matches; places whose whole name matches
// come first, then current ones, then by name. At most `limit` of them.
QVector<const Place *> findByName(const QString &typed, const QDate &day, int limit);

// The form names are compared in: lower-case letters and digits only,
// accents dropped ("Sant'Angelo d'Alife" gives "santangelodalife").
QString nameKey(const QString &name);

} // namespace Belfiore
