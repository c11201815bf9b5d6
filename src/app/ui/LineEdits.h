#pragma once

class QLineEdit;
class QString;

// Replaces the text of an edit after a typing rule changed it, the cursor
// staying after the character it followed (TypedText::cursorAfterRule).
// Nothing happens when the text is already the same.
void replaceText(QLineEdit *edit, const QString &text);
