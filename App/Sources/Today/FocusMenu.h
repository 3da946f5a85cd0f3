#pragma once

#include "Snapshot/IndexedItem.h"
#include "Tasks/TasksHandle.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace quorlen {

class ItemActions;

// The context menu of a focus, on the focus card and the focus detail page. Its entries follow
// the kind of focus its facts tell; ending and finishing the focus are given by the view that
// shows it, since the card and the detail page end a focus differently.
class FocusMenu {
public:
    struct Entry {
        enum class Kind {
            copyP0,       // "Copy": the open #p0 tasks of the snapshot
            copy,         // "Copy": the item's text without tags, filed with its project
            open,         // "Open": the item's file, at `line` when given (counted from 1)
            goToProject,  // "Go to Project"
            removeFocus,  // "Remove Focus"
            divider,
            itemMenu,  // the ordinary task menu, its completion finishing the focus
        };
        Kind kind = Kind::divider;
        QString title;
        std::optional<qsizetype> line;

        bool operator==(const Entry&) const = default;
    };

    FocusMenu(IndexedItem item, TasksHandle tasks, ItemActions& actions,
              std::function<void()> remove, std::function<void()> finish);

    static std::vector<Entry> entries(const IndexedItem& item);

    // Adds the entries to the end of `menu`.
    void addTo(QMenu& menu) const;
    // A menu of its own, to pop up as a context menu.
    std::unique_ptr<QMenu> menu() const;

private:
    void run(const Entry& entry) const;

    IndexedItem m_item;
    TasksHandle m_tasks;
    ItemActions& m_actions;
    std::function<void()> m_remove;
    std::function<void()> m_finish;
};

}  // namespace quorlen
