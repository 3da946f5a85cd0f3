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
    const std::vector<HugoSite>& sites = snapshot.sites();
    for (qsizetype site = 0; site < qsizetype(sites.size()); ++site) {
        const std::vector<Post>& posts = sites[size_t(site)].posts;
        for (qsizetype post = 0; post < qsizetype(posts.size()); ++post) {
            if (!index.posts.contains(posts[size_t(post)].file))
                index.posts.insert(posts[size_t(post)].file, {site, post});
        }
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
