/*
 * Application object that names the program and installs the Italian translations. Any exception
 * that escapes an event handler becomes an error message box over the active window, and event
 * delivery then goes on.
 */
#include "app/ui/Application.h"

#include "app/ui/Interaction.h"
#include "app/ui/Translations.h"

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
    } catch (...) {
        reportFailure(std::current_exception());
    }
    // This is reached only after a caught exception, so the event counts as not handled.
    return false;
}

void Application::reportFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &caught) {
        reportUnexpected(QString::fromUtf8(caught.what()));
    } catch (...) {
        reportUnexpected(QStringLiteral("Errore imprevisto."));
    }
}

void Application::reportUnexpected(const QString &what)
{
    MessageBox::error(QApplication::activeWindow(), what);
}
