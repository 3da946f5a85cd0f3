#pragma once

#include <QRectF>

#include <functional>
#include <memory>

class QSettings;

namespace quorlen {

class DockPlacement;
class PanelState;
class PanelSurface;
class TimerSource;

// Shows the panel on the screen the user works on, hides it and hands the keyboard back to the
// window that had it, and decides what one press of the panel shortcut does: bring the panel
// here, bring it in front of the windows covering it, or hide it.
class PanelPresenter {
public:
    PanelPresenter(PanelSurface& surface, DockPlacement& placement, PanelState& state,
                   QSettings& settings, TimerSource& timers);
    ~PanelPresenter();
    PanelPresenter(const PanelPresenter&) = delete;
    PanelPresenter& operator=(const PanelPresenter&) = delete;

    // Run at the start of every show and hide (the clipboard's poll follows the panel).
    std::function<void()> willShow = [] {};
    std::function<void()> willHide = [] {};

    // Visible on the screen under the pointer (the panel is on every desktop).
    bool isHere() const;
    void show();
    void hide();
    void toggleHere(bool fromMark);
    // Another application became active: the next press on a covered panel brings it forward
    // again instead of hiding it.
    void otherAppActivated() { m_broughtForward = false; }
    bool broughtForward() const { return m_broughtForward; }
    bool fromMark() const { return m_fromMark; }
    // A show or hide is still moving or fading the panel.
    bool animating() const { return m_animation != nullptr; }

private:
    class Animation;
    // Moves the panel from `from` to `to`, or fades it in or out at `from`, over 0.2 s; a
    // disappearing panel is ordered out at the end. Instant where the window cannot animate.
    void animate(const QRectF& to, const QRectF& from, bool appearing, bool fade);
    void finish(bool appearing);

    PanelSurface& m_surface;
    DockPlacement& m_placement;
    PanelState& m_state;
    QSettings& m_settings;
    TimerSource& m_timers;
    std::unique_ptr<Animation> m_animation;
    bool m_broughtForward = false;
    bool m_fromMark = false;
};

}  // namespace quorlen
