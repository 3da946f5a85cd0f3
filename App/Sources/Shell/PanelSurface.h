#pragma once

#include "Panel/PanelToggle.h"

#include <QRectF>

#include <optional>
#include <vector>

namespace quorlen {

// One screen: its whole frame and the part of it windows may use (less the desktop's panels).
struct ScreenArea {
    QRectF frame;
    QRectF visible;

    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// What the panel's placement and its showing and hiding need of the panel's window and of the
// window system, so the rules can run against a window in tests. Rectangles are in the window
// system's screen space, y growing downward.
class PanelSurface {
public:
    virtual ~PanelSurface() = default;

    virtual QRectF frame() const = 0;
    virtual void setFrame(const QRectF& frame) = 0;
    virtual bool isVisible() const = 0;
    // Whether the panel has the keyboard.
    virtual bool isKey() const = 0;
    // The screen the panel stands on, none when it is on no screen.
    virtual std::optional<ScreenArea> screen() const = 0;
    virtual std::vector<ScreenArea> screens() const = 0;
    virtual std::optional<ScreenArea> screenUnderPointer() const = 0;
    // Whether the primary mouse button is held now.
    virtual bool leftButtonDown() const = 0;
    // Above other windows or among them.
    virtual void setFloatsAbove(bool above) = 0;
    // Shows the panel in front of every window and gives it the keyboard.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    // The window's opacity, 0 to 1.
    virtual void setAlpha(double alpha) = 0;
    // Whether showing and hiding may move and fade the window over time: false where the
    // window manager keeps windows on screen or nothing composites opacity.
    virtual bool animates() const = 0;
    // The panel's number in the window system's stacking.
    virtual int number() const = 0;
    // The windows front to back down to and including the panel; none when unreadable.
    virtual std::optional<std::vector<PanelToggle::Window>> onScreen() const = 0;
    // Notes which window has the keyboard before the panel takes it, and gives it back.
    virtual void rememberActive() = 0;
    virtual void giveBackFocus() = 0;

    // Whether the application has the keyboard (the window system's answer; the panel being
    // key does not make it so).
    virtual bool appActive() const { return true; }
    // Whether another application's window fills `screen` in full-screen mode and has the
    // keyboard, so the panel shows over it.
    virtual bool fullScreenAppInFront(const ScreenArea& /*screen*/) const { return false; }
    // Sets the panel up to stay above a full-screen window, or back to its own level.
    virtual void setOverFullScreen(bool /*over*/) {}
    // The desktop shown now; none where the window system does not say.
    virtual std::optional<int> desktop() const { return std::nullopt; }
};

}  // namespace quorlen
