#pragma once

#include <QString>

// A new, renamed or removed name reaches the disk only when its folder is
// synced. Both return 0, or the errno of the step that failed.
namespace FolderSync {

int sync(const QString &folder);
// Syncs the folder that holds path.
int syncFolderOf(const QString &path);

} // namespace FolderSync
