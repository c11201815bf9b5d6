#pragma once

#include "app/FieldInput.h"

#include <QString>
#include <QValidator>

class QLineEdit;
class QWidget;

// Watches everything that enters a one-line field, by any route: keys,
// paste (keys or the right-click menu), drag and drop, input methods, and
// the program's own setText.
//  - Characters below code 32 become blanks.
//  - A text the program puts in shows from its first character.
//  - A key-filtered field takes from the user only what its key filter
//    would let through: a paste or drop holding anything else is refused
//    whole and the field stays as it was.
//  - A field may cap what the user types without cutting a longer text
//    that the program put in.
class FieldGuard : public QValidator {
    Q_OBJECT
public:
    // Guards every one-line field of a window: its line edits and those of
    // its editable combo boxes (not the ones inside spin boxes, which have
    // their own rules).
    static void guardFields(QWidget *window);
    // The guard of one field, made on first use; nullptr when the field
    // already has a validator of its own.
    static FieldGuard *guard(QLineEdit *field);
    // What the user may put into a key-filtered field.
    static void acceptOnly(QLineEdit *field, FieldInput::Accepts what);
    // The longest text the user can make by typing or pasting; a longer text
    // put in by the program stays whole and can still be shortened.
    static void limitTyped(QLineEdit *field, int limit);
    // Blanks in what the user pastes or drops are dropped before the
    // field's characters and its limit are checked (codes and numbers
    // copied in groups); a blank typed alone stays.
    static void dropPastedBlanks(QLineEdit *field);

    State validate(QString &input, int &position) const override;

private:
    explicit FieldGuard(QLineEdit *field);

    QLineEdit *m_field;
    FieldInput::Accepts m_accepts = FieldInput::Accepts::Anything;
    int m_typedLimit = -1;
    bool m_dropPastedBlanks = false;
    // The text the field showed before the change being validated.
    QString m_shown;
    // A user's change that only had its control characters replaced comes
    // back at once as a new text: its cursor stays where the user left it.
    mutable bool m_keepCursor = false;
};
