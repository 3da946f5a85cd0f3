#include "Panel/FocusCarry.h"

#include "Panel/Clickable.h"

#include <QApplication>
#include <QMetaObject>

#include <algorithm>

namespace quorlen {

namespace {

// A child that was hidden on purpose (an old view on its way out, a control shown only under
// the pointer) does not count; a new child the layout has yet to show does.
bool counts(const QWidget* widget)
{
    return !(widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

bool alike(const QWidget* widget, const QByteArray& className, const QString& objectName)
{
    return widget->metaObject()->className() == className && widget->objectName() == objectName;
}

}  // namespace

FocusCarry::FocusCarry(const QWidget* from)
{
    auto* focus = qobject_cast<Clickable*>(QApplication::focusWidget());
    if (!from || !focus || !focus->keyboardFocused() || !from->isAncestorOf(focus)) return;
    for (const QWidget* at = focus; at != from; at = at->parentWidget()) {
        const QWidget* parent = at->parentWidget();
        Step step{at->metaObject()->className(), at->objectName(), 0};
        for (const QObject* child : parent->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(child);
            if (!sibling || !counts(sibling) || !alike(sibling, step.className, step.objectName))
                continue;
            if (sibling == at) break;
            ++step.index;
        }
        m_path.push_back(std::move(step));
    }
    std::reverse(m_path.begin(), m_path.end());
    focus->clearFocus();
}

void FocusCarry::restore(QWidget* into) const
{
    if (m_path.empty() || !into) return;
    // The layout shows the new children on its next turn of the event loop; this comes after.
    QMetaObject::invokeMethod(
        into,
        [path = m_path, target = QPointer<QWidget>(into)] {
            QWidget* at = target;
            if (!at) return;
            for (const Step& step : path) {
                QWidget* found = nullptr;
                int index = 0;
                for (QObject* child : at->children()) {
                    auto* widget = qobject_cast<QWidget*>(child);
                    if (!widget || !counts(widget) ||
                        !alike(widget, step.className, step.objectName))
                        continue;
                    if (index++ == step.index) {
                        found = widget;
                        break;
                    }
                }
                if (!found) return;
                at = found;
            }
            if (at->isVisible() && (at->focusPolicy() & Qt::TabFocus))
                at->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

}  // namespace quorlen
