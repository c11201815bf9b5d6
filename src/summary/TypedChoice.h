#pragma once

#include <QString>
#include <QStringList>

// Picking an item of a fixed list from the keyboard, as the period window's
// day and month lists do: by its number or by its first letters.
namespace TypedChoice {

// The index of the item that the typed characters name: the item whose
// 1-based position they give as a number ("3" or "03" the third, "12" the
// twelfth), otherwise the first item that begins with them, letter case
// aside ("ma" Marzo, "mag" Maggio); -1 when they name none.
int pick(const QStringList &items, const QString &typed);

} // namespace TypedChoice
