#pragma once

#include "lists/ListLines.h"
#include "lists/ListSearch.h"
#include "register/ExactAmount.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// The income statement as plain functions of the register records and the
// period window's filters, so that it can be checked and measured without
// a window. One pass over the register, one record at a time: nothing of the
// file is kept but the selected lines.
namespace Statement {

// What the period window hands over: its filters as typed and the two
// composed dates "dd/mm/yyyy".
struct Request {
    QString customer;
    QString code;
    QString start;
    QString end;
};

// Why a record of the period was left out of the statement.
enum class Fault {
    Date,   // the operation date is not a date
    Amount  // the amount due cannot be read as a number, or lies outside
            // the register's range
};

struct LeftOut {
    qint64 position;  // CardPosition: record number + 1
    Fault fault;
};

class Selection {
public:
    explicit Selection(const Request &request);

    // Number of filters in use (0, 1 or 2).
    int filterCount() const { return m_filters.inUse(); }
    // False when the period's own dates are not dates: nothing is selected.
    bool periodValid() const { return m_first > 0; }

    // One register record, record numbers counting from 0 in file order.
    // Records whose customer or code lack a filter, or whose amount due is
    // empty, are passed over; a record of the period whose date or amount is
    // damaged is left out and remembered.
    void take(qint64 record, const QByteArray &bytes);

    std::vector<ListEntry> entries;
    QList<LeftOut> leftOut;
    // The exact sum of the amounts due of the entries.
    ExactAmount::Total total;

private:
    SearchFilters m_filters;
    qint64 m_first = 0;  // Julian days of the period's ends, 0 when invalid
    qint64 m_last = 0;
};

// The selection over a whole set of records (record n is records[n]).
Selection select(const Request &request, const QList<QByteArray> &records);

// The Julian day of a "dd/mm/yyyy" text of exactly ten characters, or 0 when
// it is not an existing day of the years 1 to 9999.
qint64 dayNumber(const QString &text);

// The total as "Totale importi:" shows it: the exact sum rounded to four
// decimals and given two decimals at least ("10,3" becomes "10,30", 0
// becomes "0,00").
QString totalText(ExactAmount::Units sum);

// "Dal   dd/mm/yyyy   al   dd/mm/yyyy".
QString intervalText(const QString &start, const QString &end);

// The one warning naming the cards left out, or an empty text when none was.
QString leftOutWarning(const QList<LeftOut> &leftOut);

// What the printout holds: the list lines, the separator, the period and
// the total.
QStringList printLines(const QStringList &lines, const QString &interval, const QString &total);

} // namespace Statement
