#pragma once

#include <QString>

// The name under which a chosen file is kept in the attachment folder. The
// card stores the name in Windows-1252, trimmed and cut to its field, so a
// name it could not hold would point at no file once stored.
namespace AttachmentName {

// The longest name a card's attachment field holds.
constexpr int Capacity = 250;

// The file's own name when the card can hold it; otherwise the same name
// with "_" for each character the card cannot keep: one outside
// Windows-1252, one below code 32, a blank at either end. A name longer
// than the field loses the end of its stem and keeps its extension.
QString storable(const QString &name);

} // namespace AttachmentName
