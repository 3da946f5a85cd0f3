#pragma once

#include <QObject>
#include <QWidget>

namespace quorlen::ShownWidgets {

// Calls `visit` for each widget of type T under `root` (`root` left out), in the order
// `findChildren` gives, skipping every widget hidden on purpose and all it holds: a page kept
// for another tab or a folded part holds hundreds of widgets that cannot show, and the app's
// status, asked many times a second from outside, would walk them each time.
template <class T, class Visit>
void each(const QWidget& root, const Visit& visit)
{
    for (QObject* child : root.children()) {
        if (!child->isWidgetType()) continue;
        const auto* widget = static_cast<const QWidget*>(child);
        if (widget->isHidden()) continue;
        if (auto* found = qobject_cast<T*>(child)) visit(found);
        each<T>(*widget, visit);
    }
}

}  // namespace quorlen::ShownWidgets
