/*
 * Wraps an editor in a widget with a 3-pixel margin and puts a themed frame behind it that covers
 * the whole widget. Filtering the editor's focus events shows the frame while the editor has the
 * focus and hides it afterwards.
 */
#include "app/ui/FieldFrame.h"

#include "app/ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>

FieldFrame::FieldFrame(QWidget *editor, const QString &frameName, const QColor &colour,
                       QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_frame(new QFrame(this))
{
    m_frame->setObjectName(frameName);
    Theme::styleFocusFrame(m_frame, colour);
    m_frame->hide();
    // The frame is lowered below the editor, so it shows only in the margin around it.
    m_frame->lower();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(editor);
    editor->installEventFilter(this);
}

void FieldFrame::resizeEvent(QResizeEvent *event)
{
    m_frame->setGeometry(rect());
    QWidget::resizeEvent(event);
}

bool FieldFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::FocusIn)
            m_frame->show();
        else if (event->type() == QEvent::FocusOut)
            m_frame->hide();
    }
    return QWidget::eventFilter(watched, event);
}
