#pragma once

#include <QString>

// The folder that holds the program's data. Tests point it at a temporary
// folder; at start-up main() chooses it once through prepare().
namespace ProgramFolder {
QString path();
void set(const QString &folder);
QString filePath(const QString &fileName);

// The files a program installed by the Debian package copies into its
// program folder: the first password file and the user guide. They sit in
// share/quorvia beside the executable's bin folder; their presence is what
// tells an installed program from the portable folder.
QString installedFilesFolder(const QString &executableFolder);

// The folder under the user's home that an installed program uses when none
// is given at start-up.
QString personalFolder();

// Chooses the program folder and makes it ready:
// - a folder given at start-up (an office points every desk at one shared
//   folder), whether installed or portable;
// - otherwise, for an installed program, personalFolder();
// - otherwise, the portable folder: the executable's own folder.
// An installed program creates the folder when missing and copies into it
// the first password file (only where none is, it may hold a changed
// password) and the user guide (when missing or different, so an update
// brings the new guide). Returns an empty text on success, else why the
// folder cannot be used. executableFolder is the running program's own
// (tests give another).
QString prepare(const QString &given, const QString &executableFolder);
} // namespace ProgramFolder
