/*
 * Builds copy names from a day or a moment, and reads a name back into a moment only when it has
 * the exact shape and names a real date and time.
 */
#include "backup/CopyName.h"

#include <QRegularExpression>

namespace CopyName {

namespace {

const QString DayFormat = QStringLiteral("yyyy-MM-dd");
const QString TimeFormat = QStringLiteral("HH-mm-ss");

} // namespace

QDateTime moment(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:_(\\d{2}-\\d{2}-\\d{2}))?$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return QDateTime();
    // The pattern checks only digits; fromString rejects an impossible day or month, such as 13 as
    // a month, and that makes the whole name invalid.
    const QDate day = QDate::fromString(match.captured(1), DayFormat);
    if (!day.isValid())
        return QDateTime();
    QTime time(0, 0, 0);
    if (match.capturedLength(2) > 0) {
        time = QTime::fromString(match.captured(2), TimeFormat);
        if (!time.isValid())
            return QDateTime();
    }
    return QDateTime(day, time);
}

bool isCopy(const QString &name)
{
    return moment(name).isValid();
}

bool hasTime(const QString &name)
{
    // A valid copy name is either 10 characters long or 19 with its time, so any length over 10
    // means a time.
    return isCopy(name) && name.size() > DayFormat.size();
}

QString forDay(const QDate &day)
{
    return day.toString(DayFormat);
}

QString forMoment(const QDateTime &moment)
{
    return moment.date().toString(DayFormat) + QLatin1Char('_') + moment.time().toString(TimeFormat);
}

QString describe(const QString &name)
{
    const QDateTime when = moment(name);
    if (!when.isValid())
        return name;
    QString text = when.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (hasTime(name))
        text += QStringLiteral(" ore ") + when.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

} // namespace CopyName
