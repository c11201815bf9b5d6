#include "app/ui/StatusLine.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

StatusLine::StatusLine(QLabel *line, QObject *parent)
    : QObject(parent)
    , m_line(line)
{
}

void StatusLine::addHint(QWidget *control, const QString &hint)
{
    m_hints.insert(control, hint);
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

void StatusLine::addBackground(QWidget *background)
{
    addHint(background, QString());
}

bool StatusLine::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && m_line) {
        const auto hint = m_hints.constFind(watched);
        if (hint != m_hints.constEnd() && !hint->isEmpty())
            m_line->setText(*hint);
        return false;
    }
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) && m_line) {
        const auto hint = m_hints.constFind(watched);
        if (hint != m_hints.constEnd()) {
            // A move over a child that is neither command nor background
            // reaches its parent only when the child ignores it; the
            // parent's own moves are what empty the line.
            if (hint->isEmpty() && event->type() == QEvent::Enter)
                return false;
            m_line->setText(*hint);
            // A control such as a check box lets plain moves go on to the
            // background behind it, which would empty the line again.
            if (!hint->isEmpty() && event->type() == QEvent::MouseMove
                && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton) {
                event->accept();
                return true;
            }
        }
    }
    return false;
}
