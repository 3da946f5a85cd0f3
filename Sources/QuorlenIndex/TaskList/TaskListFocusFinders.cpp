/*
 * Builds the focus items that stand for a whole file, one heading's section or a project, and
 * lists the tasks behind such an item again. The file and section finders share one pass over a
 * file's positions in the snapshot's index, so their tasks come by line and the first is the next
 * task. The project finder reads the project's located and tagged lists instead, and asks the
 * queue for the next task before choosing one itself. Each finder gathers a FileFocusFacts and
 * hands it to focusBlockItem; blockTasks later reads those facts to tell which items the focus
 * covers.
 */
#include "Model/WellKnownFile.h"
#include "Mutations/SectionFocus.h"
#include "TaskList/FocusBlockItem.h"
#include "TaskList/PlainOrder.h"
#include "TaskList/RowFacts.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"

#include <algorithm>

namespace quorlen {

namespace {

// The given name of the watched folder, else its URL's last component; empty without one.
QString folderLabel(const IndexSnapshot& snapshot, const QString& root)
{
    for (const RootInfo& info : snapshot.roots())
        if (info.id == root) return info.name();
    return QString();
}

// The project's name when the snapshot knows it, else the folder label of the root.
QString placeOf(const IndexSnapshot& snapshot, const std::optional<RootPath>& project,
                const QString& root)
{
    if (project)
        for (const ProjectInfo& info : snapshot.projects())
            if (info.ref == *project) return info.project.name;
    return folderLabel(snapshot, root);
}

// SectionFocus::isOpenTask, read from the item's facts.
bool isOpenTask(const TaskListItemFacts& facts, const QDateTime& now, const Calendar& calendar)
{
    if (!facts.taskOrBug || facts.taggedHeading || facts.isSnoozed(now, calendar)) return false;
    // A test is judged by its state alone: one that has run is not open, whatever `done` says.
    if (facts.test) return *facts.test == TestState::notRun;
    return !facts.done;
}

// The file's open tasks by line; only those strictly inside the heading when one is given.
std::vector<const IndexedItem*> openTasks(const RootPath& file,
                                          const std::optional<SectionFocus::Heading>& heading,
                                          const IndexSnapshot& snapshot, const Clock& clock,
                                          const Calendar& calendar)
{
    // A position from the index serves both `index.facts` and `snapshot.items()`, so the index
    // must be the one of this very snapshot.
    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    // Read once, so that every item of the file is judged snoozed or not at the same moment.
    const QDateTime now = clock.now();
    std::vector<const IndexedItem*> open;
    for (const qsizetype at : index.positions(file)) {
        const IndexedItem& item = snapshot.items()[size_t(at)];
        if (heading && !heading->contains(item.item.line)) continue;
        if (isOpenTask(index.facts[size_t(at)], now, calendar)) open.push_back(&item);
    }
    // The pointers lead into the snapshot's items, so the list must not outlive the snapshot. It
    // is empty for a file without items.
    return open;
}

// The project order of a project's tasks: priority, the file changed last, then by place.
bool projectOrder(const IndexedItem& a, const IndexedItem& b, const IndexSnapshot& snapshot)
{
    const int x = RowFacts::priorityRank(a);
    const int y = RowFacts::priorityRank(b);
    if (x != y) return x < y;
    const QDateTime aChanged = snapshot.changed().value(RowFacts::file(a));
    const QDateTime bChanged = snapshot.changed().value(RowFacts::file(b));
    // Two files without a date compare equal and fall through to the place, as do two tasks of one
    // file. With both dates known the later comes first: a file changed at 10:00 goes before one
    // changed at 9:00.
    if (aChanged != bChanged) {
        if (!bChanged.isValid()) return true;  // no date: the most distant past
        if (!aChanged.isValid()) return false;
        return aChanged > bChanged;
    }
    return RowFacts::placeLess(a, b);
}

}  // namespace

bool TaskList::isProjectTask(const Item& item)
{
    // Only the file's name decides. projectFocus and blockTasks both ask this, so a project's
    // count and its listed tasks leave out the same files.
    return !isNamed(item.path, names(WellKnownFile::tests));
}

std::optional<IndexedItem> TaskList::fileFocus(const RootPath& file, qsizetype line,
                                               const IndexSnapshot& snapshot, const Clock& clock,
                                               const Calendar& calendar)
{
    const std::vector<const IndexedItem*> open =
        openTasks(file, std::nullopt, snapshot, clock, calendar);
    const auto [site, post] = snapshot.postAt(file);
    // A draft is a focus even with nothing to tick; a published post never is.
    if (post ? !post->isDraft : open.empty()) return std::nullopt;

    // The project holding the file, looked up once.
    std::optional<std::optional<RootPath>> containing;
    // The outer optional tells whether the lookup has run, the inner whether it found a project.
    // With one level, a file outside every project would be looked up again on each call.
    const auto holder = [&]() -> const std::optional<RootPath>& {
        if (!containing) containing = snapshot.projectContaining(file);
        return *containing;
    };
    // The first open task's own project wins over the one that contains the file; a file without
    // open tasks, such as an empty draft, has only the latter.
    const std::optional<RootPath> project =
        !open.empty() && open.front()->project ? open.front()->project.optional() : holder();
    FileFocusFacts facts;
    facts.title = post ? post->title : RowFacts::fileName(file.path);
    if (post) {
        facts.place = site->name;
    } else {
        // The place names the project that contains the file, while the source is spelled within
        // the project the tasks name; the two can differ.
        facts.place = placeOf(snapshot, holder(), file.root);
        facts.source = source(file, project);
    }
    facts.open = qint64(open.size());
    if (!open.empty()) {
        facts.next = open.front()->item.displayText();
        facts.nextLine = open.front()->item.line + 1;
    }
    IndexedItem focus = focusBlockItem(file.root, file.path, line, {}, std::move(facts));
    // A focus on a whole file carries no heading, whatever focusBlockItem made of the empty title.
    focus.item.anchor.heading.reset();
    focus.project = project;
    return focus;
}

std::optional<IndexedItem> TaskList::sectionFocus(const RootPath& file,
                                                  const SectionFocus::Heading& heading,
                                                  const IndexSnapshot& snapshot, const Clock& clock,
                                                  const Calendar& calendar)
{
    const std::vector<const IndexedItem*> open =
        openTasks(file, heading, snapshot, clock, calendar);
    if (open.empty()) return std::nullopt;
    const std::optional<RootPath> project =
        open.front()->project ? open.front()->project.optional() : snapshot.projectContaining(file);
    FileFocusFacts facts;
    facts.title = heading.title;
    facts.place = placeOf(snapshot, project, file.root);
    facts.open = qint64(open.size());
    facts.next = open.front()->item.displayText();
    facts.nextLine = open.front()->item.line + 1;
    facts.source = source(file, project);
    // Kept so that blockTasks can later limit the file's items to this section.
    facts.heading = heading;
    IndexedItem focus =
        focusBlockItem(file.root, file.path, heading.line, heading.title, std::move(facts));
    focus.item.section = heading.title;
    focus.project = project;
    return focus;
}

std::optional<IndexedItem> TaskList::projectFocus(const RootPath& project,
                                                  const std::vector<IndexedItem>& others,
                                                  const QSet<Key>& setToday,
                                                  const std::vector<FocusPrompts::Placement>& queue,
                                                  const IndexSnapshot& snapshot, const Clock& clock,
                                                  const Calendar& calendar)
{
    const std::optional<ProjectInfo> info = snapshot.project(project);
    if (!info) return std::nullopt;

    std::vector<const IndexedItem*> tasks;
    QSet<Key> seen;
    QSet<RootPath> files;
    const ProjectLists& lists = snapshot.items(project);
    // A task that is in both lists counts once, by its key, and the located copy is kept because
    // that list is taken first. Five located and three tagged tasks with two in common give six.
    const auto take = [&](const auto& items) {
        for (const IndexedItem& item : items) {
            if (!isProjectTask(item.item) || !SectionFocus::isOpenTask(item.item, clock, calendar))
                continue;
            const Key itemKey = key(item);
            if (seen.contains(itemKey)) continue;
            seen.insert(itemKey);
            files.insert(RowFacts::file(item));
            tasks.push_back(&item);
        }
    };
    take(lists.located);
    take(lists.tagged);

    FileFocusFacts facts;
    facts.title = info->project.name;
    facts.open = qint64(tasks.size());
    facts.files = qint64(files.size());

    // The first queue entry that yields a next task wins; a focus block without a next task or
    // line is passed over.
    for (const IndexedItem& candidate : queueOf(others, setToday, queue, {}, snapshot)) {
        if (!candidate.fileFocus) {
            facts.next = candidate.item.displayText();
            facts.nextLine = candidate.item.line + 1;
            facts.nextFile = RowFacts::file(candidate);
            break;
        }
        if (candidate.fileFocus->next && candidate.fileFocus->nextLine) {
            facts.next = candidate.fileFocus->next;
            facts.nextLine = candidate.fileFocus->nextLine;
            // A project's focus records the file of its next task; file and section focuses leave
            // that unset, so their own file stands in.
            facts.nextFile = candidate.fileFocus->nextFile.value_or(RowFacts::file(candidate));
            break;
        }
    }
    // When the queue offers nothing, the first task in project order is taken. One pass finds it
    // without sorting, and the check for an empty list keeps the dereference valid.
    if (!facts.next && !tasks.empty()) {
        const IndexedItem* first = *std::min_element(
            tasks.begin(), tasks.end(), [&](const IndexedItem* a, const IndexedItem* b) {
                return projectOrder(*a, *b, snapshot);
            });
        facts.next = first->item.displayText();
        facts.nextLine = first->item.line + 1;
        facts.nextFile = RowFacts::file(*first);
    }

    IndexedItem focus = focusBlockItem(project.root, project.path, 1, {}, std::move(facts));
    focus.item.anchor.heading.reset();
    focus.project = project;
    return focus;
}

std::vector<IndexedItem> TaskList::blockTasks(const IndexedItem& focus,
                                              const std::optional<QDateTime>& since,
                                              const IndexSnapshot& snapshot, const Clock& clock,
                                              const Calendar& calendar)
{
    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    const RootPath file = RowFacts::file(focus);
    if (!focus.fileFocus) {
        // A plain item stands for every item of its file with the same key, done or snoozed ones
        // included.
        const Key own = key(focus);
        std::vector<qsizetype> positions;
        for (const qsizetype at : index.positions(file))
            if (key(snapshot.items()[size_t(at)]) == own) positions.push_back(at);
        // The index gives the positions by line, which need not be the snapshot's order.
        std::sort(positions.begin(), positions.end());  // snapshot order
        std::vector<IndexedItem> same;
        for (const qsizetype at : positions) same.push_back(snapshot.items()[size_t(at)]);
        return same;
    }
    const FileFocusFacts& facts = *focus.fileFocus;
    if (facts.p0s) return p0Tasks(snapshot, since, clock, calendar);

    std::vector<const IndexedItem*> candidates;
    // Of the three finders here only projectFocus fills `files`, so it tells a project's focus
    // from a file's or section's.
    if (facts.files && focus.project) {
        const ProjectLists& lists = snapshot.items(*focus.project);
        for (const IndexedItem& item : lists.located)
            if (isProjectTask(item.item)) candidates.push_back(&item);
        for (const IndexedItem& item : lists.tagged)
            if (isProjectTask(item.item)) candidates.push_back(&item);
    } else {
        for (const qsizetype at : index.positions(file)) {
            const IndexedItem& item = snapshot.items()[size_t(at)];
            if (!facts.heading || facts.heading->contains(item.item.line))
                candidates.push_back(&item);
        }
    }

    std::vector<IndexedItem> tasks;
    QSet<Key> seen;
    for (const IndexedItem* item : candidates) {
        // Done tasks and tests that have run stay in, unlike in openTasks, so the list can be
        // longer than `facts.open`: three open and two done tasks give five.
        if (!RowFacts::isTaskOrBug(*item) || RowFacts::isTaggedHeading(*item)) continue;
        if (item->item.isSnoozed(clock, calendar)) continue;
        const Key itemKey = key(*item);
        if (seen.contains(itemKey)) continue;
        seen.insert(itemKey);
        tasks.push_back(*item);
    }
    std::stable_sort(tasks.begin(), tasks.end(), RowFacts::placeLess);
    return tasks;
}

}  // namespace quorlen
