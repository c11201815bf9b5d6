/*
 * Keeps the program folder in one function-local static and, at start-up, chooses and fills it.
 * prepare picks a given folder, the personal folder or the executable's folder, depending on
 * whether the installed password file exists. It creates the folder for an installed program, then
 * copies the installed files in through copyInstalled, which uses sameBytes to skip a guide that
 * is already current.
 */
#include "app/ProgramFolder.h"

#include "app/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString &folder()
{
    static QString value;
    return value;
}

// The files an installed program copies, under the names the password file
// and the user guide have in every program folder (ProgramFolder stays below
// both, so it names them itself).
const QString PasswordFileName = QStringLiteral("unins000.dll");
const QString GuideFileName = QStringLiteral("Guida.pdf");

bool sameBytes(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    // Sizes are compared before reading; a file that cannot be opened counts as different, so a
    // copy is tried.
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    return a.readAll() == b.readAll();
}

// Copies one installed file into the program folder; empty text on success.
QString copyInstalled(const QString &installedFiles, const QString &fileName, bool keepExisting)
{
    const QString source = QDir(installedFiles).filePath(fileName);
    const QString target = ProgramFolder::filePath(fileName);
    // A missing installed file is not an error.
    if (!QFileInfo::exists(source))
        return QString();
    if (QFileInfo::exists(target) && (keepExisting || sameBytes(source, target)))
        return QString();
    const AtomicFile::Result copied = AtomicFile::copy(source, target);
    if (copied)
        return QString();
    return QStringLiteral("Impossibile copiare %1 nella cartella del programma %2: %3")
        .arg(fileName, QDir::toNativeSeparators(ProgramFolder::path()), copied.reason);
}
} // namespace

namespace ProgramFolder {

QString path()
{
    // While nothing is set, or after an empty set(), the executable's folder is taken and stored.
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

QString installedFilesFolder(const QString &executableFolder)
{
    // For /usr/bin this gives /usr/share/quorvia.
    return QDir::cleanPath(QDir(executableFolder).absoluteFilePath(QStringLiteral("../share/quorvia")));
}

QString personalFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::HomeLocation)).filePath(QStringLiteral("Quorvia"));
}

QString prepare(const QString &given, const QString &executableFolder)
{
    const QString installedFiles = installedFilesFolder(executableFolder);
    const bool installed = QFileInfo::exists(QDir(installedFiles).filePath(PasswordFileName));
    // A relative given folder is made absolute against the current working folder, so later
    // changes of that folder do not move it.
    if (!given.isEmpty())
        set(QDir(given).absolutePath());
    else if (installed)
        set(personalFolder());
    else
        set(executableFolder);

    if (!QFileInfo(path()).isDir()) {
        // Without the installed files a missing folder is an error; with them it is created,
        // whether given or chosen here.
        if (!installed)
            return QStringLiteral("La cartella del programma %1 non esiste.").arg(QDir::toNativeSeparators(path()));
        if (!QDir().mkpath(path()))
            return QStringLiteral("Impossibile creare la cartella del programma %1.")
                .arg(QDir::toNativeSeparators(path()));
    }
    if (!installed)
        return QString();
    // The password copy comes first; if it fails, the guide is not tried.
    const QString password = copyInstalled(installedFiles, PasswordFileName, true);
    if (!password.isEmpty())
        return password;
    return copyInstalled(installedFiles, GuideFileName, false);
}

} // namespace ProgramFolder
