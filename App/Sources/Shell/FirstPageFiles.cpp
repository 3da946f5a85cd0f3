/*
 * Walks task lists in page order and collects the files their first rows are drawn from. One
 * `Gather` serves a whole call: its `seen` and `files` carry on from list to list, while `left`,
 * the rows still allowed, starts afresh for each. The snapshot overload builds its two lists
 * itself and ends in the same walk.
 */
#include "Shell/FirstPageFiles.h"

#include <QSet>

namespace quorlen {

namespace {

struct Gather {
    std::vector<RootPath> files;
    QSet<RootPath> seen;
    qsizetype left = 0;

    void file(const RootPath& path)
    {
        // An empty path names no file, and a file met again keeps its first position.
        if (path.path.isEmpty() || seen.contains(path)) return;
        seen.insert(path);
        files.push_back(path);
    }
    void item(const IndexedItem& item) { file(RootPath{item.root, item.item.path}); }
    // A row of the page: counts towards the screen.
    void row(const IndexedItem& row)
    {
        // A row is counted even when its file is already known: with `left` at 2, two rows of one
        // file use it up and add one file.
        if (left <= 0) return;
        --left;
        item(row);
    }
    void list(const TaskList& list)
    {
        if (list.focus) item(*list.focus);
        for (const IndexedItem& p0 : list.p0) row(p0);
        for (const IndexedItem& queued : list.queue) row(queued);
        for (const TaskList::Group& group : list.groups) {
            // The focus, section files and headings do not count as rows, so without these checks
            // the groups past the limit would still add theirs.
            if (left <= 0) return;
            if (group.focus) item(*group.focus);
            for (const TaskList::Section& section : group.sections) {
                if (left <= 0) return;
                file(section.file);
                if (section.heading) item(section.heading.get());
                for (const TaskList::SharedItem& shown : section.rows) row(shown.get());
            }
        }
    }
};

}  // namespace

std::vector<RootPath> FirstPageFiles::of(const TaskList& list, qsizetype rows)
{
    return of(std::vector<const TaskList*>{&list}, rows);
}

std::vector<RootPath> FirstPageFiles::of(const std::vector<const TaskList*>& lists, qsizetype rows)
{
    Gather gather;
    for (const TaskList* list : lists) {
        if (!list) continue;
        gather.left = rows;
        gather.list(*list);
    }
    // A member of a local is not moved on return by itself; without the move the vector would be
    // copied.
    return std::move(gather.files);
}

std::vector<RootPath> FirstPageFiles::of(const IndexSnapshot& snapshot, const QDateTime& now,
                                         const Calendar& calendar, qsizetype rows)
{
    std::vector<TaskList> lists;
    for (const TaskList::Scope& scope : {TaskList::Scope::today(), TaskList::Scope::all()}) {
        TaskList::Request request;
        request.scope = scope;
        request.budget = TaskList::Budget::today();
        request.now = now;
        request.calendar = calendar;
        lists.push_back(TaskList::build(snapshot, request));
    }
    // The addresses are taken only once both lists are in, since a growing vector moves its
    // elements.
    return of(std::vector<const TaskList*>{&lists[0], &lists[1]}, rows);
}

}  // namespace quorlen
