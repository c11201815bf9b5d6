#pragma once

#include <QString>

// What a one-line field lets in, whichever way the text arrives: typed,
// pasted, dropped or put there by the program.
namespace FieldInput {

// The characters a key-filtered field lets the user put in; the same as its
// key filter lets through.
enum class Accepts {
    Anything,
    Digits,         // 0 to 9
    Amount,         // 0 to 9, "," and "." (between thousands)
    Nothing,        // a value only from the field's own list
};

bool accepts(Accepts what, QChar c);

// A one-line field never holds a character below code 32: each becomes a
// blank (a tab or a line break pasted in keeps the words apart).
QString oneLine(const QString &text);

// The characters an edit put into the field: what stands in after between
// the part it shares with before at the start and at the end.
QString inserted(const QString &before, const QString &after);

// The edit from before to after with the blanks dropped from what it put
// in, when it put in more than one character (a paste or a drop: "IT60 X054"
// becomes "IT60X054"); a blank typed alone stays.
QString withoutPastedBlanks(const QString &before, const QString &after);

// True when the edit from before to after puts in only accepted characters;
// an edit that holds anything else is refused whole.
bool admits(Accepts what, const QString &before, const QString &after);

} // namespace FieldInput
