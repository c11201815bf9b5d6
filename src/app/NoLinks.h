#pragma once

#include <QString>

// The program never writes through a symbolic link: on a shared folder a
// link planted by one desk would make another desk write into a file of its
// choosing. Reading may follow links.
namespace NoLinks {

// Whether path names a symbolic link, dangling or not (the link itself is
// looked at, never its target).
bool isLink(const QString &path);

// The message of a write refused because `path` is a link.
QString refusalText(const QString &path);

} // namespace NoLinks
