/*
 * Closes a window that floats above others through one routine, whether focus loss, a key or a
 * close request asks for it. Closing only hides the window, so it can be shown again.
 */
#include "Shell/TransientWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace quorlen {

TransientWindow::TransientWindow(QWidget* content)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content) layout->addWidget(content);
}

void TransientWindow::closeAsTransient()
{
    if (m_closing) return;
    m_closing = true;
    stopWatching();
    staying = false;
    // onClose may itself ask to close; m_closing turns that into a no-op. It runs before hide(),
    // while the window is still visible.
    if (isVisible()) onClose();
    hide();
    m_closing = false;
}

void TransientWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!staying) m_watching = true;
}

void TransientWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_watching && !staying)
        closeAsTransient();
}

void TransientWindow::keyPressEvent(QKeyEvent* event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_W && mods == Qt::ControlModifier)) {
        closeAsTransient();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TransientWindow::closeEvent(QCloseEvent* event)
{
    // Ignored so that Qt does not hide the window first, which would make the visibility test skip
    // onClose.
    event->ignore();
    closeAsTransient();
}

}  // namespace quorlen
