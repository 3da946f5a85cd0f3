#include "Projects/StandardOrder.h"
#include "TaskList/PlainOrder.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace quorlen {

std::vector<ProjectInfo> TaskList::ordered(const std::vector<ProjectInfo>& projects)
{
    std::vector<const ProjectInfo*> sorted;
    sorted.reserve(projects.size());
    for (const ProjectInfo& info : projects) sorted.push_back(&info);
    std::stable_sort(sorted.begin(), sorted.end(), [](const ProjectInfo* a, const ProjectInfo* b) {
        if (const int order = StandardOrder::compare(a->project.name, b->project.name))
            return order < 0;
        if (const int order = PlainOrder::compare(a->ref.root, b->ref.root)) return order < 0;
        return PlainOrder::less(a->ref.path, b->ref.path);
    });

    QSet<RootPath> listed;
    for (const ProjectInfo& info : projects) listed.insert(info.ref);
    QHash<RootPath, std::vector<const ProjectInfo*>> children;
    for (const ProjectInfo* info : sorted)
        if (info->parent && listed.contains(*info->parent)) children[*info->parent].push_back(info);

    // Each project is added once, so a parent cycle cannot loop; its members are picked up at
    // the top level at the end rather than lost.
    std::vector<ProjectInfo> result;
    result.reserve(projects.size());
    QSet<const ProjectInfo*> added;
    const std::function<void(const ProjectInfo*)> add = [&](const ProjectInfo* info) {
        if (added.contains(info)) return;
        added.insert(info);
        result.push_back(*info);
        const auto found = children.constFind(info->ref);
        if (found == children.cend()) return;
        for (const ProjectInfo* child : *found) add(child);
    };
    for (const ProjectInfo* info : sorted)
        if (!info->parent || !listed.contains(*info->parent)) add(info);
    for (const ProjectInfo* info : sorted) add(info);
    return result;
}

const std::vector<ProjectInfo>& TaskList::projects(const IndexSnapshot& snapshot)
{
    return snapshot.ordered(&TaskList::ordered);
}

IndexSnapshot::TaskListBuilders TaskList::builders()
{
    // The items by file and their facts come with the project order: every list needs both,
    // and neither depends on the moment.
    return {&TaskList::searchFields,
            [](const IndexSnapshot& snapshot) -> const std::vector<ProjectInfo>& {
                TaskListFileIndex::of(snapshot);
                return projects(snapshot);
            }};
}

namespace {

std::optional<RootPath> linkedProject(const IndexSnapshot& snapshot, const QString& tag)
{
    const auto link = snapshot.tagLinks().constFind(tag);
    if (link == snapshot.tagLinks().cend()) return std::nullopt;
    return link->project();
}

// Whether a category tag of the item links it to a project other than `from` (to any project
// when there is no `from`): such an item is someone else's focus.
bool trackedElsewhere(const IndexSnapshot& snapshot, const TaskListItemFacts& facts,
                      const std::optional<RootPath>& from)
{
    bool linked = false;
    for (const QString& tag : facts.category) {
        const std::optional<RootPath> project = linkedProject(snapshot, tag);
        if (!project) continue;
        if (from && *project == *from) return false;
        linked = true;
    }
    return linked;
}

bool focusable(const IndexSnapshot& snapshot, const IndexedItem& indexed,
               const TaskListItemFacts& facts, const std::optional<RootPath>& from,
               const QDateTime& now, const Calendar& calendar)
{
    // The facts first: most items are no focus, and their own records are not read.
    if (!facts.focus) return false;
    const Item& item = indexed.item;
    if (item.kind != ItemKind::todo && item.kind != ItemKind::bug) return false;
    if (item.isDone()) return false;
    if (item.source.kind == ItemSource::Kind::taggedHeading) return false;
    if (facts.isSnoozed(now, calendar)) return false;
    if (trackedElsewhere(snapshot, facts, from)) return false;
    return facts.ownFocus;
}

// Each file's change moment, looked up once for all shares; and the files a share has met.
struct FileChanges {
    FileChanges(const IndexSnapshot& snapshot, const TaskListFileIndex& index)
        : snapshot(snapshot), index(index), changed(index.files.size()), seen(index.files.size())
    {
    }

    // The file's change moment; null when the snapshot has none.
    const QDateTime* of(qsizetype file)
    {
        std::optional<const QDateTime*>& known = changed[size_t(file)];
        if (!known) {
            const auto found = snapshot.changed().constFind(index.files[size_t(file)]);
            known = found == snapshot.changed().cend() ? nullptr : &*found;
        }
        return *known;
    }

