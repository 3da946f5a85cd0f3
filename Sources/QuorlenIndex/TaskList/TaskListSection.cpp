/*
 * Derives a section's identity, its done state and an item's phase from its fields and side
 * record, changing neither.
 */
#include "TaskList/TaskListSection.h"

namespace quorlen {

QString TaskListSection::id() const
{
    // The spellings here must match those of `TaskList::sectionID`: ranking compares the two to
    // raise a section, and the tests tally to pick its items.
    if (phases()) return QStringLiteral("plan#") + file.root + u'/' + file.path;
    if (showsSources) return QStringLiteral("tagged#") + title;
    const QString line = heading ? QString::number(heading->item.line) : QStringLiteral("-1");
    return file.root + u'/' + file.path + u'#' + line + u'#' + title;
}

bool TaskListSection::isDone() const
{
    // Without the check for rows, an empty section would pass the loop as done.
    if (!heading || rows.empty()) return false;
    for (const TaskListSharedItem& row : rows)
        if (!row->item.isDone()) return false;
    return true;
}

std::vector<TaskListSharedItem> TaskListSection::finished() const
{
    std::vector<TaskListSharedItem> result;
    for (const TaskListSharedItem& row : rows)
        if (row->item.isDone()) result.push_back(row);
    const std::vector<TaskListSharedItem>& held = heldFinished();
    result.insert(result.end(), held.begin(), held.end());
    return result;
}

std::optional<qsizetype> TaskListSection::phase(const IndexedItem& item) const
{
    const std::optional<std::vector<Plan::Phase>>& all = phases();
    if (!all || item.root != file.root || item.item.path != file.path) return std::nullopt;
    for (qsizetype index = qsizetype(all->size()) - 1; index >= 0; --index)
        if ((*all)[size_t(index)].line <= item.item.line) return index;
    return std::nullopt;
}

}  // namespace quorlen
