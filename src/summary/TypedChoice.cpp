/*
 * Maps typed keys to an item index. A one- or two-digit number in range picks by position;
 * otherwise the first case-insensitive prefix match is picked; otherwise the result is -1.
 */
#include "summary/TypedChoice.h"

namespace TypedChoice {

int pick(const QStringList &items, const QString &typed)
{
    if (typed.isEmpty())
        return -1;
    bool isNumber = false;
    const int number = typed.toInt(&isNumber);
    if (isNumber && typed.size() <= 2 && number >= 1 && number <= items.size())
        return number - 1;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).startsWith(typed, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace TypedChoice
