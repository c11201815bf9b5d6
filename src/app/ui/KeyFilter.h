#pragma once

#include <QObject>

class QKeyEvent;

// Keys that select, copy, cut, paste or undo in a one-line field without
// typing a character of their own (Ctrl+A, Shift+End, Ctrl+V...). Every field lets them through: what a paste brings in is held
// to the field's characters by FieldGuard.
bool isEditingKey(const QKeyEvent *event);

// Key filters of the numeric fields. Enter, Tab, Backspace, Delete, Left
// and Right always pass, and so do Escape, which the field leaves to its
// window, and the editing keys above; a character key passes only when it is a digit (or, where allowed,
// a comma); every other key press is discarded. What is pasted or dropped
// into such a field is held to the same characters by FieldGuard.
class DigitKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit DigitKeyFilter(bool allowComma, QObject *parent = nullptr);
    static bool accepts(const QKeyEvent *event, bool allowComma);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_allowComma;
};
