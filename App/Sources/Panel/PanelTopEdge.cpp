/*
 * Turns a left-button drag on the handle into a new window frame. The press stores the pointer's
 * distance from the window's top, each move asks DockedFrame for a frame from it, and the release
 * clears it and calls the callback.
 */
#include "Panel/PanelTopEdge.h"

#include "Panel/DockedFrame.h"

#include <QMouseEvent>
#include <QScreen>

namespace quorlen {

PanelTopEdge::PanelTopEdge(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::SizeVerCursor);
}

QRect PanelTopEdge::dragged(const QRect& frame, int offset, int pointerY, const QRect& visible)
{
    return DockedFrame::frame(QRectF(frame), double(pointerY - offset), QRectF(visible))
        .toAlignedRect();
}

void PanelTopEdge::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    // With the window's top at 100 and the pointer at 105 the offset is 5; a move to 80 then asks
    // for a top of 75, so the edge does not jump to the pointer.
    m_offset = int(event->globalPosition().y()) - window()->geometry().top();
}

void PanelTopEdge::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    QWidget* panel = window();
    if (!m_offset || !panel->screen()) return;
    panel->setGeometry(dragged(panel->geometry(), *m_offset, int(event->globalPosition().y()),
                               panel->screen()->availableGeometry()));
}

void PanelTopEdge::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_offset) return;
    // Cleared before the callback runs, so the drag is already over when the callback changes the
    // window.
    m_offset.reset();
    if (ended) ended();
}

}  // namespace quorlen
