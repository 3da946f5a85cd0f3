/*
 * Spreads the edited-files hash into a vector by file number, working outside the lock, so two
 * threads may both build and the later one's answer stays.
 */
#include "TaskList/TaskListEditedFiles.h"

#include "TaskList/TaskListFileIndex.h"

namespace quorlen {

std::shared_ptr<const TaskListEditedFiles::Made> TaskListEditedFiles::of(
    const TaskListFileIndex& index, const Editing& editing) const
{
    {
        std::lock_guard lock(m_lock);
        if (m_last && m_last->editing.isSharedWith(editing)) return m_last;
    }
    auto made = std::make_shared<Made>();
    // Copied before the loop: the pointers below lead into this copy, which Made keeps alive with
    // them.
    made->editing = editing;
    made->edited.assign(index.files.size(), nullptr);
    for (auto entry = made->editing.constBegin(); entry != made->editing.constEnd(); ++entry)
        if (const std::span<const qsizetype> at = index.positions(entry.key()); !at.empty())
            made->edited[size_t(index.file(at.front()))] = &entry.value();
    std::shared_ptr<const Made> answer = std::move(made);
    std::lock_guard lock(m_lock);
    m_last = answer;
    return answer;
}

}  // namespace quorlen
