#pragma once

#include <QDateTime>
#include <QString>

// The names of the copies in the folder "Backup": "AAAA-MM-GG" for the first
// copy of a day, "AAAA-MM-GG_hh-mm-ss" for a further one. Any other name is
// not one of ours.
namespace CopyName {

// The copy's moment: the named time, or the start of the day for a
// day-only name. Invalid for a name that is not a copy's.
QDateTime moment(const QString &name);
bool isCopy(const QString &name);
// True for "AAAA-MM-GG_hh-mm-ss".
bool hasTime(const QString &name);

QString forDay(const QDate &day);
QString forMoment(const QDateTime &moment);

// "12/12/2026", or "12/12/2026 ore 10:15:30" for a name with a time.
QString describe(const QString &name);

} // namespace CopyName
