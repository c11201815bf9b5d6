#pragma once

#include <QString>

// The names of attached files that a card stores (File01..File03 of either
// archive). A stored name may come from an archive made elsewhere, so it is
// checked before it is joined to the attachment folder.
namespace AttachmentName {

// True for a plain file name: not empty, no folder separator (either slash),
// not "." or "..", and no ":" (a drive, a scheme or a stream).
bool isPlain(const QString &name);

// The path of the attached file `name` in `folder` when the name is plain
// and it names an existing file that, all links resolved, lies directly in
// that folder; an empty text otherwise.
QString pathIn(const QString &folder, const QString &name);

} // namespace AttachmentName
