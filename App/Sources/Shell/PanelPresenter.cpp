/*
 * Shows, hides and toggles the panel. `toggleHere` lets `PanelToggle` decide and goes on to
 * `show`, `hide` or `takeKeyboard`. A show picks the screen, enters or leaves the full-screen
 * set-up, chooses between docked and floating and hands the frames to `animate`; a hide of a
 * visible panel ends there too. `animate` steps on the timer source and closes with `finish`,
 * which after a hide takes the window down and gives the focus back. `m_animation` holds at most
 * one run, and its `appearing` tells a later call which way the panel was going.
 */
#include "Shell/PanelPresenter.h"

#include "Model/StateKeys.h"
#include "Panel/PanelState.h"
#include "Panel/PanelToggle.h"
#include "Shell/DockPlacement.h"
#include "Shell/PanelSurface.h"
#include "TimerSource.h"

#include <QLoggingCategory>
#include <QSettings>

#include <algorithm>
#include <chrono>

namespace quorlen {

namespace {

using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcPanel, "quorlen.windows", QtWarningMsg)

const QString wasShownKey = StateKeys::wasShown.text();
// Shows and hides take 0.2 s, drawn in ten steps.
constexpr int steps = 10;
constexpr auto stepEvery = 20ms;

QRectF between(const QRectF& from, const QRectF& to, double t)
{
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return {mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
            mix(from.height(), to.height())};
}

// The right and bottom edges are left out, so a point on the border between two adjoining screens
// belongs to just one of them.
bool contains(const QRectF& rect, const QPointF& point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

}  // namespace

// The steps of one show or hide, each on the timer source.
class PanelPresenter::Animation {
public:
    // Kept here so that each step can schedule the next one with the same action.
    std::function<void()> tick;
    bool appearing = true;
    std::unique_ptr<TimerSource::Pending> next;
    int step = 0;
};

PanelPresenter::PanelPresenter(PanelSurface& surface, DockPlacement& placement, PanelState& state,
                               QSettings& settings, TimerSource& timers)
    : m_surface(surface),
      m_placement(placement),
      m_state(state),
      m_settings(settings),
      m_timers(timers)
{
}

PanelPresenter::~PanelPresenter() = default;

void PanelPresenter::takeKeyboard()
{
    m_surface.orderFront();
    if (m_surface.appActive()) return;
    // The app may become active a little after its window is raised, so this is judged half a
    // second later. A refusal is only logged.
    m_activationCheck = m_timers.after(500ms, [this] {
        m_activationCheck.reset();
        if (m_surface.appActive()) return;
        const QString line =
            QStringLiteral("[windows] activation refused: the panel is key without the app active");
        if (log)
            log(line);
        else
            qCWarning(lcPanel).noquote() << line;
    });
}

void PanelPresenter::joinFullScreen()
{
    if (!m_overFullScreen) {
        m_overFullScreen = true;
        m_surface.setOverFullScreen(true);
    }
    // Noted again at each join, even when the set-up is already on, so the watch compares with the
    // desktop of the latest show.
    m_joinedDesktop = m_surface.desktop();
    watchDesktop();
}

void PanelPresenter::leaveFullScreen()
{
    // The watch ends even when the set-up is already off, so this comes before the early return.
    m_desktopCheck.reset();
    m_joinedDesktop.reset();
    if (!m_overFullScreen) return;
    m_overFullScreen = false;
    m_surface.setOverFullScreen(false);
}

void PanelPresenter::watchDesktop()
{
    // The first change of the desktop shown leaves the full-screen set-up.
    if (!m_joinedDesktop) return;
    // Each check runs once and sets up the next while the desktop stays the same, so a change is
    // noticed within about a second.
    m_desktopCheck = m_timers.after(1s, [this] {
        if (m_surface.desktop() != m_joinedDesktop) {
            leaveFullScreen();
            return;
        }
        watchDesktop();
    });
}

void PanelPresenter::animate(const QRectF& to, const QRectF& from, bool appearing, bool fade)
{
    // The target comes before the start in the arguments. A run still going is dropped first, or
    // its next step would move the panel away from `from`.
    m_animation.reset();
    m_placement.move(from);
    m_surface.setAlpha(fade && appearing ? 0 : 1);
    if (!m_surface.animates()) {
        // A fade ignores `to`: `hide` passes a frame beyond the screen even then, and the panel
        // goes out where it stands.
        if (!fade) m_placement.move(to);
        finish(appearing);
        return;
    }
    m_animation = std::make_unique<Animation>();
    m_animation->appearing = appearing;
    m_animation->tick = [this, to, from, appearing, fade] {
        const int step = ++m_animation->step;
        const double t = double(step) / steps;
        // Quick at first, then slowing: step 5 of 10 has t = 0.5 and is already at 0.75, and step
        // 10 gives exactly 1, so the panel ends on its target.
        const double eased = 1 - (1 - t) * (1 - t);
        if (fade)
            m_surface.setAlpha(appearing ? eased : 1 - eased);
        else
            m_placement.move(between(from, to, eased));
        if (step < steps)
            m_animation->next = m_timers.after(stepEvery, m_animation->tick);
        else
            finish(appearing);  // drops the animation; nothing of it is touched after
    };
    m_animation->next = m_timers.after(stepEvery, m_animation->tick);
}

void PanelPresenter::finish(bool appearing)
{
    // Timer actions may drop their own handle, so the last step may end its animation.
    m_animation.reset();
    if (appearing) return;
    m_surface.orderOut();
    leaveFullScreen();
    // Put back only once the window is down; earlier, a faded panel would flash up again.
    m_surface.setAlpha(1);
    m_surface.giveBackFocus();
}

bool PanelPresenter::isHere() const
{
    // A panel visible on another screen is not here, so a show moves it to the screen chosen for
    // it.
    return m_surface.isVisible() && m_surface.screen() == m_surface.screenUnderPointer();
}

void PanelPresenter::show()
{
    willShow();
    bringHere();
    // Stored once the panel is on its way: the file is saved on the settings writer's thread,
    // and every read or write of the settings waits for a save under way, so one started
    // first would hold up the placing that follows.
    m_settings.setValue(wasShownKey, true);
}

void PanelPresenter::bringHere()
{
    // A panel on its way out is placed and shown again from the start.
    const bool hiding = m_animation && !m_animation->appearing;
    if (hiding) m_animation.reset();
    // A panel on its way out is still visible, so `isHere` alone would take it for shown and leave
    // it stopped halfway.
    if (isHere() && !hiding) {
        takeKeyboard();
        return;
    }
    std::optional<ScreenArea> screen;
    if (m_placement.reopensFloating() && m_placement.lastPlace()) {
        const QPointF middle = m_placement.lastPlace()->center();
        const auto screens = m_surface.screens();
        const auto found = std::ranges::find_if(
            screens, [&](const ScreenArea& each) { return contains(each.visible, middle); });
        if (found != screens.end()) screen = *found;
    }
    // Also reached when no present screen holds the middle of the restored place, as after a
    // display is unplugged.
    if (!screen) screen = m_surface.screenUnderPointer();
    if (!screen) return;

    m_broughtForward = false;
    // Reached while visible when the panel is on another screen or was on its way out; it is taken
    // down before it is set up anew.
    if (m_surface.isVisible()) m_surface.orderOut();
    if (m_surface.fullScreenAppInFront(*screen))
        joinFullScreen();
    else
        leaveFullScreen();
    // The restored place is for this one show, whether or not docking is on.
    const bool reopensFloating = m_placement.takeReopensFloating();
    // With docking on, a restored floating place wins this once, and the next placing docks again.
    const bool dock = m_placement.dockToEdges && !reopensFloating;
    m_placement.setFloating(!dock);
    const QRectF target = dock ? m_placement.docked(*screen) : m_placement.placed(*screen);
    // Noted before `takeKeyboard` raises the panel, so that `giveBackFocus` can return to what was
    // active until then.
    m_surface.rememberActive();
    const bool slide = dock && !m_placement.reduceMotion;
    // The panel goes to its starting point, beyond the edge or transparent on its target, before
    // it is raised, so it does not appear at its old place first.
    m_placement.move(slide ? m_placement.offscreen(target, *screen) : target);
    m_surface.setAlpha(slide ? 1 : 0);
    takeKeyboard();
    m_placement.updateLevel();
    if (slide)
        animate(target, m_placement.offscreen(target, *screen), true, false);
    else
        animate(target, target, true, true);
}

void PanelPresenter::hide()
{
    m_settings.setValue(wasShownKey, false);
    m_state.leaveView();
    willHide();
    m_broughtForward = false;
    const auto screen = m_surface.screen();
    if (m_surface.isVisible() && screen) {
        // Saved before the animation starts, since a slide would leave the frame beyond the
        // screen's edge.
        if (!m_placement.dockToEdges || m_placement.floating()) m_placement.saveFloatingFrame();
        const QRectF from = m_surface.frame();
        // Without docking the panel always fades; with docking it slides, unless motion is
        // reduced.
        const bool fade = m_placement.dockToEdges ? m_placement.reduceMotion : true;
        animate(m_placement.offscreen(from, *screen), from, false, fade);
        return;
    }
    // With nothing to animate, the panel goes through the same closing steps as in `finish`, at
    // once.
    m_animation.reset();
    m_surface.orderOut();
    leaveFullScreen();
    m_surface.giveBackFocus();
}

void PanelPresenter::toggleHere(bool fromMark)
{
    // Holds only while this toggle runs, so a show or hide called from elsewhere finds it false.
    m_fromMark = fromMark;
    // The windows on screen are asked for only while the panel is visible; a hidden one passes
    // none.
    const auto windows = m_surface.isVisible() ? m_surface.onScreen()
                                               : std::optional<std::vector<PanelToggle::Window>>{};
    switch (PanelToggle::decide(m_surface.number(), isHere(), windows, m_surface.isKey(),
                                m_broughtForward)) {
        case PanelToggle::Outcome::hide:
            hide();
            break;
        case PanelToggle::Outcome::bringForward:
            takeKeyboard();
            // Remembered for the next toggle's decision; a hide or a fresh placing clears it.
            m_broughtForward = true;
            break;
        case PanelToggle::Outcome::bringHere:
            show();
            break;
    }
    m_fromMark = false;
}

}  // namespace quorlen
