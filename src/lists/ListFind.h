#pragma once

#include "lists/ListLines.h"

#include <QString>
#include <vector>

// "Trova" in the list windows: finds the next line holding a key.
namespace ListFind {

// True when the key, already lower-cased, occurs in the line lower-cased on
// "A" to "Z"; an empty key never occurs.
bool contains(const QString &line, const QString &loweredKey);

// The line to select, or -1 when no line holds the key. selected is the
// selected line (0 when none was). A new key tests every line from the
// first; the key of the previous find starts after the selected line and
// wraps round, testing the selected line last.
int next(const std::vector<ListEntry> &entries, int selected, const QString &loweredKey,
         bool sameKey);

} // namespace ListFind
