#include "Snapshot/TaskListSearchEntries.h"

#include <algorithm>

namespace quorlen {

TaskListSearchEntries::TaskListSearchEntries(std::vector<TaskListSearchEntry> entries)
{
    std::vector<Fields> fields;
    fields.reserve(entries.size());
    m_index.reserve(entries.size());
    for (TaskListSearchEntry& entry : entries) {
        fields.push_back({std::move(entry.place), std::move(entry.haystack)});
        m_index.push_back(entry.index);
    }
    m_fields = SharedRuns<Fields>(std::move(fields));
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
    std::vector<Fields> own;
    own.reserve(made.size());
    auto next = made.begin();
    const auto freshTo = [&](size_t end) {
        for (; next != made.end() && fresh[size_t(next->index)] < end; ++next) {
            entries.m_index.push_back(qsizetype(fresh[size_t(next->index)]));
            picks.push_back(-1);
            own.push_back({std::move(next->place), std::move(next->haystack)});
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
    entries.m_fields = SharedRuns<Fields>::merged(&before.m_fields, std::move(own), picks);
    return entries;
}

bool TaskListSearchEntries::operator==(const TaskListSearchEntries& other) const
{
    return m_index == other.m_index && m_fields == other.m_fields;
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
