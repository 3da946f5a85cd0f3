#pragma once

#include "Snapshot/IndexedItem.h"

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace quorlen {

class ItemActions;

// The menu of actions on one task-like item: the context menu of a task row and the menu of
// the focus card. Every entry calls one action of `tasks`; the menu keeps nothing between
// openings and is built anew each time.
class ItemMenu {
public:
    // `focus` is the current focus, behind which "Focus" queues the item; `toggle`, when
    // given, runs instead of the tasks' toggle for "Complete", "Reopen" and "Let Go".
    ItemMenu(IndexedItem item, ItemActions& tasks, std::optional<IndexedItem> focus = std::nullopt,
             std::function<void()> toggle = {});

    // Adds the entries to the end of `menu`.
    void addTo(QMenu& menu) const;
    // A menu of its own holding the entries, to pop up as a context menu. It has no parent, so
    // the pointer alone owns it.
    std::unique_ptr<QMenu> menu() const;

private:
    void addCompletion(QMenu& menu) const;
    void addSnooze(QMenu& menu) const;
    void addPriority(QMenu& menu) const;

    IndexedItem m_item;
    ItemActions& m_tasks;
    std::optional<IndexedItem> m_focus;
    std::function<void()> m_toggle;
};

}  // namespace quorlen
