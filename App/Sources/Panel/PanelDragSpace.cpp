/*
 * Accepts every press so it goes no further, and lets the platform move the window on a left
 * press.
 */
#include "Panel/PanelDragSpace.h"

#include <QMouseEvent>
#include <QWindow>

namespace quorlen {

PanelDragSpace::PanelDragSpace(QWidget* parent) : QWidget(parent) {}

void PanelDragSpace::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
}

}  // namespace quorlen
