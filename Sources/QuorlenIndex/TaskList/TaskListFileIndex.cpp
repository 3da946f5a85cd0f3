#include "TaskList/TaskListFileIndex.h"

#include "Snapshot/IndexSnapshot.h"

#include <algorithm>
#include <memory>

namespace quorlen {

const std::vector<qsizetype>& TaskListFileIndex::positions(const RootPath& file) const
{
    static const std::vector<qsizetype> none;
    const auto found = byFile.constFind(file);
    return found == byFile.constEnd() ? none : *found;
}

TaskListFileIndex TaskListFileIndex::make(const IndexSnapshot& snapshot)
{
    TaskListFileIndex index;
    const std::vector<IndexedItem>& items = snapshot.items();
    for (qsizetype at = 0; at < qsizetype(items.size()); ++at) {
        const IndexedItem& item = items[size_t(at)];
        index.byFile[RootPath{item.root, item.item.path}].push_back(at);
    }
    for (std::vector<qsizetype>& positions : index.byFile) {
        std::stable_sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) {
            return items[size_t(a)].item.line < items[size_t(b)].item.line;
        });
    }
    return index;
}

const TaskListFileIndex& TaskListFileIndex::of(const IndexSnapshot& snapshot)
{
    using Shared = std::shared_ptr<const TaskListFileIndex>;
    return *snapshot.fileIndex<Shared>([](const IndexSnapshot& from) {
        return Shared(std::make_shared<const TaskListFileIndex>(make(from)));
    });
}

}  // namespace quorlen
