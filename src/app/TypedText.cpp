#include "app/TypedText.h"

namespace TypedText {

int cursorAfterRule(const QString &before, int cursor, const QString &after)
{
    // The leading blanks of `before` that `after` no longer begins with.
    int leading = 0;
    while (leading < before.size() && before.at(leading).unicode() <= 32)
        ++leading;
    if (after.startsWith(before.left(leading)))
        leading = 0;
    const int moved = cursor - qMin(leading, cursor);
    return qBound(0, moved, int(after.size()));
}

} // namespace TypedText
