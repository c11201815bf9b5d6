#pragma once

#include <QString>

// The folder that holds the program and all its data. In production it is
// the executable's folder; tests point it at a temporary folder.
namespace ProgramFolder {
QString path();
void set(const QString &folder);
QString filePath(const QString &fileName);
} // namespace ProgramFolder
