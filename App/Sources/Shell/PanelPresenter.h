#pragma once

#include <functional>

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
                   QSettings& settings);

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

private:
    PanelSurface& m_surface;
    DockPlacement& m_placement;
    PanelState& m_state;
    QSettings& m_settings;
    bool m_broughtForward = false;
    bool m_fromMark = false;
};

}  // namespace quorlen
