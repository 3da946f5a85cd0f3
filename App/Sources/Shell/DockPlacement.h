#pragma once

#include "Model/KeepInFront.h"
#include "Shell/PanelSurface.h"

#include <QRectF>

#include <memory>
#include <optional>

class QSettings;

namespace quorlen {

class PanelState;
class TimerSource;

// Keeps the panel docked at the left or right edge of a screen at the full height of its
// visible frame, or floating where the user put it. Only the user's drags and resizes move it
// between the two: the moves and resizes it makes itself are ignored. A drop within 20 points
// of an edge docks; a resize that leaves the docked edge, top or bottom floats.
class DockPlacement {
public:
    enum class Edge { left, right };

    // The docked width never goes below this unless the screen is narrower.
    static constexpr double minWidth = 380;

    DockPlacement(PanelSurface& surface, PanelState& state, QSettings& settings,
                  TimerSource& timers);
    ~DockPlacement();
    DockPlacement(const DockPlacement&) = delete;
    DockPlacement& operator=(const DockPlacement&) = delete;

    // The preferences this follows; the owner sets them and calls `dockingChanged` and
    // `updateLevel` when they change.
    bool dockToEdges = true;
    KeepInFront keepInFront = KeepInFront::whenDocked;
    bool reduceMotion = false;

    // Read from "panel.edge" each time: left only for exactly "left".
    Edge edge() const;
    void setEdge(Edge edge);

    bool floating() const { return m_floating; }
    // Every assignment stores "panel.wasFloating" (when the stored value differs) and updates
    // the state, level and corners.
    void setFloating(bool floating);

    void updateLevel();
    void updateCorners();

    // The frame docked at the edge on a screen, keeping the panel's width but at least 380.
    QRectF docked(const ScreenArea& screen) const;
    // Where a floating panel shows on a screen: its last place fitted in, else `floated`.
    QRectF placed(const ScreenArea& screen) const;
    // The default floating frame: two thirds of the height, 44 points in from the edge.
    QRectF floated(const ScreenArea& screen) const;
    // The frame just beyond the docking edge of the screen.
    QRectF offscreen(const QRectF& frame, const ScreenArea& screen) const;

    // Takes back the floating place of the last run, for the next show only.
    void restorePlace();
    void dockingChanged();
    void floatOrDock(bool fullHeight);
    // A visible docked panel follows its screen's new visible frame.
    void displaysChanged();
    // The window's frame changed, by the user or by this.
    void frameChanged();
    void didEndLiveResize();
    void dropped();
    void keepBottomInReach(const ScreenArea& screen);
    void saveFloatingFrame();

    // Sets the frame as this placement's own move, which the frame callbacks ignore.
    void move(const QRectF& frame);

    std::optional<QRectF> lastPlace() const { return m_lastPlace; }
    bool reopensFloating() const { return m_reopensFloating; }
    // Read and cleared by the next show that places the panel.
    bool takeReopensFloating();
    bool dragging() const;
    bool liveResizing() const;

private:
    class Watch;
    void watchDrag();
    void watchResize();

    PanelSurface& m_surface;
    PanelState& m_state;
    QSettings& m_settings;
    TimerSource& m_timers;
    bool m_moving = false;
    bool m_floating = false;
    std::optional<QRectF> m_lastPlace;
    bool m_reopensFloating = false;
    QRectF m_lastFrame;
    std::unique_ptr<Watch> m_dragWatch;
    std::unique_ptr<Watch> m_resizeWatch;
};

}  // namespace quorlen
