#pragma once

#include <QKeySequence>
#include <QString>

class QAbstractButton;
class QWidget;

// The keys of the picture commands, one table for every window: Ctrl+N new,
// Ctrl+S save, Ctrl+F find, Ctrl+P print, Page Up and Page Down the card
// before and after, Ctrl+Home and Ctrl+End the first and the last card, F1
// the help. A key does what a click on its command does, and the command's
// hint names the key.
namespace CommandKeys {

// The key of a command by its control name ("cmdSalva"); empty when it has
// none.
QKeySequence keyOf(const QString &commandName);

// The hint followed by the key as the keyboard shows it, "(Ctrl+S)"; the
// hint alone for a command without a key.
QString hintWithKey(const QString &hint, const QString &commandName);

// The command's key, pressed anywhere in `window` (an edit field included,
// which would otherwise keep Ctrl+Home and Ctrl+End for itself), clicks
// `button` while the button is enabled. Nothing for a command without a key.
void bind(QWidget *window, QAbstractButton *button);

} // namespace CommandKeys
