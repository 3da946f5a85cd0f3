/*
 * Climbs the parent chain from a view, stopping before the window, to find a deliberately hidden
 * widget.
 */
#include "Today/PutAway.h"

#include <QWidget>

namespace quorlen {

QWidget* PutAway::above(const QWidget& view)
{
    // Both tests are needed: an explicit show sets the attribute too, and a widget not shown yet
    // is hidden without it.
    for (QWidget* up = view.parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (up->testAttribute(Qt::WA_WState_ExplicitShowHide) && up->isHidden()) return up;
    return nullptr;
}

}  // namespace quorlen
