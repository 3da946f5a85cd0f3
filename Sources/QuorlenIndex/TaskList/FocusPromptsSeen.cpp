#include "TaskList/FocusPromptsSeen.h"

#include <algorithm>
#include <utility>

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

namespace {

// Whether both sets are one set's data: immediate, where comparing them key by key is not.
bool sharesData(const QSet<TaskListKey>& a, const QSet<TaskListKey>& b)
{
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
    return a.size() == b.size() && &*a.cbegin() == &*b.cbegin();
}

}  // namespace

bool FocusPromptsSeen::same(QSet<TaskListKey>& remembered, const QSet<TaskListKey>& asked)
{
    if (sharesData(remembered, asked)) return true;
    ++m_comparedByKey;
    if (!(remembered == asked)) return false;
    remembered = asked;
    return true;
}

bool FocusPromptsSeen::same(Marks& remembered, const Marks& asked)
{
    const bool shared = remembered.firstSeen.has_value() == asked.firstSeen.has_value() &&
                        (!asked.firstSeen || remembered.firstSeen->isSharedWith(*asked.firstSeen));
    if (!shared) ++m_comparedByKey;
    if (!(remembered == asked)) return false;
    remembered.firstSeen = asked.firstSeen;
    return true;
}

FocusPromptsSeen::Result FocusPromptsSeen::saw(const FocusPrompts& record,
                                               const QSet<TaskListKey>& open,
                                               const QSet<TaskListKey>& kept, const QString& day)
{
    const Marks marks = Marks::of(record);
    // `saw` gives the same answer when run on its own result, so a record that already holds
    // the remembered result counts as seen too (the usual case once the result was stored).
    if (m_memo && m_memo->day == day && same(m_memo->open, open) && same(m_memo->kept, kept) &&
        (same(m_memo->after, marks) || same(m_memo->before, marks))) {
        Result result{record, m_memo->fresh};
        m_memo->after.into(result.prompts);
        return result;
    }

    ++m_worked;
    if (auto moved = movedFrom(record, marks, open, kept, day)) {
        ++m_moved;
        return std::move(*moved);
    }
    Result result{record, {}};
    // The kept keys are a handful, mostly among the open ones already: the open set is taken
    // as it is unless one is not, as copying thousands of keys costs more than the look.
    const bool keptAmongOpen =
        std::ranges::all_of(kept, [&](const TaskListKey& key) { return open.contains(key); });
    QSet<TaskListKey> keys = open;
    if (!keptAmongOpen) keys.unite(kept);
    result.fresh = result.prompts.saw(keys, day);
    Marks after = Marks::of(result.prompts);
    // Share the record's own data when nothing changed, so later comparisons stay immediate.
    if (after == marks) after = marks;
    m_memo = Memo{open, kept, day, marks, after, result.fresh};
    after.into(result.prompts);
    return result;
}

std::optional<FocusPromptsSeen::Result> FocusPromptsSeen::movedFrom(const FocusPrompts& record,
                                                                    const Marks& marks,
                                                                    const QSet<TaskListKey>& open,
                                                                    const QSet<TaskListKey>& kept,
                                                                    const QString& day)
{
    if (!m_memo || m_memo->day != day || !m_memo->after.firstSeen) return std::nullopt;
    if (!same(m_memo->kept, kept) || !same(m_memo->after, marks)) return std::nullopt;
    // The remembered marks hold one entry for each remembered open or kept key: a line ticked or
    // added changes the entries of its key alone, where working it out again would look through
    // thousands.
    QList<TaskListKey> gone;
    for (const TaskListKey& key : std::as_const(m_memo->open))
        if (!open.contains(key) && !kept.contains(key)) gone.push_back(key);
    QList<TaskListKey> came;
    for (const TaskListKey& key : open)
        if (!m_memo->open.contains(key) && !kept.contains(key)) came.push_back(key);

    Result result{record, m_memo->fresh};
    QHash<TaskListKey, QString>& seen = *(result.prompts.firstSeen = m_memo->after.firstSeen);
    for (const TaskListKey& key : gone) {
        seen.remove(key);
        result.fresh.remove(key);
    }
    // A key first seen today, as the record has been read before.
    for (const TaskListKey& key : came) {
        seen.insert(key, day);
        result.fresh.insert(key);
    }
    result.prompts.placements = m_memo->after.placements;
    if (result.prompts.placements)
        std::erase_if(*result.prompts.placements, [&](const FocusPrompts::Placement& placement) {
            return !open.contains(placement.key) && !kept.contains(placement.key) &&
                   placement.day != day;
        });
    result.prompts.skips = m_memo->after.skips;
    const Marks after = Marks::of(result.prompts);
    m_memo = Memo{open, kept, day, marks, after, result.fresh};
    return result;
}

}  // namespace quorlen
