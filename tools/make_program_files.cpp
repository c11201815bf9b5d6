// Writes the files that the installation puts beside the program: the user
// guide "Guida.pdf" and the password file holding the first password.
//
//   make_program_files <folder>

#include "app/Crypt.h"
#include "app/PasswordFile.h"
#include "app/ui/UserGuide.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    // Needs fonts only, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_program_files <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const QString guide = folder.filePath(UserGuide::FileName);
    if (!UserGuide::write(guide)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(guide));
        return 1;
    }
    // The first password, as the help text gives it: "benvenutonuovo".
    const QString passwordFile = folder.filePath(PasswordFile::FileName);
    try {
        QFile::remove(passwordFile);
        PasswordFile::writePassword(PasswordFile::normalized(QStringLiteral("benvenutonuovo")),
                                    passwordFile);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(passwordFile), failure.what());
        return 1;
    }
    return 0;
}
