/*
 * Keeps search entries as two parallel lists, item positions and haystacks, and reads an entry's
 * file and line from the items when asked instead of storing them. The constructor splits finished
 * entries into those lists. carried makes a list for a new set of items from an earlier one:
 * surviving entries have their positions shifted and their haystacks taken over, and newly made
 * entries are woven between them. It searches the earlier positions by bisection, so they must be
 * in ascending order.
 */
#include "Snapshot/TaskListSearchEntries.h"

#include <algorithm>

namespace quorlen {

TaskListSearchEntries::TaskListSearchEntries(std::vector<TaskListSearchEntry> entries,
                                             std::shared_ptr<const SnapshotItems> items)
    : m_items(std::move(items))
{
    m_index.reserve(entries.size());
    std::vector<SearchQuery::Haystack> haystacks;
    haystacks.reserve(entries.size());
    for (TaskListSearchEntry& entry : entries) {
        Q_ASSERT(placeOf(entry.index) == entry.place);
        m_index.push_back(entry.index);
        haystacks.push_back(std::move(entry.haystack));
    }
    m_haystacks = SharedRuns<SearchQuery::Haystack>(std::move(haystacks));
}

TaskListPlace TaskListSearchEntries::placeOf(qsizetype index) const
{
    const IndexedItem& item = (*m_items)[size_t(index)];
    return {RootPath{item.root, item.item.path}, item.item.line};
}

TaskListPlace TaskListSearchEntries::place(size_t at) const
{
    return placeOf(m_index[at]);
}

TaskListSearchEntries TaskListSearchEntries::carried(const TaskListSearchEntries& before,
                                                     const ItemCarry& carry,
                                                     std::vector<TaskListSearchEntry> made,
                                                     std::shared_ptr<const SnapshotItems> items)
{
    const std::vector<std::uint32_t>& fresh = carry.fresh();
    const size_t count = items->size();
    TaskListSearchEntries entries;
    entries.m_items = std::move(items);
    std::vector<std::ptrdiff_t> picks;
    picks.reserve(before.size() + made.size());
    entries.m_index.reserve(before.size() + made.size());
    std::vector<SearchQuery::Haystack> own;
    own.reserve(made.size());
    auto next = made.begin();
    // An entry in made gives its item as a position in fresh, which holds the position in the new
    // list. Each pick of -1 makes merged take the next haystack of own, so both must be appended
    // in step.
    const auto freshTo = [&](size_t end) {
        for (; next != made.end() && fresh[size_t(next->index)] < end; ++next) {
            entries.m_index.push_back(qsizetype(fresh[size_t(next->index)]));
            Q_ASSERT(entries.placeOf(entries.m_index.back()) == next->place);
            picks.push_back(-1);
            own.push_back(std::move(next->haystack));
        }
    };
    const auto firstFrom = [&](size_t from, qsizetype item) {
        return size_t(std::lower_bound(before.m_index.begin() + std::ptrdiff_t(from),
                                       before.m_index.end(), item) -
                      before.m_index.begin());
    };
    for (const ItemCarry::Stretch& stretch : carry.stretches()) {
        freshTo(stretch.item);
        // Bisects from the start, so stretches need not take earlier items in rising order. With
        // earlierItem 10, items 5 and item 12, the entries on items 10 to 14 are taken and shifted
        // by 2; items without an entry add nothing.
        const size_t first = firstFrom(0, qsizetype(stretch.earlierItem));
        const size_t last = firstFrom(first, qsizetype(stretch.earlierItem + stretch.items));
        const qsizetype shift = qsizetype(stretch.item) - qsizetype(stretch.earlierItem);
        for (size_t at = first; at < last; ++at) {
            entries.m_index.push_back(before.m_index[at] + shift);
            picks.push_back(std::ptrdiff_t(at));
        }
    }
    freshTo(count);
    entries.m_haystacks =
        SharedRuns<SearchQuery::Haystack>::merged(&before.m_haystacks, std::move(own), picks);
    return entries;
}

bool TaskListSearchEntries::operator==(const TaskListSearchEntries& other) const
{
    // Equal positions also mean equal sizes, so the loop can index both lists. Places are still
    // compared, since each list reads them from its own items.
    if (m_index != other.m_index) return false;
    for (size_t at = 0; at < size(); ++at) {
        if (place(at) != other.place(at) || haystack(at) != other.haystack(at)) return false;
    }
    return true;
}

bool TaskListSearchEntries::operator==(const std::vector<TaskListSearchEntry>& other) const
{
    if (other.size() != size()) return false;
    for (size_t at = 0; at < size(); ++at) {
        const TaskListSearchEntry& entry = other[at];
        if (entry.index != index(at) || entry.place != place(at) || entry.haystack != haystack(at))
            return false;
    }
    return true;
}

}  // namespace quorlen
