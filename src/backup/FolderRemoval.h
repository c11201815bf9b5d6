#pragma once

#include <QString>

// Removes a folder that the program made, with everything in it, without
// ever following a symbolic link: a link found inside is removed as a link,
// its target left alone; a folder that is itself a link is not removed at
// all. Works on descriptors (openat, O_NOFOLLOW), so a link put in a
// folder's place while it is being removed is not followed either.
namespace FolderRemoval {

// True when path is a real folder (not a link to one).
bool isRealFolder(const QString &path);
// Removes the real folder at path and its contents; false when path is not
// a real folder or something in it could not be removed.
bool remove(const QString &path);

} // namespace FolderRemoval
