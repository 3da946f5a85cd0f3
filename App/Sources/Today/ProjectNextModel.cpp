/*
 * Holds the data side of a project's page as static functions with no state of their own: one
 * flattens a list into rows, others word the link counts or build view keys. Only taskCount()
 * reads the live task state.
 */
#include "Today/ProjectNextModel.h"

#include "Tasks/TasksDetail.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksState.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The folder's id and the path apart by a character neither holds.
QString named(const QString& prefix, const RootPath& project)
{
    // Without the separator, root "ab" with path "c" and root "a" with path "bc" would give the
    // same key.
    return prefix + project.root + QChar(u'\0') + project.path;
}

QString counted(qsizetype count, const QString& one, const QString& many)
{
    // Only 1 takes the singular; 0 gives "All 0 tasks".
    return count == 1 ? u"1 "_s + one : u"All "_s + QString::number(count) + u' ' + many;
}

}  // namespace

// Null rows are skipped and the list's order is kept. Each entry holds its own copy of the item,
// so it stays valid after the list is gone.
std::vector<ProjectNextModel::Entry> ProjectNextModel::entries(const TaskList& list)
{
    std::vector<Entry> made;
    for (const TaskList::Group& group : list.groups) {
        const QString id = group.id();
        for (const TaskList::Section& section : group.sections)
            for (const TaskList::SharedItem& row : section.rows)
                if (row) made.push_back(Entry{TaskList::key(row.get()), row.get(), id});
    }
    return made;
}

QString ProjectNextModel::tasksLink(qsizetype count)
{
    return counted(count, u"task"_s, u"tasks"_s);
}

QString ProjectNextModel::draftsLink(qsizetype count)
{
    return counted(count, u"draft"_s, u"drafts"_s);
}

QString ProjectNextModel::copiesLink(qsizetype count)
{
    return counted(count, u"copy"_s, u"copies"_s);
}

QString ProjectNextModel::nextView(const RootPath& project)
{
    return named(u"next|"_s, project);
}

QString ProjectNextModel::focusPageView(const RootPath& project)
{
    return named(u"focus-page|"_s, project);
}

QString ProjectNextModel::focusDetailView(const RootPath& project)
{
    return named(u"focus-detail|"_s, project);
}

// `open` is the caller's own count, used only when the project has no tally.
qsizetype ProjectNextModel::taskCount(TasksHandle tasks, const RootPath& project, qsizetype open)
{
    if (const auto tally = tasks.state().detail().projectTally(project))
        return qsizetype(tasks.state().focusQueue().openTasks(*tally).size());
    return open;
}

}  // namespace quorlen
