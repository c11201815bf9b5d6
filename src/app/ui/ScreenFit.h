#pragma once

#include <QRect>
#include <QSize>

// Where a window that would like a given size goes on a screen: the part of
// the screen it may use is the screen less its task bars.
namespace ScreenFit {

struct Placement {
    QRect geometry;
    bool maximised = false;
};

// Centred at the wanted size when that fits the available area; otherwise
// the whole available area, maximised, so that nothing of it (a preview's
// pages, a dialog's buttons) lies off the screen.
Placement place(const QSize &wanted, const QRect &available);

} // namespace ScreenFit
