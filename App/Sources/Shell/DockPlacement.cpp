/*
 * Decides where the panel's window sits, docked to the left or right screen edge or floating, and
 * keeps that choice in the settings and in PanelState. The surface's frame changes arrive in
 * frameChanged(); when the user caused one, a Watch polls until the mouse button is up and then
 * runs dropped() or didEndLiveResize(), which dock or float the panel and store the result. Moves
 * made here go through move(), which sets m_moving so they are not mistaken for the user's.
 * Setting the edge or the floating state moves nothing by itself, so callers follow it with move()
 * where the window must change.
 */
#include "Shell/DockPlacement.h"

#include "Model/StateKeys.h"
#include "Panel/DockedFrame.h"
#include "Panel/PanelState.h"
#include "Panel/RectText.h"
#include "TimerSource.h"

#include <QSettings>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

namespace quorlen {

namespace {

using namespace std::chrono_literals;

const QString edgeKey = StateKeys::edge.text();
const QString widthKey = StateKeys::width.text();
const QString wasFloatingKey = StateKeys::wasFloating.text();
const QString floatingFrameKey = StateKeys::floatingFrame.text();

// How often a held drag or resize looks whether the button was let go: the window manager
// moves and resizes the window itself and sends no button release.
constexpr auto pollEvery = 50ms;
// A drop this close to an edge docks there.
constexpr double dropReach = 20;
constexpr double inset = 8;
// Counted from the inset area, so a newly floated panel stands 8 + 44 = 52 from the side of the
// visible screen, well outside the 20 within which a drop docks.
constexpr double inFromEdge = 44;

// Whether the point lies in the rectangle, its right and bottom edges outside.
bool holds(const QRectF& rect, const QPointF& point)
{
    // With the far edges outside, a point on the border between two adjoining screens belongs to
    // one of them, not to both.
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

QRectF inset8(const QRectF& rect)
{
    return rect.adjusted(inset, inset, -inset, -inset);
}

}  // namespace

// Asks every 50 ms whether the button is still held, and runs `released` once it is not.
class DockPlacement::Watch {
public:
    Watch(TimerSource& timers, std::function<bool()> held, std::function<void()> released)
        : m_timers(timers), m_held(std::move(held)), m_released(std::move(released))
    {
        arm();
    }

private:
    void arm()
    {
        // Each shot asks for the next one, so the polling ends by itself once the button is up.
        m_pending = m_timers.after(pollEvery, [this] {
            if (m_held()) {
                arm();
            } else {
                // Cleared before the call, so dragging() and liveResizing() already answer false
                // while the release is being handled.
                m_running = false;
                m_released();
            }
        });
    }

public:
    // Whether the button is still held; a watch that ended stays until the next one replaces
    // it, so it is never destroyed from inside its own timer.
    bool running() const { return m_running; }

private:
    bool m_running = true;

