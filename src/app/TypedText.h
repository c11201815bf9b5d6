#pragma once

#include <QString>

// What a field's typing rule does to the cursor.
namespace TypedText {

// A rule (trimming, upper-casing) turned `before` into `after` while the
// cursor stood at `cursor` in `before`: the cursor's place in `after`, after
// the same character it followed. Blanks the rule cut in front of the cursor
// move it back by as many places; blanks cut after it do not move it; it
// never lies beyond the end of `after`.
int cursorAfterRule(const QString &before, int cursor, const QString &after);

} // namespace TypedText
