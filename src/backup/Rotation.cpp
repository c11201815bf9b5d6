#include "backup/Rotation.h"

#include "backup/CopyName.h"

#include <QDate>
#include <QSet>

#include <algorithm>

namespace Rotation {

QStringList toDelete(const QStringList &names, const QDate &today, const QStringList &keep)
{
    QStringList copies;
    for (const QString &name : names) {
        if (CopyName::isCopy(name))
            copies.append(name);
    }
    // Zero-padded dates and times: the names sort as their moments, and a
    // day's first copy ("AAAA-MM-GG") before its later ones.
    std::sort(copies.begin(), copies.end());

    QSet<QDate> recentDays;
    QSet<int> keptMonths;
    QSet<QString> kept;
    for (auto it = copies.crbegin(); it != copies.crend(); ++it) {
        const QDate day = qMin(CopyName::moment(*it).date(), today);
        if (day == today || recentDays.contains(day) || recentDays.size() < RecentDays) {
            recentDays.insert(day);
            kept.insert(*it);
            continue;
        }
        // Newest first: the first copy met in a month is its newest.
        const int month = day.year() * 12 + day.month();
        if (!keptMonths.contains(month) && keptMonths.size() < Months) {
            keptMonths.insert(month);
            kept.insert(*it);
        }
    }

    QStringList deleted;
    for (const QString &name : copies) {
        if (!kept.contains(name) && !keep.contains(name))
            deleted.append(name);
    }
    return deleted;
}

} // namespace Rotation
