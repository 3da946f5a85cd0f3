#pragma once

#include <QEvent>

#include <set>

namespace quorlen {

// Pairs every mouse release the panel's views get with a press they got before, so they never
// see a stray release (one whose press went to another window).
class MousePairing {
public:
    // False for a release of the left or right button whose press was not let through.
    bool paired(QEvent::Type type, Qt::MouseButton button);

private:
    std::set<Qt::MouseButton> m_pressed;
};

}  // namespace quorlen
