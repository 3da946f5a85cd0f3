#pragma once

#include "Paths/RootPath.h"
#include "TaskList/TaskList.h"
#include "Tasks/ShownList.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

// The list held still while a completed row shows before it leaves. The Tasks controller
// calls it `TasksController::Hold`.
//
// The held list is the one on screen when the hold began, shared with the views that draw it:
// a list of tens of thousands of rows is never copied to show one row in another state. The
// rows the hold shows changed are kept beside it, by file and anchor, and the rows drawn from
// the held list read their state through them.
struct TasksHold {
    enum class Phase { holding, leaving, arriving };

    // A held row: its file and its anchor text.
    struct Row {
        RootPath file;
        QString text;
        bool operator==(const Row&) const = default;
    };
    // A row of the held list shown in another done state than the list gives it.
    struct Flip {
        Row row;
        bool done = false;
        IndexedItem listed;  // the row as the held list gives it
        bool operator==(const Flip&) const = default;
    };

    std::shared_ptr<const TaskList> list;  // held on screen, shared with the views
    // The wrapper the rows of the list are drawn through: it may wrap an earlier build equal to
    // the list, which the rows then read as the held list.
    std::shared_ptr<const ShownList> wrapped;
    std::vector<Flip> flips;  // the rows shown flipped, the latest last
    std::vector<Row> items;   // the rows the hold began for
    std::vector<Row> moving;
    std::vector<Row> leavingCard;
    Phase phase = Phase::holding;
    qint64 refreshes = 0;  // the library's refresh count when the hold began
    qint64 id = 0;

    // Whether the item is one of the rows: same watched folder and path, same anchor text.
    static bool holds(const std::vector<Row>& rows, const IndexedItem& item);
    static bool same(const Row& row, const IndexedItem& item);
    // The done state the hold shows for a row of its list, when it shows it flipped.
    std::optional<bool> shownDone(const IndexedItem& item) const;
    // Whether rows drawn from `from` are rows of the held list.
    bool draws(const TaskList* from) const
    {
        return from && (from == list.get() || (wrapped && from == &wrapped->list()));
    }

    // The held list is told by identity: the hold never changes the list it shares.
    bool operator==(const TasksHold& other) const
    {
        return id == other.id && phase == other.phase && refreshes == other.refreshes &&
               list == other.list && wrapped == other.wrapped && items == other.items &&
               flips == other.flips && moving == other.moving && leavingCard == other.leavingCard;
    }
};

inline bool TasksHold::same(const Row& row, const IndexedItem& item)
{
    return row.file.root == item.root && row.file.path == item.item.path &&
           row.text == item.item.anchor.text;
}

inline bool TasksHold::holds(const std::vector<Row>& rows, const IndexedItem& item)
{
    for (const Row& row : rows)
        if (same(row, item)) return true;
    return false;
}

inline std::optional<bool> TasksHold::shownDone(const IndexedItem& item) const
{
    for (auto flip = flips.rbegin(); flip != flips.rend(); ++flip)
        if (same(flip->row, item)) return flip->done;
    return std::nullopt;
}

}  // namespace quorlen
