#pragma once

#include <QStringList>

// Which copies to keep: every copy of the 14 most recent days that have a
// copy; of the older ones the newest of each calendar month, for the 12 most
// recent such months. Names that are not copies of ours are never chosen.
namespace Rotation {

constexpr int RecentDays = 14;
constexpr int Months = 12;

// The copies among names that the rotation deletes, oldest first.
QStringList toDelete(const QStringList &names);

} // namespace Rotation
