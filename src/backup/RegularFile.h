#pragma once

#include <QString>

class QFile;

// Opens a file for reading only when it is a regular file (a link is
// followed to one): a device, a pipe or a folder in its place is refused
// without reading a byte, so that a copy never hangs on /dev/zero or on a
// pipe no one writes into.
namespace RegularFile {

enum class Opened { Yes, Absent, NotRegular, Failed };

Opened open(QFile &file, const QString &path);

} // namespace RegularFile
