#include "Snapshot/TaskListSearchEntries.h"

#include <algorithm>

namespace quorlen {

TaskListSearchEntries::TaskListSearchEntries(std::vector<TaskListSearchEntry> entries)
{
    m_index.reserve(entries.size());
    for (const TaskListSearchEntry& entry : entries) m_index.push_back(entry.index);
    m_entries = SharedRuns<TaskListSearchEntry>(std::move(entries));
}

TaskListSearchEntries TaskListSearchEntries::carried(const TaskListSearchEntries& before,
                                                     const ItemCarry& carry,
                                                     std::vector<TaskListSearchEntry> made,
                                                     size_t count)
{
    const std::vector<std::uint32_t>& fresh = carry.fresh();
    TaskListSearchEntries entries;
    std::vector<std::ptrdiff_t> picks;
    picks.reserve(before.size() + made.size());
    entries.m_index.reserve(before.size() + made.size());
    std::vector<TaskListSearchEntry> own;
    own.reserve(made.size());
    auto next = made.begin();
    const auto freshTo = [&](size_t end) {
        for (; next != made.end() && fresh[size_t(next->index)] < end; ++next) {
            entries.m_index.push_back(qsizetype(fresh[size_t(next->index)]));
            picks.push_back(-1);
            own.push_back(std::move(*next));
        }
    };
    const auto firstFrom = [&](size_t from, qsizetype item) {
        return size_t(std::lower_bound(before.m_index.begin() + std::ptrdiff_t(from),
                                       before.m_index.end(), item) -
                      before.m_index.begin());
    };
    for (const ItemCarry::Stretch& stretch : carry.stretches()) {
        freshTo(stretch.item);
        const size_t first = firstFrom(0, qsizetype(stretch.earlierItem));
        const size_t last = firstFrom(first, qsizetype(stretch.earlierItem + stretch.items));
        const qsizetype shift = qsizetype(stretch.item) - qsizetype(stretch.earlierItem);
        for (size_t at = first; at < last; ++at) {
            entries.m_index.push_back(before.m_index[at] + shift);
            picks.push_back(std::ptrdiff_t(at));
        }
    }
    freshTo(count);
    entries.m_entries =
        SharedRuns<TaskListSearchEntry>::merged(&before.m_entries, std::move(own), picks);
    return entries;
}

bool TaskListSearchEntries::operator==(const TaskListSearchEntries& other) const
{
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
