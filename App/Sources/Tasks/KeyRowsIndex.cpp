#include "Tasks/KeyRowsIndex.h"

namespace quorlen {

std::shared_ptr<const KeyRowsIndex::Rows> KeyRowsIndex::rows(
    const TaskList& list, const std::shared_ptr<const TaskList>& shared)
{
    // A list still held at the same place is the same list: one freed and another made where
    // it was cannot be, while the kept hold on it lives.
    if (const auto kept = m_list.lock(); kept && kept.get() == &list) return m_rows;
    m_list.reset();
    m_rows.reset();
    auto walked = std::make_shared<const Rows>(ListQueries::keyRows(list));
    if (shared && shared.get() == &list) {
        m_list = shared;
        m_rows = walked;
    }
    return walked;
}

}  // namespace quorlen
