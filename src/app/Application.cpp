/*
 * Names the application, installs the Italian translations, and shows any exception that escapes
 * event delivery in an error box.
 */
#include "app/Application.h"

#include "app/Interaction.h"
#include "app/Translations.h"

#include <exception>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quorvia"));
    setApplicationVersion(QStringLiteral("3.0"));
    Translations::installItalian();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &failure) {
        reportUnexpected(QString::fromUtf8(failure.what()));
    } catch (...) {
        reportUnexpected(QStringLiteral("Errore imprevisto."));
    }
    // Reached only after a caught exception: the event is then reported as unhandled.
    return false;
}

void Application::reportUnexpected(const QString &what)
{
    MessageBox::error(QApplication::activeWindow(), what);
}
