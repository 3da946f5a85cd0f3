#include "TaskList/TaskListSection.h"

namespace quorlen {

QString TaskListSection::id() const
{
    if (phases) return QStringLiteral("plan#") + file.root + u'/' + file.path;
    if (showsSources) return QStringLiteral("tagged#") + title;
    const QString line = heading ? QString::number(heading->item.line) : QStringLiteral("-1");
    return file.root + u'/' + file.path + u'#' + line + u'#' + title;
}

bool TaskListSection::isDone() const
{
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
    result.insert(result.end(), heldFinished.begin(), heldFinished.end());
    return result;
}

std::optional<qsizetype> TaskListSection::phase(const IndexedItem& item) const
{
    if (!phases || item.root != file.root || item.item.path != file.path) return std::nullopt;
    for (qsizetype index = qsizetype(phases->size()) - 1; index >= 0; --index)
        if ((*phases)[size_t(index)].line <= item.item.line) return index;
    return std::nullopt;
}

}  // namespace quorlen
