/*
 * Places a window centred at its wanted size, or maximised over the available area.
 */
#include "app/ui/ScreenFit.h"

namespace ScreenFit {

Placement place(const QSize &wanted, const QRect &available)
{
    Placement placement;
    // Either side too large is enough: 800x1200 in 1920x1040 maximises.
    if (wanted.width() > available.width() || wanted.height() > available.height()) {
        placement.geometry = available;
        placement.maximised = true;
        return placement;
    }
    placement.geometry = QRect(QPoint(0, 0), wanted);
    placement.geometry.moveCenter(available.center());
    return placement;
}

} // namespace ScreenFit
