#include "app/ui/Application.h"

#include "app/ui/Interaction.h"

#include <exception>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quorvia"));
    setApplicationVersion(QStringLiteral("3.0"));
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
    return false;
}

void Application::reportUnexpected(const QString &what)
{
    MessageBox::error(QApplication::activeWindow(), what);
}
