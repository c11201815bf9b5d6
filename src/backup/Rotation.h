#pragma once

#include <QDate>
#include <QStringList>

// Which copies to keep: every copy of the 14 most recent days that have a
// copy; of the older ones the newest of each calendar month, for the 12 most
// recent such months. Names that are not copies of ours are never chosen.
// The copies of today are all kept, and so are those dated after today (a
// clock that was wrong): they count as today's, so a copy just made is
// never taken because of them.
namespace Rotation {

constexpr int RecentDays = 14;
constexpr int Months = 12;

// The copies among names that the rotation deletes, oldest first; those in
// `keep` (the copy just made) never.
QStringList toDelete(const QStringList &names, const QDate &today, const QStringList &keep = {});

} // namespace Rotation
