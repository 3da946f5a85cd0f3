/*
 * Fills a top-level window with one widget and, while `closesOnEscape` is set, closes it on Escape
 * with any modifiers or on W with Ctrl alone, so Ctrl+Shift+W goes on to QWidget.
 */
#include "Shell/KeyWindow.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace quorlen {

KeyWindow::KeyWindow(QWidget* content) : QWidget(nullptr, Qt::Window)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content) layout->addWidget(content);
}

void KeyWindow::keyPressEvent(QKeyEvent* event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (closesOnEscape && (event->key() == Qt::Key_Escape ||
                           (event->key() == Qt::Key_W && mods == Qt::ControlModifier))) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quorlen
