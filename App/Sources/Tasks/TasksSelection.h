#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "Tags/Priority.h"
#include "TaskList/TaskList.h"
#include "Tasks/KeyRowsIndex.h"
#include "Tasks/ListKey.h"
#include "Tasks/ListQueries.h"
#include "Tasks/Observed.h"
#include "Tasks/TasksBlock.h"
#include "Tasks/TasksRow.h"

#include <QObject>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorlen {

class Library;
class TasksController;

// The selected row and the list keys: what a key would do with the selection as it stands, and
// doing it through the part that owns the action. Owned by the Tasks controller; bound to the
// interface thread. The selection's changes are told by `changed()`.
class TasksSelection final : public QObject {
    Q_OBJECT

public:
    using Row = TasksRow;
    using GroupRow = ListQueries::GroupRow;
    // The selected row found again in a list.
    struct Selected {
        qsizetype index = 0;
        const IndexedItem* item = nullptr;
        const TaskList::Group* group = nullptr;
    };
    // What a key does to the list, decided before it is done.
    struct ListAction {
        enum class Kind {
            none,            // the key is not used
            select,          // up and down: only the selection moves
            step,            // peek through the focus queue by `step`
            focusBlockNext,  // confirm the pending block behind the current focus
            focusNext,       // confirm the pending focus of `item` behind `behind`
            setPriority,     // write "Set Priority" with `priority` (none removes it)
            finish,          // tick the row in its home group
            toggleSnooze,    // snooze, or unsnooze a task snoozed by its own tag
            unfocus,
            focus,      // make `item` the focus behind `behind`
            pickFocus,  // the prompt `prompt` chose `item` as its focus
            open,       // open the item's file at its line
            goTo,       // show the row where it is tracked, in `project`
        };
        Kind kind = Kind::none;
        std::optional<IndexedItem> item;
        const TaskList::Group* group = nullptr;  // finish: the home group
        std::optional<Priority> priority;
        std::optional<IndexedItem> behind;
        std::optional<TasksBlock> block;
        std::optional<RootPath> project;
        QString prompt;
        int step = 0;
        qsizetype index = 0;  // select: the row to select
    };

    TasksSelection(TasksController& owner, Library& library, QObject* parent = nullptr);

    const std::optional<Row>& selected() const { return m_selected.get(); }
    qsizetype selectedIndex() const { return m_selectedIndex.get(); }
    std::optional<Selected> selectedRow(const std::vector<GroupRow>& rows) const;
    std::optional<Row> selection(const TaskList& list) const;
    void select(const IndexedItem& item, const TaskList::Group& group, const TaskList& list);
    bool clearSelection();
    // What the key would do on the list, with the selection as it stands.
    ListAction action(ListKey key, const TaskList& list) const;
    // Acts on the key; whether it was used (an unused key goes on to the rest of the window).
    bool press(ListKey key, const TaskList& list);
    // Shows the row where it is tracked, in the project's scope, selected.
    void goTo(const IndexedItem& item, const RootPath& project);

signals:
    void changed();

private:
    template <class T>
    void assign(Observed<T>& field, std::type_identity_t<T> value)
    {
        if (field.set(std::move(value))) emit changed();
    }
    void onMainThread() const;
    // The rows the keys walk in `list`, walked once for a list on screen.
    std::shared_ptr<const KeyRowsIndex::Rows> keyRows(const TaskList& list) const;
    void applySelection(qsizetype index, const GroupRow& row);

    TasksController& m_owner;
    Library& m_library;
    Observed<std::optional<Row>> m_selected;
    Observed<qsizetype> m_selectedIndex;
    mutable KeyRowsIndex m_keyRows;
};

}  // namespace quorlen
