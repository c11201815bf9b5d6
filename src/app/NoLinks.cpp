/*
 * Checks a path with lstat for a symbolic link, and builds the message shown when a write through
 * one is refused.
 */
#include "app/NoLinks.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace NoLinks {

bool isLink(const QString &path)
{
    struct stat st;
    // A failed lstat, such as for a missing path, counts as no link.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QString refusalText(const QString &path)
{
    return QStringLiteral(
               "Attenzione: il file \"%1\" \u00E8 un collegamento a un altro percorso e il programma non "
               "scrive attraverso i collegamenti.\n\r\n\r"
               "Eliminare il collegamento dalla cartella del programma e riprovare.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace NoLinks
