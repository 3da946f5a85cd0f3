#include "Shell/PanelPresenter.h"

#include "Panel/PanelState.h"
#include "Panel/PanelToggle.h"
#include "Shell/DockPlacement.h"
#include "Shell/PanelSurface.h"

#include <QSettings>

#include <algorithm>

namespace quorlen {

namespace {

const QString wasShownKey = QStringLiteral("panel.wasShown");

bool contains(const QRectF& rect, const QPointF& point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

}  // namespace

PanelPresenter::PanelPresenter(PanelSurface& surface, DockPlacement& placement, PanelState& state,
                               QSettings& settings)
    : m_surface(surface), m_placement(placement), m_state(state), m_settings(settings)
{
}

bool PanelPresenter::isHere() const
{
    return m_surface.isVisible() && m_surface.screen() == m_surface.screenUnderPointer();
}

void PanelPresenter::show()
{
    willShow();
    m_settings.setValue(wasShownKey, true);
    if (isHere()) {
        m_surface.orderFront();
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
    if (!screen) screen = m_surface.screenUnderPointer();
    if (!screen) return;

    m_broughtForward = false;
    if (m_surface.isVisible()) m_surface.orderOut();
    const bool dock = m_placement.dockToEdges && !m_placement.takeReopensFloating();
    m_placement.setFloating(!dock);
    const QRectF target = dock ? m_placement.docked(*screen) : m_placement.placed(*screen);
    m_surface.rememberActive();
    m_placement.move(target);
    m_surface.orderFront();
    m_placement.updateLevel();
}

void PanelPresenter::hide()
{
    m_settings.setValue(wasShownKey, false);
    m_state.leaveView();
    willHide();
    m_broughtForward = false;
    if (m_surface.isVisible() && m_surface.screen() &&
        (!m_placement.dockToEdges || m_placement.floating()))
        m_placement.saveFloatingFrame();
    m_surface.orderOut();
    m_surface.giveBackFocus();
}

void PanelPresenter::toggleHere(bool fromMark)
{
    m_fromMark = fromMark;
    const auto windows = m_surface.isVisible() ? m_surface.onScreen()
                                               : std::optional<std::vector<PanelToggle::Window>>{};
    switch (PanelToggle::decide(m_surface.number(), isHere(), windows, m_surface.isKey(),
                                m_broughtForward)) {
        case PanelToggle::Outcome::hide:
            hide();
            break;
        case PanelToggle::Outcome::bringForward:
            m_surface.orderFront();
            m_broughtForward = true;
            break;
        case PanelToggle::Outcome::bringHere:
            show();
            break;
    }
    m_fromMark = false;
}

}  // namespace quorlen
