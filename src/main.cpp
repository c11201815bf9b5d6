/*
 * Starts the program. It builds the application and reads the command line for help, version and
 * another program folder, then prepares that folder. Only when the folder is usable does it create
 * the window set, put the password window under the startup probe and enter the event loop.
 */
#include "app/ProgramFolder.h"
#include "app/ui/Application.h"
#include "app/ui/Interaction.h"
#include "app/ui/StartupProbe.h"
#include "start/ui/Password.h"
#include "start/ui/WindowSet.h"

#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    // Draw the windows without the graphics card.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    // The OpenGL attribute above must be set before this object exists, as Qt requires for
    // application attributes.
    Application app(argc, argv);

    // Where the archives live: see ProgramFolder::prepare.
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Quorvia 3.0: anagrafica clienti e registro incassi."));
    // Qt's own help and version options describe themselves in English.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Mostra queste opzioni."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Mostra la versione del programma."));
    options.addOption(helpOption);
    options.addOption(versionOption);
    const QCommandLineOption folderOption(
        QStringLiteral("cartella"),
        QStringLiteral("Usa come cartella del programma, con archivi e password, la cartella indicata "
                       "(ad esempio una cartella condivisa da più postazioni)."),
        QStringLiteral("cartella"));
    options.addOption(folderOption);
    // process() ends the program itself on an unknown option, and showHelp() and showVersion()
    // below end it too, so nothing after them runs for those options.
    options.process(app);
    if (options.isSet(helpOption))
        options.showHelp();
    if (options.isSet(versionOption))
        options.showVersion();
    const QString unusable = ProgramFolder::prepare(options.value(folderOption),
                                                       QCoreApplication::applicationDirPath());
    if (!unusable.isEmpty()) {
        MessageBox::error(nullptr, unusable);
        return 1;
    }

    WindowSet windows;
    StartupProbe::watch(windows.frmPassword);
    windows.start();
    return app.exec();
}
