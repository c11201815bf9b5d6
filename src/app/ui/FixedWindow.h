#pragma once

#include <QSize>

class QLabel;
class QString;
class QWidget;

// Where the program's windows stand: no title-bar buttons, centred on the
// screen or over the window that opened them each time they are shown, a
// fixed size where the window has one; and the product banner of the small
// fixed windows of the access and help units.
namespace FixedWindow {

enum class Centre {
    OnScreen,   // the middle of the window's screen
    OverOpener  // over the window of its parent (the screen when that is hidden)
};

// The one place that sets a window up: title bar with the caption only,
// centred as asked whenever it is shown, and, given a valid size, fixed at it.
void setUp(QWidget *window, Centre where, const QSize &fixedSize = QSize());

// Title bar with the caption only (no close, minimise or maximise buttons).
void removeTitleButtons(QWidget *window);

// Centres the window on its screen, or over another window when one is given
// and visible.
void centre(QWidget *window, QWidget *over = nullptr);

// The product banner (objectName "imgLogo") with a line of text under the
// product name; the window's look (Theme) colours it.
QLabel *banner(const QString &subtitle, int height = 74);

} // namespace FixedWindow
