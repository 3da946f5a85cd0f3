/*
 * Collects the tasks to list under a focus, grouped into sections that carry a title and a place
 * to open. `ofTask` gathers the siblings of one task from the snapshot, while `ofBlock` starts
 * from tasks it is given. Both drop tasks that are not open, except the task itself in `ofTask`
 * and those named in `finished` in `ofBlock`.
 */
#include "Today/FocusChildRows.h"

#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString lastComponent(const QString& path)
{
    // Everything after the last slash: "notes/today.md" gives "today.md", and a path without a
    // slash stays whole.
    return path.section(u'/', -1);
}

bool isOpen(const IndexedItem& item)
{
    return item.item.status == ItemStatus::open;
}

}  // namespace

FocusChildRows::ChildSection FocusChildRows::ofTask(const IndexedItem& item,
                                                    const IndexSnapshot& snapshot)
{
    const RootPath file{item.root, item.item.path};
    const TaskListKey key = TaskList::key(item);
    ChildSection section{TaskList::sectionTitle(item, std::nullopt),
                         lastComponent(item.item.path),
                         file,
                         std::nullopt,
                         {}};
    const SnapshotItems& items = snapshot.items();
    // The file's items come by line already, the snapshot's order kept on equal lines.
    for (const qsizetype at : TaskListFileIndex::of(snapshot).positions(file)) {
        const IndexedItem& candidate = items[size_t(at)];
        const Item& sibling = candidate.item;
        if (sibling.section != item.item.section) continue;
        if (sibling.kind != ItemKind::todo && sibling.kind != ItemKind::bug) continue;
        if (sibling.source.kind == ItemSource::Kind::taggedHeading) continue;
        // A task that is no longer open stays in only if it is the one asked about, so it doesn't
        // vanish from its own list.
        if (!isOpen(candidate) && TaskList::key(candidate) != key) continue;
        section.tasks.push_back(candidate);
    }
    if (!section.tasks.empty()) {
        // Takes the first listed task's line, but at least 1: 0 gives 1 and 12 gives 12. With no
        // tasks the line stays unset.
        const qint64 first = section.tasks.front().item.line;
        section.line = first >= 1 ? first : 1;
    }
    return section;
}

std::vector<FocusChildRows::ChildSection> FocusChildRows::ofBlock(
    const IndexedItem& item, const std::vector<IndexedItem>& blockTasks,
    const QSet<TaskListKey>& finished, const std::function<QString(const IndexedItem&)>& placeName)
{
    std::vector<IndexedItem> shown;
    for (const IndexedItem& task : blockTasks)
        if (isOpen(task) || finished.contains(TaskList::key(task))) shown.push_back(task);

    const RootPath file{item.root, item.item.path};
    if (item.fileFocus && item.fileFocus->p0s) {
        std::vector<ChildSection> sections;
        for (const IndexedItem& task : shown) {
            const QString place = placeName(task);
            // Sections come in the order their places first appear, and each keeps the file and
            // line of the first task found there.
            auto found = std::ranges::find(sections, place, &ChildSection::title);
            if (found == sections.end()) {
                sections.push_back(ChildSection{place,
                                                std::nullopt,
                                                RootPath{task.root, task.item.path},
                                                qint64(task.item.line) + 1,
                                                {}});
                // `push_back` may move the vector's storage, so the iterator is taken anew.
                found = sections.end() - 1;
            }
            found->tasks.push_back(task);
        }
        return sections;
    }

    const QString name = lastComponent(item.item.path);
    const bool heading = item.fileFocus && item.fileFocus->heading;
    // The stored line is raised by one: 41 in today.md gives "today.md:42".
    const qint64 line = qint64(item.item.line) + 1;
    return {ChildSection{heading ? item.fileFocus->heading->title : name,
                         name + u':' + QString::number(line), file, line, std::move(shown)}};
}

}  // namespace quorlen
