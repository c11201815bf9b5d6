#include "customers/AttachmentName.h"

#include <QDir>
#include <QFileInfo>

namespace AttachmentName {

bool isPlain(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'\0')
            return false;
    }
    return true;
}

QString pathIn(const QString &folder, const QString &name)
{
    if (!isPlain(name))
        return QString();
    const QString realFolder = QDir(folder).canonicalPath();
    const QString path = QDir(folder).filePath(name);
    const QFileInfo real(QFileInfo(path).canonicalFilePath());
    if (realFolder.isEmpty() || real.filePath().isEmpty() || !real.isFile()
        || real.absolutePath() != realFolder)
        return QString();
    return path;
}

} // namespace AttachmentName
