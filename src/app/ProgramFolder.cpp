#include "app/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &folder()
{
    static QString value;
    return value;
}
} // namespace

namespace ProgramFolder {

QString path()
{
    if (folder().isEmpty())
        folder() = QCoreApplication::applicationDirPath();
    return folder();
}

void set(const QString &newFolder)
{
    folder() = newFolder;
}

QString filePath(const QString &fileName)
{
    return QDir(path()).filePath(fileName);
}

} // namespace ProgramFolder
