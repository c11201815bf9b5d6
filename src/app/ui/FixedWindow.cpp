#include "app/ui/FixedWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace FixedWindow {

void removeTitleButtons(QWidget *window)
{
    const Qt::WindowFlags kind = window->windowFlags() & Qt::WindowType_Mask;
    window->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void centre(QWidget *window, QWidget *over)
{
    QRect frame = window->frameGeometry();
    if (over && over->isVisible()) {
        frame.moveCenter(over->frameGeometry().center());
    } else {
        QScreen *where = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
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
    banner->setStyleSheet(QStringLiteral(
        "QLabel#imgLogo { color: white; font-family: 'Liberation Sans'; font-size: 13px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, stop:1 #2e86c1); }"));
    return banner;
}

} // namespace FixedWindow
