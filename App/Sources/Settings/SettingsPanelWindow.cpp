/*
 * Turns key presses into the window's commands and remembers its frame between sessions. action()
 * is asked twice about a key: in event(), to claim it ahead of shortcuts, and in keyPressEvent(),
 * to run what it returns. Moves and resizes write the geometry to the QSettings through
 * saveFrame(), which does nothing while restoreFrame() is applying a stored one.
 */
#include "Settings/SettingsPanelWindow.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// An editable combo box or a spin box holds the focus for its inner line edit, so both are tested
// as themselves.
bool editsText(const QWidget* widget)
{
    if (!widget) return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return !edit->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    return false;
}

}  // namespace

SettingsPanelWindow::SettingsPanelWindow(QSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), m_settings(settings)
{
    setWindowTitle(u"Settings"_s);
    setObjectName(u"Settings"_s);
    // Closing only hides the window, so it can be shown again with its callbacks intact.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A click on empty space can take the focus from a text field, after which Ctrl+Z reaches
    // undo.
    setFocusPolicy(Qt::ClickFocus);
}

std::function<void()> SettingsPanelWindow::action(const QKeyEvent& key) const
{
    // macOS marks arrow keys as keypad keys; without this mask Alt+Left would not equal
    // AltModifier there.
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::AltModifier) {
        if (key.key() == Qt::Key_Left) return back;
        if (key.key() == Qt::Key_Right) return forward;
        return {};
    }
    if (modifiers != Qt::ControlModifier) return {};
    switch (key.key()) {
        case Qt::Key_Z:
            if (editsText(focusWidget())) return {};
            return undo;
        case Qt::Key_W:
            return [this] { const_cast<SettingsPanelWindow*>(this)->close(); };
        case Qt::Key_F:
            return search;
        case Qt::Key_BracketLeft:
            return back;
        case Qt::Key_BracketRight:
            return forward;
        default:
            return {};
    }
}

bool SettingsPanelWindow::event(QEvent* event)
{
    // The window's keys come before a focused control's own use of them, but a text field
    // keeps Ctrl+Z for its typing.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting only claims the key; Qt then delivers it as a key press, where it runs.
        // Running it here too would act twice.
        auto* key = static_cast<QKeyEvent*>(event);
        if (action(*key)) {
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void SettingsPanelWindow::keyPressEvent(QKeyEvent* event)
{
    if (const auto run = action(*event)) {
        event->accept();
        run();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SettingsPanelWindow::restoreFrame()
{
    const QByteArray saved =
        QByteArray::fromBase64(m_settings.value(QLatin1StringView(frameKey)).toString().toLatin1());
    if (saved.isEmpty()) return false;
    // restoreGeometry() can raise move and resize events, and the flag keeps their in-between
    // frames from replacing the stored one.
    m_restoring = true;
    const bool restored = restoreGeometry(saved);
    m_restoring = false;
    return restored;
}

void SettingsPanelWindow::saveFrame()
{
    if (m_restoring || !isVisible()) return;
    m_settings.setValue(QLatin1StringView(frameKey),
                        QString::fromLatin1(saveGeometry().toBase64()));
}

void SettingsPanelWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    saveFrame();
}

void SettingsPanelWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    saveFrame();
}

}  // namespace quorlen
