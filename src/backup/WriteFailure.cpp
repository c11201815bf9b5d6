/*
 * Builds the Italian sentence endings used to explain why files could not be written. reason()
 * climbs from the target folder to the nearest existing ancestor, stopping at the root, and asks
 * that folder's volume about itself. A read-only volume or folder comes first, then a lack of
 * space, then a generic write error.
 */
#include "backup/WriteFailure.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace WriteFailure {

QString readOnly()
{
    return QStringLiteral("la cartella di destinazione \u00E8 protetta da scrittura");
}

QString noSpace()
{
    return QStringLiteral("sul disco non c'\u00E8 abbastanza spazio libero");
}

QString writeError()
{
    return QStringLiteral("si \u00E8 verificato un errore durante la scrittura dei file");
}

QString reason(QString folder, qint64 needed)
{
    while (!QFileInfo(folder).exists() && QFileInfo(folder).absolutePath() != folder)
        folder = QFileInfo(folder).absolutePath();
    const QFileInfo info(folder);
    QStorageInfo storage(folder);
    storage.refresh();
    if ((storage.isValid() && storage.isReadOnly()) || (info.isDir() && !info.isWritable()))
        return readOnly();
    // A negative byte count means the volume could not tell its free space, so lack of space is
    // not blamed.
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < needed)
        return noSpace();
    return writeError();
}

} // namespace WriteFailure
