/*
 * Swaps a line edit's text for the result of a typing rule and puts the cursor where
 * TypedText::cursorAfterRule places it.
 */
#include "app/ui/LineEdits.h"

#include "app/TypedText.h"

#include <QLineEdit>

void replaceText(QLineEdit *edit, const QString &text)
{
    const QString before = edit->text();
    if (before == text)
        return;
    // Worked out before setText(), which moves the cursor to the end and would lose the old
    // position.
    const int cursor = TypedText::cursorAfterRule(before, edit->cursorPosition(), text);
    edit->setText(text);
    edit->setCursorPosition(cursor);
}
