#pragma once

class QLabel;
class QString;
class QWidget;

// The look shared by the small fixed-size windows of the access and help
// units: no title-bar buttons, centred on the screen or over another window,
// a product banner at the top.
namespace FixedWindow {

// Title bar with the caption only (no close, minimise or maximise buttons).
void removeTitleButtons(QWidget *window);

// Centres the window on its screen, or over another window when one is given.
void centre(QWidget *window, QWidget *over = nullptr);

// The product banner (objectName "imgLogo") with a line of text under the
// product name.
QLabel *banner(const QString &subtitle, int height = 74);

} // namespace FixedWindow
