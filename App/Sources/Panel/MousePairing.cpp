/*
 * Remembers which of the left and right buttons are down, so a release passes once per press;
 * other buttons and event types always pass.
 */
#include "Panel/MousePairing.h"

namespace quorlen {

bool MousePairing::paired(QEvent::Type type, Qt::MouseButton button)
{
    if (button != Qt::LeftButton && button != Qt::RightButton) return true;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        m_pressed.insert(button);
        return true;
    }
    if (type == QEvent::MouseButtonRelease) return m_pressed.erase(button) > 0;
    return true;
}

}  // namespace quorlen