    const IndexSnapshot& snapshot;
    const TaskListFileIndex& index;
    std::vector<std::optional<const QDateTime*>> changed;
    std::vector<bool> seen;  // cleared after each share
};

TaskList::Placed share(const IndexSnapshot& snapshot, const TaskListFileIndex& index,
                       FileChanges& changes, std::vector<qsizetype> indices,
                       const std::optional<RootPath>& from, const QDateTime& now,
                       const Calendar& calendar)
{
    TaskList::Placed placed;
    const std::vector<IndexedItem>& items = snapshot.items();
    // The latest change of the share's files, each file looked up once, the first of equal
    // moments kept.
    std::vector<qsizetype> met;
    qsizetype last = -1;
    for (const qsizetype at : indices) {
        const TaskListItemFacts& facts = index.facts[size_t(at)];
        if (focusable(snapshot, items[size_t(at)], facts, from, now, calendar))
            placed.focusable.push_back(items[size_t(at)]);
        if (facts.file == last || changes.seen[size_t(facts.file)]) continue;
        last = facts.file;
        changes.seen[size_t(facts.file)] = true;
        met.push_back(facts.file);
        const QDateTime* changed = changes.of(facts.file);
        if (!changed) continue;
        if (!placed.activity || *changed > *placed.activity) placed.activity = *changed;
    }
    for (const qsizetype file : met) changes.seen[size_t(file)] = false;
    placed.items = TaskListShareItems(snapshot.sharedItems(), indices);
    placed.indices = std::move(indices);
    return placed;
}

std::vector<TaskList::Placed> place(const IndexSnapshot& snapshot,
                                    const std::vector<ProjectInfo>& projects, bool rest,
                                    const QDateTime& now, const Calendar& calendar)
{
    QHash<RootPath, size_t> slot;
    for (size_t at = 0; at < projects.size(); ++at) slot.insert(projects[at].ref, at);
    std::vector<std::vector<qsizetype>> located(projects.size());
    std::vector<std::vector<qsizetype>> tagged(projects.size());

    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    FileChanges changes(snapshot, index);
    const std::vector<IndexedItem>& items = snapshot.items();
    // Items of one project follow each other: the last project's slot is reused.
    const RootPath* lastProject = nullptr;
    std::optional<size_t> lastSlot;
    for (qsizetype at = 0; at < qsizetype(items.size()); ++at) {
        if (index.facts[size_t(at)].kind == ItemKind::principle) continue;
        const IndexedItem& indexed = items[size_t(at)];
        if (indexed.project) {
            if (!lastProject || !lastProject->isSame(*indexed.project)) {
                const auto own = slot.constFind(*indexed.project);
                lastSlot = own == slot.cend() ? std::nullopt : std::optional(*own);
                lastProject = &*indexed.project;
            }
            if (lastSlot) located[*lastSlot].push_back(at);
        }
        const QStringList& category = index.facts[size_t(at)].category;
        if (category.isEmpty()) continue;
        std::vector<size_t> taken;
        for (const QString& tag : category) {
            const std::optional<RootPath> project = linkedProject(snapshot, tag);
            if (!project || project == indexed.project) continue;
            const auto linked = slot.constFind(*project);
            if (linked == slot.cend()) continue;
            if (std::find(taken.begin(), taken.end(), *linked) != taken.end()) continue;
            taken.push_back(*linked);
            tagged[*linked].push_back(at);
        }
    }

    std::vector<TaskList::Placed> result;
    std::vector<bool> claimed(items.size(), false);
    for (size_t at = 0; at < projects.size(); ++at) {
        std::vector<qsizetype> indices = std::move(located[at]);
        indices.insert(indices.end(), tagged[at].begin(), tagged[at].end());
        for (const qsizetype item : indices) claimed[size_t(item)] = true;
        TaskList::Placed placed =
            share(snapshot, index, changes, std::move(indices), projects[at].ref, now, calendar);
        placed.title = projects[at].project.name;
        placed.project = projects[at].ref;
        result.push_back(std::move(placed));
    }
    if (!rest) return result;

    QSet<QString> loose;
    for (auto link = snapshot.tagLinks().cbegin(); link != snapshot.tagLinks().cend(); ++link)
        if (std::holds_alternative<TagLink::Unlinked>(link->value) ||
            std::holds_alternative<TagLink::Unmatched>(link->value))
            loose.insert(link.key());

    QStringList tags;  // in first-seen order
    QHash<QString, std::vector<qsizetype>> byTag;
    std::vector<qsizetype> keyless;
    for (qsizetype at = 0; at < qsizetype(items.size()); ++at) {
        if (claimed[size_t(at)] || index.facts[size_t(at)].kind == ItemKind::principle) continue;
        std::optional<QString> key;
        for (const QString& tag : index.facts[size_t(at)].category)
            if (loose.contains(tag)) {
                key = tag;
                break;
            }
        if (!key) {
            keyless.push_back(at);
            continue;
        }
        auto& group = byTag[*key];
        if (group.empty()) tags.append(*key);
        group.push_back(at);
    }
    std::stable_sort(tags.begin(), tags.end(), StandardOrder::less);
    for (const QString& tag : tags) {
        TaskList::Placed placed =
            share(snapshot, index, changes, std::move(byTag[tag]), std::nullopt, now, calendar);
        placed.title = u'#' + tag;
        result.push_back(std::move(placed));
    }

    for (const RootInfo& root : snapshot.roots()) {
        std::vector<qsizetype> indices;
        for (const qsizetype at : keyless)
            if (items[size_t(at)].root == root.id) indices.push_back(at);
        if (indices.empty()) continue;
        TaskList::Placed placed =
            share(snapshot, index, changes, std::move(indices), std::nullopt, now, calendar);
        placed.title = root.name();
        placed.folder = RootPath{root.id, QString()};
        result.push_back(std::move(placed));
    }
    return result;
}

}  // namespace

TaskList::Placement TaskList::placed(const IndexSnapshot& snapshot, const Scope& scope,
                                     const Clock& clock, const Calendar& calendar)
{
    if (scope.isProject()) {
        std::vector<ProjectInfo> projects;
        if (std::optional<ProjectInfo> info = snapshot.project(scope.project))
            projects.push_back(std::move(*info));
        return std::make_shared<const std::vector<Placed>>(
            place(snapshot, projects, false, clock.now(), calendar));
    }
    return snapshot.placement<Placement>([&](const IndexSnapshot& from) {
        return Placement(std::make_shared<const std::vector<Placed>>(
            place(from, projects(from), true, clock.now(), calendar)));
    });
}

}  // namespace quorlen
