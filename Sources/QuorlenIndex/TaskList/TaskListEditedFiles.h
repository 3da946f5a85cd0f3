#pragma once

#include "Paths/RootPath.h"

#include <QDateTime>
#include <QHash>

#include <memory>
#include <mutex>
#include <vector>

namespace quorlen {

struct TaskListFileIndex;

// Each file's entry in a build's files being edited, by file number of a task-list file index:
// the sections rank by it. After a checkout or a first sync every file changed within the hour,
// and looking each of them up by name on every build costs more than the rest of the build, so
// the last answer is kept for as long as builds pass the very same hash.
class TaskListEditedFiles {
public:
    using Editing = QHash<RootPath, QDateTime>;
    struct Made {
        Editing editing;                       // shares its storage with the hash asked about
        std::vector<const QDateTime*> edited;  // into that storage; null for a file not in it
    };

    std::shared_ptr<const Made> of(const TaskListFileIndex& index, const Editing& editing) const;

private:
    mutable std::mutex m_lock;
    mutable std::shared_ptr<const Made> m_last;
};

}  // namespace quorlen
