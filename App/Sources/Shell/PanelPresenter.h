#pragma once

#include "TimerSource.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace quorlen {

class DockPlacement;
class PanelState;
class PanelSurface;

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
    // The panel is set up to show over a full-screen window: from a show on a screen where one
    // has the keyboard until the next hide, a show elsewhere, or a change of desktop.
    bool overFullScreen() const { return m_overFullScreen; }
    // Where a refused activation is told; the log unless given.
    std::function<void(const QString&)> log;

private:
    class Animation;
    // Moves the panel from `from` to `to`, or fades it in or out at `from`, over 0.2 s; a
    // disappearing panel is ordered out at the end. Instant where the window cannot animate.
    void animate(const QRectF& to, const QRectF& from, bool appearing, bool fade);
    void finish(bool appearing);
    // Places the panel on the screen the user works on and brings it forward.
    void bringHere();
    // Brings the panel forward with the keyboard; when the app is still not active half a
    // second later, says so.
    void takeKeyboard();
    void joinFullScreen();
    void leaveFullScreen();
    void watchDesktop();

    PanelSurface& m_surface;
    DockPlacement& m_placement;
    PanelState& m_state;
    QSettings& m_settings;
    TimerSource& m_timers;
    std::unique_ptr<Animation> m_animation;
    bool m_broughtForward = false;
    bool m_fromMark = false;
    bool m_overFullScreen = false;
    std::optional<int> m_joinedDesktop;
    std::unique_ptr<TimerSource::Pending> m_activationCheck;
    std::unique_ptr<TimerSource::Pending> m_desktopCheck;
};

}  // namespace quorlen
