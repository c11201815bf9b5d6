/*
 * Works out what an edit of a one-line field put in by comparing the text before and after:
 * inserted finds the changed middle, admits checks it against the field's character class, and
 * withoutPastedBlanks strips blanks from a multi-character insertion.
 */
#include "app/FieldInput.h"

namespace FieldInput {

bool accepts(Accepts what, QChar c)
{
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    switch (what) {
    case Accepts::Anything:
        return true;
    case Accepts::Digits:
        return digit;
    case Accepts::Amount:
        return digit || c == QLatin1Char(',') || c == QLatin1Char('.');
    case Accepts::Nothing:
        return false;
    }
    // Reached only for a value outside the enum.
    return false;
}

QString oneLine(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    }
    return result;
}

QString inserted(const QString &before, const QString &after)
{
    const int shorter = int(qMin(before.size(), after.size()));
    int head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    int tail = 0;
    // The tail is bounded by what the head left, so the two never overlap: before "aa" and after
    // "aaa" give head 2, tail 0 and the inserted text "a".
    while (tail < shorter - head
           && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    return after.mid(head, after.size() - head - tail);
}

QString withoutPastedBlanks(const QString &before, const QString &after)
{
    const QString added = inserted(before, after);
    if (added.size() < 2)
        return after;
    int head = 0;
    while (head < before.size() && head < after.size() && before.at(head) == after.at(head))
        ++head;
    head = int(qMin<qsizetype>(head, after.size() - added.size()));
    QString squeezed = added;
    squeezed.remove(QLatin1Char(' '));
    squeezed.remove(QChar(0x00A0));
    return after.left(head) + squeezed + after.mid(head + added.size());
}

bool admits(Accepts what, const QString &before, const QString &after)
{
    if (what == Accepts::Anything)
        return true;
    // A pure deletion inserts nothing and is admitted.
    const QString added = inserted(before, after);
    for (QChar c : added) {
        if (!accepts(what, c))
            return false;
    }
    return true;
}

} // namespace FieldInput
