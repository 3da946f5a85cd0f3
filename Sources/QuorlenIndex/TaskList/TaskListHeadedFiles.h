#pragma once

#include "Parsers/SectionFocusHeading.h"
#include "Snapshot/FileTable.h"
#include "Snapshot/SnapshotCache.h"

#include <QList>

#include <memory>
#include <vector>

namespace quorlen {

struct TaskListFileIndex;

// Which files of a task-list file index have headings, by file number: every build's sections
// ask it of each of their files, and a snapshot can hold tens of thousands of files with
// headings, so it is worked out once per snapshot instead of once per build.
class TaskListHeadedFiles {
public:
    using Headings = FileTable<QList<SectionFocus::Heading>>;

    // The files of `index` with an entry in `headings`. The first call's list is kept; a call
    // with another table works its list out afresh.
    std::vector<bool> of(const TaskListFileIndex& index, const Headings& headings) const;

private:
    struct Made {
        Headings headings;  // the table the list was made from
        std::vector<bool> headed;
    };
    static std::vector<bool> make(const TaskListFileIndex& index, const Headings& headings);

    mutable SnapshotCache<std::shared_ptr<const Made>> m_made;
};

}  // namespace quorlen
