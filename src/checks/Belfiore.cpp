/*
 * Holds the Belfiore table, loaded once from a tab-separated resource into rows sorted by code
 * plus a sorted index of name keys. Lookups by code use rowsOf(), a binary search followed by a
 * walk over equal codes. Name searches use findByName(), which runs a prefix search on the key
 * index and ranks the matches. A missing resource leaves both vectors empty, so every lookup then
 * finds nothing.
 */
#include "checks/Belfiore.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <tuple>

namespace Belfiore {

namespace {

struct Table {
    QVector<Place> places;
    // Name keys with the row they belong to, sorted by key.
    QVector<QPair<QString, int>> names;
};

// Skips lines starting with '#' and lines without exactly five cells. A date cell that is empty or
// does not parse gives a null QDate, which inUseOn treats as an open bound.
Table load()
{
    Table table;
    QFile file(QStringLiteral(":/checks/belfiore.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() != 5)
            continue;
        table.places.append({cells[0], cells[1], cells[2], QDate::fromString(cells[3], Qt::ISODate),
                             QDate::fromString(cells[4], Qt::ISODate)});
    }
    // The sort is stable, so rows of one code keep their file order. placeOf takes the last of
    // them as the latest period.
    std::stable_sort(table.places.begin(), table.places.end(),
                     [](const Place &a, const Place &b) { return a.code < b.code; });
    table.names.reserve(table.places.size());
    for (int i = 0; i < table.places.size(); ++i)
        table.names.append({nameKey(table.places[i].name), i});
    // Pairs sort by key and then by row, so equal keys keep row order.
    std::sort(table.names.begin(), table.names.end());
    return table;
}

const Table &table()
{
    // Function-local static: the table is loaded on the first call only, and C++ makes that
    // initialisation thread-safe.
    static const Table loaded = load();
    return loaded;
}

// The rows of one code.
std::pair<const Place *, const Place *> rowsOf(const QString &code)
{
    const QVector<Place> &all = table().places;
    const auto byCode = [](const Place &p, const QString &c) { return p.code < c; };
    // An unknown code yields an empty range where first equals last.
    const auto first = std::lower_bound(all.begin(), all.end(), code, byCode);
    auto last = first;
    while (last != all.end() && last->code == code)
        ++last;
    return {first, last};
}

} // namespace

bool Place::inUseOn(const QDate &day) const
{
    // from is inclusive and to is exclusive. For from 1928-01-01 and to 1930-01-01, the day
    // 1929-12-31 is in use but 1930-01-01 is not.
    return (from.isNull() || from <= day) && (to.isNull() || day < to);
}

QString Place::display() const
{
    return abroad() ? name + QStringLiteral(" (stato estero)") : name + QStringLiteral(" (") + province + QLatin1Char(')');
}

const QVector<Place> &places()
{
    return table().places;
}

const Place *placeOf(const QString &code, const QDate &day)
{
    const auto [first, last] = rowsOf(code);
    if (first == last)
        return nullptr;
    // An invalid day matches no row, so the code's last row is returned.
    for (const Place *p = first; p != last; ++p) {
        if (day.isValid() && p->inUseOn(day))
            return p;
    }
    return last - 1;
}

QStringList namesOf(const QString &code)
{
    QStringList names;
    const auto [first, last] = rowsOf(code);
    for (const Place *p = first; p != last; ++p) {
        if (!names.contains(p->name))
            names.append(p->name);
    }
    return names;
}

// Collects every prefix match. The subset in use on `day` replaces them when that subset is
// non-empty. The ranking puts exact keys first, then rows with no end date, then key, province and
// row. partial_sort orders only the first `kept` entries. An empty key or a limit of 0 or less
// returns nothing.
QVector<const Place *> findByName(const QString &typed, const QDate &day, int limit)
{
    using Entry = QPair<QString, int>;
    const QString key = nameKey(typed);
    QVector<const Place *> found;
    if (key.isEmpty() || limit <= 0)
        return found;
    const Table &t = table();
    const auto byKey = [](const Entry &entry, const QString &k) { return entry.first < k; };
    QVector<const Entry *> matching;
    QVector<const Entry *> inUse;
    for (auto it = std::lower_bound(t.names.begin(), t.names.end(), key, byKey);
         it != t.names.end() && it->first.startsWith(key); ++it) {
        matching.append(&*it);
        if (day.isValid() && t.places[it->second].inUseOn(day))
            inUse.append(&*it);
    }
    if (!inUse.isEmpty())
        matching = inUse;
    const auto rank = [&key, &t](const Entry *e) {
        const Place &p = t.places[e->second];
        return std::make_tuple(e->first != key, !p.to.isNull(), e->first, p.province, e->second);
    };
    const int kept = std::min(limit, int(matching.size()));
    std::partial_sort(matching.begin(), matching.begin() + kept, matching.end(),
                      [&rank](const Entry *a, const Entry *b) { return rank(a) < rank(b); });
    for (int i = 0; i < kept; ++i)
        found.append(&t.places[matching[i]->second]);
    return found;
}

QString nameKey(const QString &name)
{
    QString key;
    key.reserve(name.size());
    // Decomposition turns "ì" into "i" plus a combining mark. The mark is not ASCII and is
    // dropped, so "Forlì" gives "forli". Letters outside ASCII are dropped entirely.
    for (QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            key.append(c.toLower());
    }
    return key;
}

} // namespace Belfiore
