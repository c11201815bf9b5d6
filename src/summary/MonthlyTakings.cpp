/*
 * Works out the income statement month by month for its chart. The Builder constructor lays out
 * one Month per calendar month of the period. Each record then goes through three Statement
 * selections: the period, the same days a year earlier, and the whole calendar year before. add
 * turns a taken card's amount into cents and adds it to its month, moving earlier-year cards
 * forward one year so they land beside the period's month. result() then merges the cards left
 * out. build and fromRegister drive the same Builder over a list of records or over the register
 * file.
 */
#include "summary/MonthlyTakings.h"

#include "customers/ArchiveFile.h"
#include "lists/RecordBytes.h"
#include "register/RegisterRecord.h"

#include <QDate>
#include <algorithm>

namespace MonthlyTakings {

namespace {

// Indexed by month - 1; monthName checks the range before reading.
const char *const kMonths[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                               "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

QDate dateOf(const QString &text)
{
    // A day number of 0 stands for a text that is no date, and it becomes an invalid QDate.
    const qint64 day = Statement::dayNumber(text);
    return day == 0 ? QDate() : QDate::fromJulianDay(day);
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// Decodes every byte of the register field one by one, so the text is exactly as long as the
// field.
QString fieldText(const QByteArray &bytes, int index)
{
    const RecordBytes::Field field = RecordBytes::field(RegisterRecord::layout(), bytes, index);
    QString text(field.size, Qt::Uninitialized);
    for (int i = 0; i < field.size; ++i)
        text[i] = RecordBytes::decode(field.data[i]);
    return text;
}

qint64 monthIndex(const QDate &date)
{
    // Months are counted from year 0, so consecutive months differ by 1 across a year end:
    // December 2023 is 2023*12+11 = 24287 and January 2024 is 24288.
    return qint64(date.year()) * 12 + date.month() - 1;
}

// The whole calendar year before the period's, with the period's filters.
Statement::Request wholeYearBefore(const Statement::Request &request)
{
    Statement::Request year = request;
    const QDate start = dateOf(request.start);
    // Without a usable start, both bounds go empty. For example, a start of 15/03/2024 gives
    // 01/01/2023 to 31/12/2023.
    const bool before = start.isValid() && start.year() > 1;
    year.start = before ? dateText(QDate(start.year() - 1, 1, 1)) : QString();
    year.end = before ? dateText(QDate(start.year() - 1, 12, 31)) : QString();
    return year;
}

} // namespace

Money::Cents Result::monthlyAverage() const
{
    // Rounds half away from zero. 1001 cents over 2 months gives 500 with rest 1, and 2*1 >= 2
    // makes it 501. For -1001 the result is -501. 1000 over 3 gives 333, since 2 < 3.
    if (months.isEmpty())
        return 0;
    const Money::Cents parts = months.size();
    Money::Cents average = total / parts;
    const Money::Cents rest = total % parts;
    if (2 * (rest < 0 ? -rest : rest) >= parts)
        average += total < 0 ? -1 : 1;
    return average;
}

Statement::Request yearBefore(const Statement::Request &request)
{
    Statement::Request earlier = request;
    // An invalid start or end keeps the request's own text, because earlier starts as a copy.
    const QDate start = dateOf(request.start);
    const QDate end = dateOf(request.end);
    // Before the year 1 there is no year: the period has no year before.
    if (start.isValid()) {
        // QDate::addYears turns 29/02/2024 into 28/02/2023. Its day then differs from the start's
        // day, so a day is added and the start becomes 01/03/2023. An end is not moved, so it
        // stays 28 February.
        QDate back = start.addYears(-1);
        // 29 February has no day a year earlier: the period starts after it.
        if (back.isValid() && back.day() != start.day())
            back = back.addDays(1);
        // QDate skips year 0, so going back from year 1 lands before year 1. The bound is then
        // left empty.
        earlier.start = back.isValid() && back.year() >= 1 ? dateText(back) : QString();
    }
    if (end.isValid()) {
        const QDate back = end.addYears(-1);
        earlier.end = back.isValid() && back.year() >= 1 ? dateText(back) : QString();
    }
    return earlier;
}

QString monthName(int month, bool shortName)
{
    if (month < 1 || month > 12)
        return QString();
    const QString name = QString::fromLatin1(kMonths[month - 1]);
    return shortName ? name.left(3) : name;
}

Builder::Builder(const Statement::Request &request)
    : m_current(request)
    , m_previous(yearBefore(request))
    , m_previousWholeYear(wholeYearBefore(request))
{
    m_result.request = request;
    // The same dates that m_previous was built with, kept in the result for the chart.
    m_result.yearBefore = yearBefore(request);
    const QDate start = dateOf(request.start);
    const QDate end = dateOf(request.end);
    // With an invalid or reversed period there are no months, and add then drops every card
    // because its index falls outside the list. Example: 15/11/2023 to 10/02/2024 gives indices
    // 24286 to 24289, that is November, December, January and February.
    if (start.isValid() && end.isValid() && start <= end) {
        m_result.year = start.year();
        m_firstMonth = monthIndex(start);
        for (qint64 index = m_firstMonth; index <= monthIndex(end); ++index) {
            Month month;
            month.year = int(index / 12);
            month.month = int(index % 12) + 1;
            m_result.months.append(month);
        }
    }
}

bool Builder::taken(Statement::Selection &selection, qint64 record, const QByteArray &bytes)
{
    // The selection keeps a list line for each card it takes: the chart
    // needs only the fact, so the line goes at once.
    selection.take(record, bytes);
    // This only works because entries is emptied after every call, so before each take it holds
    // nothing.
    const bool took = !selection.entries.empty();
    selection.entries.clear();
    return took;
}

void Builder::take(qint64 record, const QByteArray &bytes)
{
    if (taken(m_current, record, bytes))
        add(bytes, record, false);
    // The two series are tested on their own, so a record can count in both when its dates allow
    // it.
    if (taken(m_previous, record, bytes))
        add(bytes, record, true);
    // Once the flag is set, the short circuit skips the whole-year selection for all later
    // records.
    if (!m_result.previousYear && taken(m_previousWholeYear, record, bytes))
        m_result.previousYear = true;
}

void Builder::add(const QByteArray &bytes, qint64 record, bool previous)
{
    qint64 cents = 0;
    if (!Money::toCents(fieldText(bytes, RegisterRecord::Dovuto), &cents)) {
        // Read as a number but beyond any amount a card can hold.
        m_unreadable.append({record + 1, Statement::Fault::Amount});
        return;
    }
    QDate date = dateOf(fieldText(bytes, RegisterRecord::Data));
    if (previous)
        date = date.addYears(1);
    const qint64 index = monthIndex(date) - m_firstMonth;
    if (index < 0 || index >= m_result.months.size())
        return; // cannot happen: the selection kept the card in the period
    Month &month = m_result.months[index];
    if (previous) {
        month.previous += cents;
        ++month.previousCards;
        m_result.previousTotal += cents;
        ++m_result.previousCards;
    } else {
        month.current += cents;
        ++month.currentCards;
        m_result.total += cents;
        ++m_result.cards;
    }
}

Result Builder::result() const
{
    Result result = m_result;
    // From the earlier series only amount faults are kept. Together with the stable sort and the
    // dedup loop, a card named by both series keeps the period's entry, because that entry was
    // appended first.
    QList<Statement::LeftOut> all = m_current.leftOut;
    for (const Statement::LeftOut &card : m_previous.leftOut) {
        // A damaged date is the statement's own case, named once.
        if (card.fault == Statement::Fault::Amount)
            all.append(card);
    }
    all += m_unreadable;
    std::stable_sort(all.begin(), all.end(), [](const Statement::LeftOut &a, const Statement::LeftOut &b) {
        return a.position < b.position;
    });
    for (const Statement::LeftOut &card : all) {
        // After the sort, equal positions sit side by side, so comparing with the last entry kept
        // is enough to drop repeats.
        if (result.leftOut.isEmpty() || result.leftOut.last().position != card.position)
            result.leftOut.append(card);
    }
    return result;
}

Result build(const Statement::Request &request, const QList<QByteArray> &records)
{
    Builder builder(request);
    // Record n is passed as position n, so a left-out card is reported as n + 1.
    for (qsizetype n = 0; n < records.size(); ++n)
        builder.take(n, records.at(n));
    return builder.result();
}

Result fromRegister(const Statement::Request &request)
{
    Builder builder(request);
    ArchiveFile file(RegisterRecord::FileName, RegisterRecord::Size);
    file.openOrCreate();
    // The callback returns true for every record.
    file.readInOrder([&builder](qint64 record, const QByteArray &bytes) {
        builder.take(record, bytes);
        return true;
    });
    file.close();
    return builder.result();
}

} // namespace MonthlyTakings
