/*
 * Turns a press or a plain key into a call of the pick callback and paints the selected and
 * focused states. The selected state is set at construction and stays fixed, so picking does not
 * alter the row's look by itself; a changed selection needs a newly built row.
 */
#include "Settings/SelectableRow.h"

#include "Panel/Metrics.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

namespace quorlen {

SelectableRow::SelectableRow(const QString& name, bool selected, std::function<void()> pick,
                             QWidget* parent)
    : QWidget(parent), m_selected(selected), m_pick(std::move(pick))
{
    setObjectName(name);
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
}

void SelectableRow::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void SelectableRow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// Picks on the press, not the release. The base class is not called, as it would ignore the event
// and let it travel on to the parent.
void SelectableRow::mousePressEvent(QMouseEvent*)
{
    if (m_pick) m_pick();
}

void SelectableRow::keyPressEvent(QKeyEvent* event)
{
    // Modified keys, such as Ctrl+Return, go to the base class and can still reach the parent.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
         event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        if (m_pick) m_pick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SelectableRow::paintEvent(QPaintEvent*)
{
    if (!m_selected && !hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = palette().color(QPalette::Highlight);
    const double radius = Metrics::chipRadius();
    if (m_selected) {
        QColor fill = tint;
        fill.setAlphaF(0.22f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    if (hasFocus()) {
        // The keyboard's place: an outline inside the row.
        painter.setPen(QPen(tint, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The inset is half the pen's width of 1.5: the stroke is centred on its path, so without
        // it the outer half would be clipped at the row's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    }
}

}  // namespace quorlen
