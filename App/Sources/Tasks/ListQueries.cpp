/*
 * Walks a built list's focus, #p0 rows and nested group sections to answer where rows stand and
 * how two lists differ. Rows are matched in three ways: by task key, by text and file for held
 * rows, and by file and line for edits made in place. Some answers point into the list given and
 * live only as long as it does; others are copies. Where a row is drawn more than once, the first
 * in list order decides a lookup.
 */
#include "Tasks/ListQueries.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen::ListQueries {

namespace {

template <class Visit>
void eachGroupRow(const TaskList& list, Visit visit)
{
    for (const TaskList::Group& group : list.groups)
        for (const TaskList::Section& section : group.sections)
            for (const TaskList::SharedItem& row : section.rows) visit(row.get());
}

// Line and heading are left out, so a held row is still found after lines above it come or go. Two
// rows of one file with equal text cannot be told apart.
bool sameRow(const TasksHold::Row& row, const IndexedItem& item)
{
    return row.text == item.item.anchor.text && row.file.path == item.item.path &&
           row.file.root == item.root;
}

QString linePlace(const IndexedItem& item)
{
    return item.root + u'/' + item.item.path + u'#' + QString::number(item.item.line);
}

}  // namespace

std::vector<GroupRow> keyRows(const TaskList& list)
{
    // Static, because the rows returned point at this group after the call ends; their item
    // pointers last only while `list` does.
    static const TaskList::Group p0 = TaskList::p0Group();
    std::vector<GroupRow> rows;
    rows.reserve(size_t(keyRowCount(list)));
    for (const IndexedItem& item : list.p0) rows.push_back(GroupRow{&item, &p0});
    for (const TaskList::Group& group : list.groups)
        for (const TaskList::Section& section : group.sections)
            for (const TaskList::SharedItem& row : section.rows)
                rows.push_back(GroupRow{&row.get(), &group});
    return rows;
}

qsizetype keyRowCount(const TaskList& list)
{
    qsizetype count = qsizetype(list.p0.size());
    for (const TaskList::Group& group : list.groups)
        for (const TaskList::Section& section : group.sections)
            count += qsizetype(section.rows.size());
    return count;
}

// A task drawn in several places, say as the focus and in a group, comes once for each; `listRows`
// is the one that drops repeats.
std::vector<IndexedItem> allRows(const TaskList& list)
{
    std::vector<IndexedItem> rows;
    if (list.focus) rows.push_back(*list.focus);
    rows.insert(rows.end(), list.p0.begin(), list.p0.end());
    eachGroupRow(list, [&](const IndexedItem& item) { rows.push_back(item); });
    return rows;
}

std::vector<IndexedItem> groupRows(const TaskList& list)
{
    std::vector<IndexedItem> rows;
    eachGroupRow(list, [&](const IndexedItem& item) { rows.push_back(item); });
    return rows;
}

std::vector<IndexedItem> listRows(const TaskList& list)
{
    std::vector<IndexedItem> rows;
    QSet<TaskListKey> seen;
    eachGroupRow(list, [&](const IndexedItem& item) {
        const TaskListKey key = TaskList::key(item);
        // A task drawn in two sections keeps its first position.
        if (seen.contains(key)) return;
        seen.insert(key);
        rows.push_back(item);
    });
    return rows;
}

QSet<TaskListKey> newRows(const std::vector<IndexedItem>& items,
                          const std::vector<IndexedItem>& previous)
{
    QSet<TaskListKey> before;
    QHash<QString, TaskListKey> byPlace;
    for (const IndexedItem& item : previous) {
        const TaskListKey key = TaskList::key(item);
        before.insert(key);
        const QString place = linePlace(item);
        // When several earlier rows share a line, the first one's key stands for it.
        if (!byPlace.contains(place)) byPlace.insert(place, key);
    }
    QSet<TaskListKey> now;
    // All current keys are gathered before any row is judged, since the test below asks whether an
    // earlier row survives anywhere in the new list, even further down.
    for (const IndexedItem& item : items) now.insert(TaskList::key(item));
    QSet<TaskListKey> arrived;
    for (const IndexedItem& item : items) {
        const TaskListKey key = TaskList::key(item);
        if (before.contains(key)) continue;
        // The same line with its text changed: the earlier row at that place is gone.
        const auto earlier = byPlace.constFind(linePlace(item));
        if (earlier != byPlace.cend() && !now.contains(*earlier)) continue;
        arrived.insert(key);
    }
    return arrived;
}

// Only the focus gives "card"; the #p0 rows are not looked at, which is why `moves` checks them
// apart. The index counts from 0 within its section, so a row put in above changes the place of
// those after it.
std::optional<QString> place(const TasksHold::Row& row, const TaskList& list)
{
    if (list.focus && sameRow(row, *list.focus)) return u"card"_s;
    for (const TaskList::Group& group : list.groups) {
        for (const TaskList::Section& section : group.sections) {
            for (size_t index = 0; index < section.rows.size(); ++index)
                if (sameRow(row, section.rows[index].get()))
                    return group.id() + u'|' + section.id() + u'|' + QString::number(index);
        }
    }
    return std::nullopt;
}

// `hold.list` must be set, as it is read without a check. A row can end up in both vectors.
Moves moves(const TasksHold& hold, const TaskList& list)
{
    Moves moves;
    for (const TasksHold::Row& row : hold.items) {
        // Absent from both lists compares equal and is no move; leaving the list or entering it is
        // one.
        if (place(row, *hold.list) != place(row, list)) moves.rows.push_back(row);
        const auto inP0 = [&](const TaskListRows& p0) {
            return std::any_of(p0.begin(), p0.end(),
                               [&](const IndexedItem& item) { return sameRow(row, item); });
        };
        // Counts only rows that left the #p0 rows, not rows that joined them.
        if (inP0(hold.list->p0) && !inP0(list.p0)) moves.card.push_back(row);
    }
    return moves;
}

std::optional<RootPath> pageLink(const std::optional<RootPath>& project,
                                 const TaskList::Scope& scope)
{
    if (!project) return std::nullopt;
    // A project's own page would otherwise link to itself.
    if (scope.isProject() && scope.project == *project) return std::nullopt;
    return project;
}

// The result refers either to `group` or to a group inside `list`, so it must not outlive them.
const TaskList::Group& home(const IndexedItem& item, const TaskList::Group& group,
                            const TaskList& list)
{
    if (group.id() != TaskList::p0GroupID()) return group;
    // Each #p0 row of a page looks through every row drawn: the fields are compared in place,
    // cheapest first, rather than a key made (and its texts copied) for every row.
    const auto same = [&item](const IndexedItem& row) {
        return row.item.anchor.text == item.item.anchor.text && row.item.path == item.item.path &&
               row.root == item.root && row.item.anchor.heading == item.item.anchor.heading;
    };
    for (const TaskList::Group& candidate : list.groups)
        for (const TaskList::Section& section : candidate.sections)
            for (const TaskList::SharedItem& row : section.rows)
                if (same(row.get())) return candidate;
    // No group draws the row, so it stays with the #p0 group it came from.
    return group;
}

}  // namespace quorlen::ListQueries
