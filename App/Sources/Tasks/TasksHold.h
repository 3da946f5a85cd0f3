#pragma once

#include "Paths/RootPath.h"
#include "TaskList/TaskList.h"

#include <QString>

#include <vector>

namespace quorlen {

// The list held still while a completed row shows before it leaves. The Tasks controller
// calls it `TasksController::Hold`.
struct TasksHold {
    enum class Phase { holding, leaving, arriving };

    // A held row: its file and its anchor text.
    struct Row {
        RootPath file;
        QString text;
        bool operator==(const Row&) const = default;
    };

    TaskList list;           // held on screen, the completed row already flipped
    std::vector<Row> items;  // the rows the hold began for
    std::vector<Row> moving;
    std::vector<Row> leavingCard;
    Phase phase = Phase::holding;
    qint64 refreshes = 0;  // the library's refresh count when the hold began
    qint64 id = 0;

    // Whether the item is one of the rows: same watched folder and path, same anchor text.
    static bool holds(const std::vector<Row>& rows, const IndexedItem& item);

    // The list goes last: a hold that moves to its next phase differs in a field that is
    // told at once, and the walk of a list of tens of thousands of rows is left for holds
    // alike in all else.
    bool operator==(const TasksHold& other) const
    {
        return id == other.id && phase == other.phase && refreshes == other.refreshes &&
               items == other.items && moving == other.moving && leavingCard == other.leavingCard &&
               list == other.list;
    }
};

inline bool TasksHold::holds(const std::vector<Row>& rows, const IndexedItem& item)
{
    for (const Row& row : rows)
        if (row.file.root == item.root && row.file.path == item.item.path &&
            row.text == item.item.anchor.text)
            return true;
    return false;
}

}  // namespace quorlen