    TimerSource& m_timers;
    std::function<bool()> m_held;
    std::function<void()> m_released;
    std::unique_ptr<TimerSource::Pending> m_pending;
};

// The current frame is the starting point, so the first frameChanged() has a size to compare with.
DockPlacement::DockPlacement(PanelSurface& surface, PanelState& state, QSettings& settings,
                             TimerSource& timers)
    : m_surface(surface),
      m_state(state),
      m_settings(settings),
      m_timers(timers),
      m_lastFrame(surface.frame())
{
}

// Defined here because Watch is complete only in this file, and deleting the watches needs the
// complete type.
DockPlacement::~DockPlacement() = default;

bool DockPlacement::dragging() const
{
    return m_dragWatch && m_dragWatch->running();
}

bool DockPlacement::liveResizing() const
{
    return m_resizeWatch && m_resizeWatch->running();
}

DockPlacement::Edge DockPlacement::edge() const
{
    // A missing or unknown value counts as right.
    return m_settings.value(edgeKey).toString() == QLatin1String("left") ? Edge::left : Edge::right;
}

void DockPlacement::setEdge(Edge edge)
{
    const bool left = edge == Edge::left;
    m_settings.setValue(edgeKey, left ? QStringLiteral("left") : QStringLiteral("right"));
    if (m_state.dockedLeft() != left) m_state.setDockedLeft(left);
}

// m_floating is set first because updateLevel() and updateCorners() read it.
void DockPlacement::setFloating(bool floating)
{
    m_floating = floating;
    // Stored only when it changes: each write saves the file on the settings writer's thread,
    // and the reads that follow (the edge, on every show) would wait for that save.
    if (!m_settings.contains(wasFloatingKey) ||
        m_settings.value(wasFloatingKey).toBool() != floating)
        m_settings.setValue(wasFloatingKey, floating);
    if (m_state.floating() != floating) m_state.setFloating(floating);
    updateLevel();
    updateCorners();
}

void DockPlacement::updateLevel()
{
    m_surface.setFloatsAbove(floats(keepInFront, !m_floating));
}

void DockPlacement::updateCorners()
{
    const auto screen = m_surface.screen();
    if (!screen) return;
    // When docked, the corners depend on how the frame meets the screen, which is why each frame
    // change works them out again.
    const auto corners = m_floating ? DockedFrame::Corners::rounded()
                                    : DockedFrame::squareCorners(m_surface.frame(), screen->visible,
                                                                 edge() == Edge::left);
    if (m_state.squareCorners() != corners) m_state.setSquareCorners(corners);
}

QRectF DockPlacement::docked(const ScreenArea& screen) const
{
    // Keeps the panel's present width, raised to minWidth if it is narrower.
    return DockedFrame::frame(screen.visible, edge() == Edge::left,
                              std::max(minWidth, m_surface.frame().width()));
}

// Gives back the last floating place if its centre is still on this screen, shrunk and shifted to
// fit; otherwise the default from floated(). On a screen from 0 to 1000, a place at 700 with width
// 400 has its centre at 900 and so is kept, but moves left to 600.
QRectF DockPlacement::placed(const ScreenArea& screen) const
{
    const QRectF vf = screen.visible;
    if (!m_lastPlace || !holds(vf, m_lastPlace->center())) return floated(screen);
    const QRectF& last = *m_lastPlace;
    const double w = std::min(last.width(), vf.width());
    const double h = std::min(last.height(), vf.height());
    const double x = std::min(vf.right() - w, std::max(vf.left(), last.left()));
    const double y = std::min(vf.bottom() - h, std::max(vf.top(), last.top()));
    return {x, y, w, h};
}

// The default floating frame: two thirds of the inset height, centred vertically. A visible height
// of 916 leaves 900 after the insets, so the panel is 600 high and starts 150 below the top of
// that area. On a very narrow screen the area's width wins over minWidth.
QRectF DockPlacement::floated(const ScreenArea& screen) const
{
    const QRectF area = inset8(screen.visible);
    const double w = std::min(area.width(), std::max(minWidth, m_surface.frame().width()));
    const double h = std::round(area.height() * 2 / 3);
    const double y = area.center().y() - h / 2;
    const double x =
        edge() == Edge::right ? area.right() - inFromEdge - w : area.left() + inFromEdge;
    return {x, y, w, h};
}

// Uses the full screen frame, not the visible part, so the panel also clears any strip the desktop
// reserves. On a screen starting at 0, a left-docked panel 400 wide goes to -400.
QRectF DockPlacement::offscreen(const QRectF& frame, const ScreenArea& screen) const
{
    const double x =
        edge() == Edge::right ? screen.frame.right() : screen.frame.left() - frame.width();
    return {x, frame.y(), frame.width(), frame.height()};
}

// Only remembers the place and raises the flag; the window is not moved. A panel that was last
// docked, or a stored frame that is missing, unreadable or empty, leaves both untouched.
void DockPlacement::restorePlace()
{
    if (!m_settings.value(wasFloatingKey, false).toBool()) return;
    const auto stored = m_settings.value(floatingFrameKey);
    if (!stored.isValid()) return;
    const auto rect = RectText::read(stored.toString());
    if (!rect || rect->isEmpty()) return;
    m_lastPlace = *rect;
    m_settings.setValue(floatingFrameKey, RectText::write(*rect));
    m_reopensFloating = true;
}

// Answers true at most once for each restored place, since reading the flag clears it.
bool DockPlacement::takeReopensFloating()
{
    return std::exchange(m_reopensFloating, false);
}

// Reads the frame from the surface, so it must run after the move whose result is to be kept.
void DockPlacement::saveFloatingFrame()
{
    m_lastPlace = m_surface.frame();
    m_settings.setValue(floatingFrameKey, RectText::write(*m_lastPlace));
}

void DockPlacement::dockingChanged()
{
    if (m_state.docks() != dockToEdges) m_state.setDocks(dockToEdges);
    // Once docking is off, a docked panel becomes a floating one right where it stands, and that
    // frame is saved as its floating place.
    if (!dockToEdges && !m_floating) {
        setFloating(true);
        saveFloatingFrame();
    }
    updateLevel();
}

void DockPlacement::floatOrDock(bool fullHeight)
{
    const auto screen = m_surface.screen();
    if (!screen) return;
    const QRectF area = inset8(screen->visible);
    const QRectF f = m_surface.frame();
    QRectF target;
    // A floating panel is stretched to full height when that was asked for or when docking is off.
    // For a docked panel `fullHeight` has no effect: it floats.
    if (m_floating && (fullHeight || !dockToEdges)) {
        target = {f.left(), area.top(), f.width(), area.height()};
    } else if (m_floating) {
        // Picks the side nearer to the panel's centre, right on a tie: with the area's centre at
        // 960 and the panel's at 500 it is left. This comes before docked(), which reads the edge.
        setEdge(area.center().x() > f.center().x() ? Edge::left : Edge::right);
        setFloating(false);
        target = docked(*screen);
    } else {
        target = floated(*screen);
        setFloating(true);
    }
    move(target);
    if (m_floating) saveFloatingFrame();
}

void DockPlacement::displaysChanged()
{
    // A floating panel keeps its place, and a hidden one is not moved.
    if (!m_surface.isVisible() || m_floating || m_moving) return;
    if (const auto screen = m_surface.screen()) move(docked(*screen));
}

void DockPlacement::move(const QRectF& frame)
{
    // Covers the frame changes reported while setFrame() runs. The frame is then read back, since
    // the surface may not have taken exactly the one asked for.
    m_moving = true;
    m_surface.setFrame(frame);
    m_moving = false;
    m_lastFrame = m_surface.frame();
    updateCorners();
}

void DockPlacement::frameChanged()
{
    // Updated before the early returns, so that the next comparison starts from the latest frame
    // even when this change is ignored.
    const QRectF before = std::exchange(m_lastFrame, m_surface.frame());
    updateCorners();
    // Only the user's own drags and resizes count, and those hold the button down.
    if (m_moving || !m_surface.leftButtonDown()) return;
    // The first change under a held button settles whether it is a drag or a resize; later ones
    // are ignored until the release.
    if (dragging() || liveResizing()) return;
    // Size decides, not position, because pulling the left or top edge changes both.
    if (before.size() != m_lastFrame.size())
        watchResize();
    else
        watchDrag();
}

void DockPlacement::watchDrag()
{
    m_dragWatch = std::make_unique<Watch>(
        m_timers, [this] { return m_surface.leftButtonDown(); }, [this] { dropped(); });
}

void DockPlacement::watchResize()
{
    m_resizeWatch = std::make_unique<Watch>(
        m_timers, [this] { return m_surface.leftButtonDown(); }, [this] { didEndLiveResize(); });
}

void DockPlacement::dropped()
{
    const auto screen = m_surface.screen();
    if (!screen) return;
    if (dockToEdges) {
        const QRectF vf = screen->visible;
        const QRectF f = m_surface.frame();
        std::optional<Edge> side;
        // A panel pushed past the edge docks too: with its left side at -30 on a screen starting
        // at 0, the distance is -30, which is within 20. Left is tested first, so it wins if both
        // sides are close.
        if (f.left() - vf.left() <= dropReach)
            side = Edge::left;
        else if (vf.right() - f.right() <= dropReach)
            side = Edge::right;
        if (side) {
            setFloating(false);
            setEdge(*side);
            move(docked(*screen));
            return;
        }
    }
    setFloating(true);
    keepBottomInReach(*screen);
    saveFloatingFrame();
}

void DockPlacement::keepBottomInReach(const ScreenArea& screen)
{
    const QRectF f = m_surface.frame();
    // One above the bottom edge, because holds() counts that edge as outside. If this point is
    // visible on any screen, the frame is left alone; otherwise it is shortened to suit the given
    // screen.
    const QPointF p(f.center().x(), f.bottom() - 1);
    for (const auto& each : m_surface.screens())
        if (holds(each.visible, p)) return;
    const QRectF target = DockedFrame::shortened(f, screen.visible);
    if (target == f) return;
    move(target);
}

void DockPlacement::didEndLiveResize()
{
    const auto screen = m_surface.screen();
    if (m_moving || !screen) return;
    double width = m_surface.frame().width();
    // A docked panel that still sits at its edge snaps back to the full docked frame with its new
    // width. Any other resize leaves it floating.
    if (!m_floating &&
        DockedFrame::staysDocked(m_surface.frame(), screen->visible, edge() == Edge::left)) {
        const QRectF target = docked(*screen);
        move(target);
        // The docked width is the one stored, so a panel pulled narrower than minWidth is
        // remembered at minWidth.
        width = target.width();
    } else {
        setFloating(true);
        keepBottomInReach(*screen);
        saveFloatingFrame();
    }
    m_settings.setValue(widthKey, width);
}

}  // namespace quorlen
