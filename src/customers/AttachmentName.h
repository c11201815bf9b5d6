#pragma once

#include <QString>

// The names of attached files that a card stores (File01..File03 of either
// archive). A stored name may come from an archive made elsewhere, so it is
// checked before it is joined to the attachment folder; a chosen file gets a
// name the card can hold, since a name it could not hold (Windows-1252,
// trimmed, cut to its field) would point at no file once stored.
namespace AttachmentName {

// The longest name a card's attachment field holds.
constexpr int Capacity = 250;

// The file's own name when the card can hold it; otherwise the same name
// with "_" for each character the card cannot keep: one outside
// Windows-1252, one below code 32, a blank at either end. A name longer
// than the field loses the end of its stem and keeps its extension.
QString storable(const QString &name);

// The name under which a second file of the same name is kept beside the
// first in `folder`: "name (2).pdf", "name (3).pdf" and so on, the first
// that no file in the folder has. The number goes before the extension (the
// part after the last dot); a name that would grow beyond the field loses
// the end of its stem.
QString freeName(const QString &folder, const QString &name);

// True for a plain file name: not empty, no folder separator (either slash),
// not "." or "..", and no ":" (a drive, a scheme or a stream).
bool isPlain(const QString &name);

// The path of the attached file `name` in `folder` when the name is plain
// and it names an existing file that, all links resolved, lies directly in
// that folder; an empty text otherwise.
QString pathIn(const QString &folder, const QString &name);

} // namespace AttachmentName
