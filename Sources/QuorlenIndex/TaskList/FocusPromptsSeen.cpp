#include "TaskList/FocusPromptsSeen.h"

namespace quorlen {

FocusPromptsSeen::Marks FocusPromptsSeen::Marks::of(const FocusPrompts& record)
{
    return {record.firstSeen, record.placements, record.skips};
}

void FocusPromptsSeen::Marks::into(FocusPrompts& record) const
{
    record.firstSeen = firstSeen;
    record.placements = placements;
    record.skips = skips;
}

FocusPromptsSeen::Result FocusPromptsSeen::saw(const FocusPrompts& record,
                                               const QSet<TaskListKey>& open,
                                               const QSet<TaskListKey>& kept, const QString& day)
{
    const Marks marks = Marks::of(record);
    // `saw` gives the same answer when run on its own result, so a record that already holds
    // the remembered result counts as seen too (the usual case once the result was stored).
    if (m_memo && m_memo->day == day && m_memo->open == open && m_memo->kept == kept &&
        (marks == m_memo->after || marks == m_memo->before)) {
        Result result{record, m_memo->fresh};
        m_memo->after.into(result.prompts);
        return result;
    }

    ++m_worked;
    Result result{record, {}};
    QSet<TaskListKey> keys = open;
    keys.unite(kept);
    result.fresh = result.prompts.saw(keys, day);
    Marks after = Marks::of(result.prompts);
    // Share the record's own data when nothing changed, so later comparisons stay immediate.
    if (after == marks) after = marks;
    m_memo = Memo{open, kept, day, marks, after, result.fresh};
    after.into(result.prompts);
    return result;
}

}  // namespace quorlen
