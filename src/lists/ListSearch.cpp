/*
 * Matches stored records against the filters of a search window, and collects list entries from an
 * archive. SearchFilters encodes each filter once into Windows-1252 bytes, and score and matches
 * test those bytes on the raw fields through RecordBytes. scan feeds every record to a keep test
 * and builds lines only for the records kept.
 */
#include "lists/ListSearch.h"

#include "app/Text.h"
#include "customers/ArchiveFile.h"
#include "lists/RecordBytes.h"

SearchFilters::SearchFilters(const RecordLayout &layout, const std::vector<Filter> &filters)
    : m_layout(layout)
{
    for (const Filter &filter : filters) {
        // Blank filters are dropped here, so a filter of only spaces is not in use; the others
        // keep their blanks. Since fields are trimmed, a leading or trailing blank can match only
        // inside a field.
        if (Text::trimmed(filter.text).isEmpty())
            continue;
        Pattern pattern{filter.field, QByteArray(), false};
        pattern.possible = RecordBytes::encodeExactly(Text::lowerAscii(filter.text), pattern.bytes);
        m_patterns.push_back(pattern);
    }
}

bool SearchFilters::occurs(const Pattern &pattern, const QByteArray &record) const
{
    // A text with a character no field can hold never occurs, so a filter in use with such a text
    // makes matches false for every record.
    return pattern.possible
           && RecordBytes::containsLowered(RecordBytes::field(m_layout, record, pattern.field),
                                           pattern.bytes);
}

int SearchFilters::score(const QByteArray &record) const
{
    int score = 0;
    for (const Pattern &pattern : m_patterns) {
        if (occurs(pattern, record))
            ++score;
    }
    return score;
}

bool SearchFilters::matches(const QByteArray &record) const
{
    for (const Pattern &pattern : m_patterns) {
        if (!occurs(pattern, record))
            return false;
    }
    return true;
}

namespace ListSearch {

void scan(const QString &fileName, const RecordLayout &layout,
          const std::function<bool(const QByteArray &)> &keep, LineBuilder line,
          std::vector<ListEntry> &out)
{
    ArchiveFile file(fileName, layout.recordSize());
    file.openOrCreate();
    file.readInOrder([&](qint64 number, const QByteArray &record) {
        if (keep(record))
            out.push_back(ListEntry{line(record), number});
        return true;
    });
    file.close();
}

namespace {

bool isDigit(const QString &text, qsizetype i)
{
    return i >= 0 && i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
}

} // namespace

QString ungroupedAmount(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A dot between a digit and a group of exactly three digits.
        const bool grouping = text.at(i) == QLatin1Char('.') && isDigit(text, i - 1) && isDigit(text, i + 1)
                              && isDigit(text, i + 2) && isDigit(text, i + 3) && !isDigit(text, i + 4);
        if (!grouping)
            result += text.at(i);
    }
    return result;
}

bool flagIsYes(const RecordLayout &layout, const QByteArray &record, int field)
{
    // Encoded once, at the first call.
    static const QByteArray yes = Text::toCp1252(Flag::Yes);
    return RecordBytes::equals(RecordBytes::field(layout, record, field), yes);
}

} // namespace ListSearch
