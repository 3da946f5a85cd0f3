/*
 * Turns focus candidates into a queue and applies the moves and skips handed in with them. A
 * ranking by project, day, priority and last change comes first, then the placements are replayed
 * one after another, and skipped entries go to the end last, so a skip wins over a placement. The
 * same steps serve plain items and shared rows through templates. `placedOrder` replays placements
 * on bare keys and answers with indices, for a list that already has its order.
 */
#include "TaskList/PlainOrder.h"
#include "TaskList/TaskList.h"

#include <algorithm>
#include <numeric>

namespace quorlen {

namespace {

// What the ranking compares, worked out once per candidate.
struct Rank {
    // Smaller ranks come first for `priority`, while a set flag comes first for `project` and
    // `today`.
    bool project = false;
    bool today = false;
    int priority = 5;  // 0 to 4; 5 for none
    // Invalid when the snapshot has no change recorded for the file; such a candidate sorts behind
    // dated ones.
    QDateTime changed;
};

// The list with the first entry of each skipped key moved to the end, in skip order.
template <class Entry>
std::vector<Entry> skippedLast(const std::vector<Entry>& items,
                               const std::vector<TaskList::Key>& skipped)
{
    if (skipped.empty()) return items;
    const QSet<TaskList::Key> skippedSet(skipped.begin(), skipped.end());
    std::vector<TaskList::Key> keys;
    keys.reserve(items.size());
    for (const IndexedItem& item : items) keys.push_back(TaskList::key(item));

    // With items A, B, C, D and skips C, A, the first pass keeps B, D and the second appends C,
    // then A: the end follows the skip order, not the list's.
    std::vector<Entry> result;
    result.reserve(items.size());
    for (size_t at = 0; at < items.size(); ++at)
        if (!skippedSet.contains(keys[at])) result.push_back(items[at]);
    QSet<TaskList::Key> moved;  // a key skipped twice still moves its entry once
    for (const TaskList::Key& skippedKey : skipped) {
        if (moved.contains(skippedKey)) continue;
        moved.insert(skippedKey);
        // A skipped key that no item has adds nothing.
        const auto found = std::find(keys.begin(), keys.end(), skippedKey);
        if (found != keys.end()) result.push_back(items[size_t(found - keys.begin())]);
    }
    return result;
}

// The ranking, for candidates held as items or as rows shared with the snapshot: the queue
// holds the candidates themselves, so shared ones are not copied.
template <class Entry>
std::vector<Entry> rankedQueue(const std::vector<Entry>& candidates,
                               const QSet<TaskList::Key>& setToday,
                               const std::vector<FocusPrompts::Placement>& placements,
                               const std::vector<TaskList::Key>& skipped,
                               const IndexSnapshot& snapshot)
{
    // The keys are spelled only when placements or the day's set ask for them: a workspace
    // with thousands of focus lines has thousands of candidates, ranked on every build.
    const bool keyed = !placements.empty() || !setToday.isEmpty();
    // Stays empty unless `keyed`, so each later read of `keys` sits behind a check that implies
    // it: `placed` or `valid` not empty, or `keyed` itself.
    std::vector<TaskList::Key> keys;
    if (keyed) {
        keys.reserve(candidates.size());
        for (const IndexedItem& candidate : candidates) keys.push_back(TaskList::key(candidate));
    }

    // Placements whose key is among the candidates, in the order given; others are dropped here,
    // so the later lookup of a placed key cannot miss.
    std::vector<const FocusPrompts::Placement*> valid;
    QSet<TaskList::Key> placed;
    if (!placements.empty()) {
        const QSet<TaskList::Key> given(keys.begin(), keys.end());
        for (const FocusPrompts::Placement& placement : placements)
            if (given.contains(placement.key)) {
                valid.push_back(&placement);
                placed.insert(placement.key);
            }
    }

    // Positions in `candidates` of those no placement names. Placed ones skip the ranking, as
    // their place comes from the placement.
    std::vector<size_t> rest;
    rest.reserve(candidates.size());
    // Indexed like `candidates`, not like `rest`; the entries of placed candidates stay at their
    // defaults and are not read.
    std::vector<Rank> ranks(candidates.size());
    // Candidates of one file follow each other: its change is looked up once for them.
    const IndexedItem* lastFile = nullptr;
    size_t lastAt = 0;
    for (size_t at = 0; at < candidates.size(); ++at) {
        if (!placed.isEmpty() && placed.contains(keys[at])) continue;
        rest.push_back(at);
        const IndexedItem& candidate = candidates[at];
        Rank& rank = ranks[at];
        rank.project = candidate.fileFocus && candidate.fileFocus->files.has_value();
        // `keyed` must be tested first, since `keys` has no entries without it.
        rank.today = keyed && setToday.contains(keys[at]);
        if (const std::optional<Priority> priority = candidate.item.priority())
            rank.priority = priority->toRaw();
        // `lastAt` is the last ranked candidate, not simply the previous one: placed candidates
        // leave the loop early and have no date to reuse.
        if (lastFile && lastFile->root == candidate.root &&
            lastFile->item.path == candidate.item.path)
            rank.changed = ranks[lastAt].changed;
        else
            rank.changed = snapshot.changed().value(RootPath{candidate.root, candidate.item.path});
        lastFile = &candidate;
        lastAt = at;
    }
    // Each criterion counts only when the ones before it tie. A line set for today without a
    // priority (5) thus precedes a priority 0 line that is not, but a project's line precedes
    // both. Full ties keep the candidates' order.
    std::stable_sort(rest.begin(), rest.end(), [&](size_t a, size_t b) {
        const Rank& x = ranks[a];
        const Rank& y = ranks[b];
        if (x.project != y.project) return x.project;
        if (x.today != y.today) return x.today;
        if (x.priority != y.priority) return x.priority < y.priority;
        if (x.changed != y.changed) {
            if (!y.changed.isValid()) return true;  // no date: the most distant past
            if (!x.changed.isValid()) return false;
            return x.changed > y.changed;
        }
        const IndexedItem& first = candidates[a];
        const IndexedItem& second = candidates[b];
        return PlainOrder::byFile(first, second);
    });

    std::vector<Entry> ordered;
    // Runs parallel to `ordered`, so a position found in one is valid in the other; filled only
    // when there are placements to apply, and each erase or insert below must touch both.
    std::vector<TaskList::Key> orderedKeys;
    ordered.reserve(candidates.size());
    for (const size_t at : rest) {
        ordered.push_back(candidates[at]);
        if (!valid.empty()) orderedKeys.push_back(keys[at]);
    }
    // Starting from A, B, placing C behind A gives A, C, B; placing D behind nothing then gives D,
    // A, C, B. A later placement sees the result of the earlier ones, so their order matters.
    for (const FocusPrompts::Placement* placement : valid) {
        const size_t from =
            size_t(std::find(keys.begin(), keys.end(), placement->key) - keys.begin());
        // A placed candidate stands once: placing its key again moves it.
        const auto earlier = std::find(orderedKeys.begin(), orderedKeys.end(), placement->key);
        // Taken out before the target is looked up, as the removal shifts the positions after it.
        if (earlier != orderedKeys.end()) {
            ordered.erase(ordered.begin() + (earlier - orderedKeys.begin()));
            orderedKeys.erase(earlier);
        }
        // The front is also the fallback when the entry to stand behind is not in the queue at
        // this point, such as one whose own placement comes later.
        size_t to = 0;
        if (placement->behind) {
            const auto behind =
                std::find(orderedKeys.begin(), orderedKeys.end(), *placement->behind);
            if (behind != orderedKeys.end()) to = size_t(behind - orderedKeys.begin()) + 1;
        }
        ordered.insert(ordered.begin() + qsizetype(to), candidates[from]);
        orderedKeys.insert(orderedKeys.begin() + qsizetype(to), keys[from]);
    }
    // `skippedLast` would copy the whole list even with nothing to skip.
    if (skipped.empty()) return ordered;
    return skippedLast(ordered, skipped);
}

}  // namespace

std::vector<IndexedItem> TaskList::queueOf(const std::vector<IndexedItem>& candidates,
                                           const QSet<Key>& setToday,
                                           const std::vector<FocusPrompts::Placement>& placements,
                                           const std::vector<Key>& skipped,
                                           const IndexSnapshot& snapshot)
{
    return rankedQueue(candidates, setToday, placements, skipped, snapshot);
}

std::vector<TaskList::SharedItem> TaskList::queueOfRows(
    const std::vector<SharedItem>& candidates, const QSet<Key>& setToday,
    const std::vector<FocusPrompts::Placement>& placements, const std::vector<Key>& skipped,
    const IndexSnapshot& snapshot)
{
    return rankedQueue(candidates, setToday, placements, skipped, snapshot);
}

// Each result entry is a position in `keys`. Unlike the queue, placed entries start at their given
// place, so one can be named as `behind` before its own move. For keys A, B, C, placing C behind A
// gives 0, 2, 1.
std::vector<size_t> TaskList::placedOrder(const std::vector<Key>& keys,
                                          const std::vector<FocusPrompts::Placement>& placements)
{
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t(0));
    for (const FocusPrompts::Placement& placement : placements) {
        const auto key = [&](size_t at) { return keys[at] == placement.key; };
        const auto placed = std::find_if(order.begin(), order.end(), key);
        if (placed == order.end()) continue;
        // Read before the erase, which invalidates `placed`; `to` is likewise taken only
        // afterwards.
        const size_t moving = *placed;
        order.erase(placed);
        auto to = order.begin();
        if (placement.behind) {
            const auto behind = std::find_if(order.begin(), order.end(), [&](size_t at) {
                return keys[at] == *placement.behind;
            });
            if (behind != order.end()) to = behind + 1;
        }
        order.insert(to, moving);
    }
    return order;
}

// The skip step alone: the order of the remaining items is kept and nothing is ranked again.
std::vector<IndexedItem> TaskList::skipping(const std::vector<IndexedItem>& items,
                                            const std::vector<Key>& skipped)
{
    return skippedLast(items, skipped);
}

std::vector<TaskList::SharedItem> TaskList::skippingRows(const std::vector<SharedItem>& items,
                                                         const std::vector<Key>& skipped)
{
    return skippedLast(items, skipped);
}

}  // namespace quorlen
