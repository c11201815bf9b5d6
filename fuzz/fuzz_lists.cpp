// The list lines built from stored records, the search filters matched
// against them and "Trova" in a list.
//
// Input: byte 0 picks the archive (bit 0) and the field of the first
// filter; byte 1 the field of the second; byte 2 the length n of the first
// filter, then n bytes of it (UTF-8); then the second filter up to a zero
// byte; the rest is the record.
#include "FuzzSupport.h"

#include "app/Text.h"
#include "customers/CustomerRecord.h"
#include "lists/ListFind.h"
#include "lists/ListLines.h"
#include "lists/ListSearch.h"
#include "register/RegisterRecord.h"

namespace {

QString padded(const QString &text, int width)
{
    return width < 0 ? text : text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString customerLine(const QByteArray &record, int tail)
{
    const RecordLayout &l = CustomerRecord::layout();
    using namespace CustomerRecord;
    return padded(Fuzz::referenceField(l, record, Cliente), 26) + QStringLiteral("  Tel. ")
           + padded(Fuzz::referenceField(l, record, Recapito), 15) + QStringLiteral("  Servizi: ")
           + padded(Fuzz::referenceField(l, record, Servizi), 30) + QStringLiteral("  Citt\u00E0: ")
           + padded(Fuzz::referenceField(l, record, ComuneRes), 26) + QStringLiteral("  ")
           + Fuzz::referenceField(l, record, tail);
}

QString registerLine(const QByteArray &record)
{
    const RecordLayout &l = RegisterRecord::layout();
    using namespace RegisterRecord;
    return QStringLiteral("Data: ") + padded(Fuzz::referenceField(l, record, Data), 10) + QStringLiteral("  Cod. ")
           + padded(Fuzz::referenceField(l, record, Codice), 26) + QStringLiteral("  ")
           + padded(Fuzz::referenceField(l, record, Servizi), 45) + QStringLiteral("  Cliente: ")
           + padded(Fuzz::referenceField(l, record, Cliente), 30) + QStringLiteral("  Tot. \u20AC ")
           + Fuzz::referenceField(l, record, Dovuto);
}

// A filter in use occurs, lower-cased on "A" to "Z", in its trimmed field.
bool occurs(const RecordLayout &layout, const QByteArray &record, const SearchFilters::Filter &filter)
{
    return Fuzz::referenceLower(Fuzz::referenceField(layout, record, filter.field))
        .contains(Fuzz::referenceLower(filter.text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const bool isRegister = data[0] & 1;
    const RecordLayout &layout = isRegister ? RegisterRecord::layout() : CustomerRecord::layout();
    const int firstField = (data[0] >> 1) % layout.fieldCount();
    const int secondField = data[1] % layout.fieldCount();
    const size_t firstLength = qMin<size_t>(data[2], size - 3);
    const QByteArray rest(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    const QString first = QString::fromUtf8(rest.left(qsizetype(firstLength)));
    QByteArray tail = rest.mid(qsizetype(firstLength));
    const qsizetype zero = tail.indexOf('\0');
    const QString second = QString::fromUtf8(zero < 0 ? tail : tail.left(zero));
    const QByteArray record = zero < 0 ? QByteArray() : tail.mid(zero + 1);

    // The lines, piece by piece at their columns.
    QString line;
    if (isRegister) {
        line = ListLines::registerLine(record);
        FUZZ_CHECK(line == registerLine(record));
        FUZZ_CHECK(line.size() >= ListLines::RegisterAmountColumn - 1);
    } else {
        line = ListLines::customerLine(record);
        FUZZ_CHECK(line == customerLine(record, CustomerRecord::Note));
        FUZZ_CHECK(ListLines::recontactLine(record) == customerLine(record, CustomerRecord::Questioni));
        FUZZ_CHECK(line.size() >= ListLines::CustomerTailColumn - 1);
    }

    // The search filters: a filter is in use when its trimmed text is not
    // empty; a record matches when every filter in use occurs.
    const std::vector<SearchFilters::Filter> filters = {{firstField, first}, {secondField, second}};
    const SearchFilters search(layout, filters);
    int inUse = 0;
    int score = 0;
    for (const SearchFilters::Filter &filter : filters) {
        if (Fuzz::referenceTrimmed(filter.text).isEmpty())
            continue;
        ++inUse;
        score += occurs(layout, record, filter) ? 1 : 0;
    }
    FUZZ_CHECK(search.inUse() == inUse);
    FUZZ_CHECK(search.score(record) == score);
    FUZZ_CHECK(search.matches(record) == (score == inUse));

    // "Trova" in a list of this line: an empty key never occurs.
    const QString key = Text::lowerAscii(first);
    const bool found = !key.isEmpty() && Fuzz::referenceLower(line).contains(key);
    FUZZ_CHECK(ListFind::contains(line, key) == found);
    const std::vector<ListEntry> entries = {{line, 0}, {second, 1}};
    const int next = ListFind::next(entries, 0, key, false);
    FUZZ_CHECK(next == (found ? 0 : (!key.isEmpty() && Fuzz::referenceLower(second).contains(key) ? 1 : -1)));

    // The list order is a strict order.
    FUZZ_CHECK(!ListLines::lessThan(line, line));
    FUZZ_CHECK(!(ListLines::lessThan(line, second) && ListLines::lessThan(second, line)));
    return 0;
}
