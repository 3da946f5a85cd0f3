/*
 * Lays a click area over a view and turns a click on it into a call of the pick handler with that
 * view's action. The action and the handler arrive separately, and a change of either runs
 * refresh(), which settles geometry, visibility and stacking together. An event filter on the
 * target keeps the cover in step as the target moves, resizes, shows or hides.
 */
#include "Rows/FocusPickTarget.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"

#include <QEvent>
#include <QPainter>

namespace quorlen {

FocusPickTarget::FocusPickTarget(QWidget* target, Action action)
    : Clickable(target->parentWidget() ? target->parentWidget() : target, Form::view),
      m_target(target),
      m_action(std::move(action))
{
    setObjectName(QStringLiteral("focusPickTarget"));
    setToolTip(QStringLiteral("Make this the focus"));
    setAccessibleName(QStringLiteral("Make this the focus"));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so both the handler and the action must be set
        // here.
        if (active()) m_pick(m_action);
    });
    target->installEventFilter(this);
    // The cover lives beside its target and goes with it.
    if (parentWidget() != target) connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    refresh();
}

void FocusPickTarget::setAction(Action action)
{
    m_action = std::move(action);
    refresh();
}

void FocusPickTarget::setPick(Pick pick)
{
    m_pick = std::move(pick);
    refresh();
}

void FocusPickTarget::refresh()
{
    place();
    // Shown only while picking, and only for a target with an action.
    setVisible(active() && m_target && (parentWidget() == m_target || m_target->isVisible()));
    // Raised again on each refresh, since a sibling stacked above the cover would take its clicks.
    if (isVisible()) raise();
    update();
}

void FocusPickTarget::place()
{
    if (!m_target) return;
    // A child cover uses the target's own coordinates, a sibling cover those of the shared parent.
    // A sibling target at (10, 10) sized 100 by 20 gives a cover at (7, 7) sized 106 by 26.
    const QRect area = parentWidget() == m_target ? m_target->rect() : m_target->geometry();
    setGeometry(area.adjusted(-kReach, -kReach, kReach, kReach));
}

bool FocusPickTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                place();
                break;
            case QEvent::Show:
            case QEvent::Hide:
                refresh();
                break;
            default:
                break;
        }
    }
    return Clickable::eventFilter(watched, event);
}

void FocusPickTarget::paintEvent(QPaintEvent*)
{
    if (!hovering()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor line = Palette::leaf(Look::of(palette(), false));
    line.setAlphaF(0.6f);
    painter.setPen(QPen(line, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                            Metrics::rowRadius() - 0.5, Metrics::rowRadius() - 0.5);
}

FocusPickTarget* picksFocus(QWidget* target, FocusPickTarget::Action action)
{
    return new FocusPickTarget(target, std::move(action));
}

}  // namespace quorlen
