#include "app/ui/StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Reports after the first paint has been delivered: the report is queued
// behind it, so it runs when the whole frame is drawn.
class FirstFrame : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            const QString title = static_cast<QWidget *>(watched)->windowTitle().trimmed();
            QTimer::singleShot(0, [title] {
                std::printf("%s\n", title.toUtf8().constData());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

namespace StartupProbe {

void watch(QWidget *firstWindow)
{
    if (qEnvironmentVariableIsEmpty("QUORVIA_STARTUP_PROBE"))
        return;
    firstWindow->installEventFilter(new FirstFrame(firstWindow));
}

} // namespace StartupProbe
