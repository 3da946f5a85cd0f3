#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "Snapshot/ItemCarry.h"
#include "Snapshot/SharedRuns.h"
#include "Snapshot/SnapshotCache.h"
#include "Snapshot/SnapshotItems.h"
#include "Store/SharedOptional.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

class IndexSnapshot;
struct TaskListFileIndex;

// What a file's section shows of the file, the same in every build on one snapshot: worked
// out on first use and then shared, so that a list of thousands of sections copies these
// texts (sharing their storage) instead of spelling them again.
struct TaskListFileText {
    RootPath file;
    QString name;  // the last "/"-component: the title of its plain lines
    // The project its items name, when they name one: the items' own value, shared.
    SharedOptional<RootPath> project;
    QString source;  // the file as shown within that project
};

// The texts of each file of a task-list file index, by file number (`TaskListFileIndex::file`),
// and which items are tagged headings, by snapshot position: a group's pass over its items
// reads this short list instead of each item's facts.
class TaskListFileTexts {
public:
    struct Lists {
        // An unchanged file's text is the very one of the snapshot before.
        SharedRuns<TaskListFileText> files;
        std::vector<bool> taggedHeadings;
    };

    // The snapshot this one follows: its index, whose texts are taken over for the files that
    // did not change, and where its items went.
    struct Earlier {
        const TaskListFileIndex& index;
        const ItemCarry& carry;
    };

    // The lists of the index's files, whose items are `items`. Worked out once; later calls
    // return the same lists.
    const Lists& of(const TaskListFileIndex& index, const SnapshotItems& items,
                    const Earlier* earlier = nullptr) const;
    // Whether the lists have been worked out.
    bool built() const { return m_lists.isBuilt(); }

    // Works out the lists of the snapshot's task-list file index, taking over those of the
    // snapshot it follows where it can.
    static void warm(const IndexSnapshot& snapshot);

private:
    static Lists make(const TaskListFileIndex& index, const SnapshotItems& items,
                      const Earlier* earlier);

    mutable SnapshotCache<Lists> m_lists;
};

}  // namespace quorlen
