#include "TaskList/TaskList.h"

#include "Snapshot/IndexSnapshot.h"
#include "TaskList/RowFacts.h"

#include <algorithm>

namespace quorlen {

std::vector<IndexedItem> TaskList::queueOf(const std::vector<IndexedItem>& items,
                                           const QSet<Key>& setToday,
                                           const std::vector<Placing>& placements,
                                           const std::vector<Key>& skipped,
                                           const IndexSnapshot& snapshot)
{
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (const IndexedItem& item : items) keys.push_back(key(item));
    const QSet<Key> present(keys.begin(), keys.end());

    std::vector<const Placing*> kept;
    QSet<Key> placed;
    for (const Placing& placement : placements) {
        if (!present.contains(placement.first)) continue;
        kept.push_back(&placement);
        placed.insert(placement.first);
    }

    struct Waiting {
        const IndexedItem* item;
        const Key* key;
        bool project;
        bool today;
        int priority;
        std::optional<QDateTime> changed;  // none sorts after every file with a change
    };
    std::vector<Waiting> rest;
    for (size_t i = 0; i < items.size(); ++i) {
        if (placed.contains(keys[i])) continue;
        const IndexedItem& item = items[i];
        const auto changed = snapshot.changed().constFind(RowFacts::file(item));
        rest.push_back({&item, &keys[i], item.fileFocus && item.fileFocus->isProject(),
                        setToday.contains(keys[i]), RowFacts::priorityRank(item),
                        changed == snapshot.changed().constEnd()
                            ? std::nullopt
                            : std::optional<QDateTime>(*changed)});
    }
    std::stable_sort(rest.begin(), rest.end(), [](const Waiting& a, const Waiting& b) {
        if (a.project != b.project) return a.project;
        if (a.today != b.today) return a.today;
        if (a.priority != b.priority) return a.priority < b.priority;
        if (a.changed != b.changed) {
            if (!a.changed || !b.changed) return a.changed.has_value();
            return *a.changed > *b.changed;
        }
        return RowFacts::placeLess(*a.item, *b.item);
    });

    std::vector<IndexedItem> line;
    line.reserve(items.size());
    for (const Waiting& waiting : rest) line.push_back(*waiting.item);
    for (const Placing* placement : kept) {
        const auto& [placedKey, behindKey] = *placement;
        const auto item = std::find(keys.begin(), keys.end(), placedKey);
        const IndexedItem& moving = items[size_t(item - keys.begin())];
        // Placing a key twice keeps only its later place.
        std::erase_if(line, [&](const IndexedItem& queued) { return key(queued) == placedKey; });
        auto at = line.begin();
        if (behindKey) {
            const auto behind = std::find_if(line.begin(), line.end(), [&](const IndexedItem& q) {
                return key(q) == *behindKey;
            });
            if (behind != line.end()) at = behind + 1;
        }
        line.insert(at, moving);
    }
    return skipping(std::move(line), skipped);
}

std::vector<IndexedItem> TaskList::skipping(std::vector<IndexedItem> queue,
                                            const std::vector<Key>& skipped)
{
    if (skipped.empty()) return queue;
    const QSet<Key> skippedKeys(skipped.begin(), skipped.end());
    std::vector<IndexedItem> moved;
    QSet<Key> done;
    for (const Key& skip : skipped) {
        if (done.contains(skip)) continue;
        done.insert(skip);
        const auto found = std::find_if(queue.begin(), queue.end(),
                                        [&](const IndexedItem& item) { return key(item) == skip; });
        if (found != queue.end()) moved.push_back(*found);
    }
    std::vector<IndexedItem> result;
    result.reserve(queue.size());
    for (IndexedItem& item : queue) {
        if (!skippedKeys.contains(key(item))) result.push_back(std::move(item));
    }
    result.insert(result.end(), std::make_move_iterator(moved.begin()),
                  std::make_move_iterator(moved.end()));
    return result;
}

}  // namespace quorlen
