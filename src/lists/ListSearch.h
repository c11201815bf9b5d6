#pragma once

#include "customers/RecordLayout.h"
#include "lists/ListLines.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// The filters of a search window, matched against stored records.
//
// A filter is in use when its trimmed text is not empty. Its text is then
// taken as typed (not trimmed), lower-cased on "A" to "Z" only, and must
// occur as consecutive characters in its own field, also lower-cased on
// "A" to "Z" only: accented letters match only themselves.
class SearchFilters {
public:
    struct Filter {
        int field;
        QString text;
    };

    SearchFilters(const RecordLayout &layout, const std::vector<Filter> &filters);

    // Number of filters in use, 0 to the number of filters.
    int inUse() const { return int(m_patterns.size()); }
    // Number of filters in use that occur in their field.
    int score(const QByteArray &record) const;
    // True when the score reaches the number of filters in use: every
    // record with no filter in use, otherwise those where each occurs.
    bool matches(const QByteArray &record) const;

private:
    struct Pattern {
        int field;
        QByteArray bytes;   // lower-cased, Windows-1252
        bool possible;      // false: a character no stored field can hold
    };
    bool occurs(const Pattern &pattern, const QByteArray &record) const;

    const RecordLayout &m_layout;
    std::vector<Pattern> m_patterns;
};

namespace ListSearch {

using LineBuilder = QString (*)(const QByteArray &record);

// Reads the archive once in file order and appends one entry for every
// record that keep accepts. The archive is opened (or created) and closed
// again. On a failure the entries added so far stay in out and ArchiveError
// is thrown.
void scan(const QString &fileName, const RecordLayout &layout,
          const std::function<bool(const QByteArray &)> &keep, LineBuilder line,
          std::vector<ListEntry> &out);

// An amount filter as the stored amounts are written: the dots that group
// thousands ("1.250,00") are dropped; any other dot stays.
QString ungroupedAmount(const QString &text);

// True when the trimmed flag field holds exactly "Sì".
bool flagIsYes(const RecordLayout &layout, const QByteArray &record, int field);

} // namespace ListSearch
