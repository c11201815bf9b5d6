/*
 * Filters key presses for numeric fields. eventFilter sends each key press to accepts(), which
 * lets through navigation keys, Escape and the platform's editing shortcuts, and otherwise only a
 * single digit, or a comma where allowed. A true result from eventFilter discards the key before
 * the field sees it.
 */
#include "app/ui/KeyFilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>

bool isEditingKey(const QKeyEvent *event)
{
    // Standard keys rather than fixed combinations, so matches() follows each platform's own
    // bindings for select, copy and undo.
    static const QKeySequence::StandardKey editing[] = {
        QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
        QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
        QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar, QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord, QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
    };
    for (QKeySequence::StandardKey key : editing) {
        if (event->matches(key))
            return true;
    }
    return false;
}

DigitKeyFilter::DigitKeyFilter(bool allowComma, QObject *parent)
    : QObject(parent)
    , m_allowComma(allowComma)
{
}

bool DigitKeyFilter::accepts(const QKeyEvent *event, bool allowComma)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    if (isEditingKey(event))
        return true;
    // Checked only after the editing keys, so Ctrl+V still passes but a digit typed with Ctrl, Alt
    // or Meta is refused.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    // A key with no text (Shift alone, a function key) or with more than one character is refused.
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (allowComma && c == QLatin1Char(','));
}

bool DigitKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key press; every other kind of event goes on to the base filter.
    if (event->type() == QEvent::KeyPress)
        return !accepts(static_cast<QKeyEvent *>(event), m_allowComma);
    return QObject::eventFilter(watched, event);
}
