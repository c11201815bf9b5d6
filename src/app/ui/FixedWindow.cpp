/*
 * Gives windows a title bar with the caption only and, optionally, a fixed size. It attaches a
 * Placement filter that recentres the window each time the program shows it, either over its
 * parent's top-level window or on its screen. It also builds the rich-text product banner.
 */
#include "app/ui/FixedWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace FixedWindow {

namespace {

// Centres its window each time the program shows it.
class Placement : public QObject {
public:
    Placement(QWidget *window, Centre where)
        : QObject(window)
        , m_where(where)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A show raised by the window system rather than by the program leaves the position alone.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            auto *window = static_cast<QWidget *>(watched);
            QWidget *opener = window->parentWidget() ? window->parentWidget()->window() : nullptr;
            centre(window, m_where == Centre::OverOpener ? opener : nullptr);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Centre m_where;
};

} // namespace

void setUp(QWidget *window, Centre where, const QSize &fixedSize)
{
    removeTitleButtons(window);
    if (fixedSize.isValid())
        window->setFixedSize(fixedSize);
    // The placement is parented to the window, so it is deleted with it.
    new Placement(window, where);
}

void removeTitleButtons(QWidget *window)
{
    const Qt::WindowFlags kind = window->windowFlags() & Qt::WindowType_Mask;
    // Keeping only the window-type bits drops the earlier hints. CustomizeWindowHint with only the
    // title hint then asks for no title-bar buttons.
    window->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void centre(QWidget *window, QWidget *over)
{
    QRect frame = window->frameGeometry();
    // When the opener is hidden, the window is centred on the screen instead.
    if (over && over->isVisible()) {
        frame.moveCenter(over->frameGeometry().center());
    } else {
        QScreen *where = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        // With no screen available at all, the window stays where it is.
        if (!where)
            return;
        frame.moveCenter(where->availableGeometry().center());
    }
    window->move(frame.topLeft());
}

QLabel *banner(const QString &subtitle, int height)
{
    auto *banner = new QLabel(QStringLiteral("<span style='font-size:24px; font-weight:bold;'>"
                                             "Quorvia 3.0</span><br>%1")
                                  .arg(subtitle.toHtmlEscaped()));
    banner->setObjectName(QStringLiteral("imgLogo"));
    banner->setTextFormat(Qt::RichText);
    banner->setAlignment(Qt::AlignCenter);
    banner->setFixedHeight(height);
    return banner;
}

} // namespace FixedWindow
