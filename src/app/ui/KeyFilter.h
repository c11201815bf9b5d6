#pragma once

#include <QObject>

class QKeyEvent;

// Key filters of the numeric fields. Enter, Tab, Backspace, Delete, Left
// and Right always pass, and so does Escape, which the field leaves to its
// window; a character key passes only when it is a digit (or, where allowed,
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
