/*
 * Stands in for the panel's real window with plain public fields: a test sets what the surface
 * reports, and reads back what the code under test asked of it. Calls such as orderFront change
 * the state and count themselves, so both the outcome and the number of requests can be checked. A
 * frame change is stored first and then told through `changed`, which lets a listener read the new
 * frame at once.
 */
#pragma once

#include "Shell/PanelSurface.h"

#include <functional>

namespace quorlen::support {

// A panel window on one or more screens that takes every frame it is given at once, and a
// mouse button the test holds and lets go.
class FakeSurface final : public PanelSurface {
public:
    QRectF frame() const override { return m_frame; }
    void setFrame(const QRectF& frame) override
    {
        m_frame = frame;
        changed();
    }
    bool isVisible() const override { return visible; }
    bool isKey() const override { return key; }
    std::optional<ScreenArea> screen() const override
    {
        // The first area in the list that overlaps the frame wins, however small the overlap. With
        // a second screen starting at x 1400, a frame at x 1300 and 380 wide still counts as on
        // the first. A frame at x 1500 over the default single area is on no screen.
        for (const auto& each : areas)
            if (each.frame.intersects(m_frame)) return each;
        return std::nullopt;
    }
    std::vector<ScreenArea> screens() const override { return areas; }
    std::optional<ScreenArea> screenUnderPointer() const override
    {
        // Setting `pointer` to areas.size() or more puts the pointer off every screen.
        if (pointer >= areas.size()) return std::nullopt;
        return areas[pointer];
    }
    bool leftButtonDown() const override { return button; }
    void setFloatsAbove(bool value) override { above = value; }
    void orderFront() override
    {
        visible = true;
        key = true;
        // Counts each request, also when the window is already in front.
        ++fronted;
    }
    void orderOut() override
    {
        visible = false;
        key = false;
    }
    void setAlpha(double value) override { alpha = value; }
    bool animates() const override { return moves; }
    int number() const override { return 7; }
    std::optional<std::vector<PanelToggle::Window>> onScreen() const override { return stack; }
    void rememberActive() override { ++remembered; }
    void giveBackFocus() override { ++givenBack; }
    bool appActive() const override { return active; }
    bool fullScreenAppInFront(const ScreenArea&) const override { return fullScreenInFront; }
    void setOverFullScreen(bool value) override { over = value; }
    std::optional<int> desktop() const override { return shownDesktop; }

    // The user drags or resizes the window to `frame` with the button held.
    void userFrame(const QRectF& frame)
    {
        // Set before the frame, so `changed` already finds the button down. It stays down until
        // the test clears `button`.
        button = true;
        setFrame(frame);
    }

    std::vector<ScreenArea> areas{{{0, 0, 1400, 900}, {0, 0, 1400, 900}}};
    size_t pointer = 0;  // the screen under the pointer
    // Does nothing rather than being empty, since calling an empty std::function throws.
    std::function<void()> changed = [] {};
    bool visible = false;
    bool key = false;
    bool button = false;
    bool above = false;
    bool moves = false;
    double alpha = 1;
    int fronted = 0;
    int remembered = 0;
    int givenBack = 0;
    std::optional<std::vector<PanelToggle::Window>> stack;
    bool active = true;
    bool fullScreenInFront = false;
    bool over = false;
    std::optional<int> shownDesktop = 0;

private:
    QRectF m_frame{0, 0, 380, 600};
};

}  // namespace quorlen::support
