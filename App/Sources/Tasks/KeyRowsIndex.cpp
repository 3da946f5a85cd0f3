#include "Tasks/KeyRowsIndex.h"

#include <algorithm>

namespace quorlen {

std::shared_ptr<const KeyRowsIndex::Rows> KeyRowsIndex::rows(
    const TaskList& list, const std::shared_ptr<const TaskList>& shared)
{
    // The rows of a list let go of go with it: they point into it.
    std::erase_if(m_kept, [](const Kept& kept) { return kept.list.expired(); });
    // A list still held at the same place is the same list: one freed and another made where
    // it was cannot be, while the kept hold on it lives.
    const auto found = std::ranges::find_if(m_kept, [&](const Kept& kept) {
        const auto held = kept.list.lock();
        return held && held.get() == &list;
    });
    if (found != m_kept.end()) {
        std::rotate(m_kept.begin(), found, found + 1);
        return m_kept.front().rows;
    }
    auto walked = std::make_shared<const Rows>(ListQueries::keyRows(list));
    if (shared && shared.get() == &list) {
        m_kept.insert(m_kept.begin(), Kept{shared, walked});
        if (m_kept.size() > keptLists) m_kept.resize(keptLists);
    }
    return walked;
}

}  // namespace quorlen
