#pragma once

#include "register/Money.h"
#include "summary/Statement.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The income statement month by month, for its chart: the takings of each
// month of the period and of the same days one year earlier. Which cards
// count is decided by the statement's own selection (Statement::Selection),
// run once for the period and once for the year before; this unit only adds
// up, in whole cents, the amounts of the cards it took.
namespace MonthlyTakings {

struct Month {
    int year = 0;
    int month = 0;             // 1 to 12
    Money::Cents current = 0;  // takings of the period in this month
    Money::Cents previous = 0; // the same days one year earlier
    int currentCards = 0;
    int previousCards = 0;
};

struct Result {
    Statement::Request request;   // the statement's, as handed over
    Statement::Request yearBefore; // the same days one year earlier
    int year = 0;                  // the year of the period
    QList<Month> months;           // every month of the period, in order
    Money::Cents total = 0;        // equals the statement's total
    Money::Cents previousTotal = 0;
    int cards = 0;
    int previousCards = 0;
    // The year before the period holds cards that the statement's filters
    // take (anywhere in that year): the chart then shows the second series.
    bool previousYear = false;
    // Cards left out of either series, each once, by CardPosition: the
    // statement's own (damaged date or amount) and, in the year before,
    // those whose amount cannot be read.
    QList<Statement::LeftOut> leftOut;

    // The total shared among the period's months, to the nearest cent
    // (a half cent away from zero); 0 without months.
    Money::Cents monthlyAverage() const;
    bool empty() const { return cards == 0 && previousCards == 0; }
};

// Feeds the register one record at a time, in file order, like
// Statement::Selection; keeps nothing of a record but its month and amount.
class Builder {
public:
    explicit Builder(const Statement::Request &request);
    void take(qint64 record, const QByteArray &bytes);
    Result result() const;

private:
    // True when the selection takes the record into its statement.
    static bool taken(Statement::Selection &selection, qint64 record, const QByteArray &bytes);
    void add(const QByteArray &bytes, qint64 record, bool previous);

    Result m_result;
    Statement::Selection m_current;
    Statement::Selection m_previous;
    Statement::Selection m_previousWholeYear;
    qint64 m_firstMonth = 0; // year * 12 + month - 1 of the period's first month
    QList<Statement::LeftOut> m_unreadable;
};

// The chart of a set of records (record n is records[n]).
Result build(const Statement::Request &request, const QList<QByteArray> &records);

// The chart of the register file in the program folder, read once in file
// order. Throws ArchiveError when the register cannot be read.
Result fromRegister(const Statement::Request &request);

// The same period one year earlier: each date one year back, 29 February
// becoming 28 February as the end of a period and 1 March as its start.
// Dates that are not dates stay as they are.
Statement::Request yearBefore(const Statement::Request &request);

// "Gennaio" to "Dicembre", or the first three letters ("Gen" to "Dic").
QString monthName(int month, bool shortName = false);

} // namespace MonthlyTakings
