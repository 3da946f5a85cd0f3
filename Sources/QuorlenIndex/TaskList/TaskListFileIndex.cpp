#include "TaskList/TaskListFileIndex.h"

#include "Snapshot/IndexSnapshot.h"
#include "TaskList/PlainOrder.h"
#include "TaskList/ShowFile.h"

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
    index.facts.reserve(items.size());
    for (qsizetype at = 0; at < qsizetype(items.size()); ++at) {
        const IndexedItem& item = items[size_t(at)];
        index.byFile[RootPath{item.root, item.item.path}].push_back(at);
        index.facts.push_back(TaskListItemFacts::of(item));
    }
    index.files.reserve(size_t(index.byFile.size()));
    for (auto entry = index.byFile.begin(); entry != index.byFile.end(); ++entry) {
        std::vector<qsizetype>& positions = *entry;
        std::stable_sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) {
            return items[size_t(a)].item.line < items[size_t(b)].item.line;
        });
        index.files.push_back(entry.key());
    }

    // Each text normalised once, not on every comparison.
    struct Named {
        QString root, path;
        size_t at;
    };
    std::vector<Named> named;
    named.reserve(index.files.size());
    for (size_t at = 0; at < index.files.size(); ++at)
        named.push_back(
            {PlainOrder::key(index.files[at].root), PlainOrder::key(index.files[at].path), at});
    std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
        if (a.root != b.root) return PathOrder::less(a.root, b.root);
        if (a.path != b.path) return PathOrder::less(a.path, b.path);
        return a.at < b.at;
    });

    // Files whose texts are equal once normalised are one place in the order: their lines
    // interleave, and equal lines share a place number.
    std::vector<RootPath> files;
    files.reserve(named.size());
    qsizetype place = -1;
    for (size_t from = 0; from < named.size();) {
        size_t to = from + 1;
        while (to < named.size() && named[to].root == named[from].root &&
               named[to].path == named[from].path)
            ++to;
        std::vector<qsizetype> positions;
        for (size_t at = from; at < to; ++at) {
            const RootPath& file = index.files[named[at].at];
            const bool tests = matches(ShowFile::tests, file.path);
            for (const qsizetype position : index.byFile.value(file)) {
                TaskListItemFacts& facts = index.facts[size_t(position)];
                facts.file = qsizetype(files.size());
                facts.testsFile = tests;
                positions.push_back(position);
            }
            files.push_back(file);
        }
        if (to - from > 1) {
            std::stable_sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) {
                return items[size_t(a)].item.line < items[size_t(b)].item.line;
            });
        }
        for (size_t at = 0; at < positions.size(); ++at) {
            const qsizetype line = items[size_t(positions[at])].item.line;
            if (at == 0 || line != items[size_t(positions[at - 1])].item.line) ++place;
            index.facts[size_t(positions[at])].place = place;
        }
        from = to;
    }
    index.files = std::move(files);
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
