#include "TaskList/TaskListShares.h"

#include "Projects/StandardOrder.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <span>

namespace quorlen {

namespace {

using Positions = std::vector<qsizetype>;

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
            known = snapshot.changed().find(index.files[size_t(file)]);
        }
        return *known;
    }

    // The most recently changed files of the items at `indices`, each file looked up once.
    TaskListShares::Latest latest(const Positions& indices)
    {
        TaskListShares::Latest result;
        std::vector<qsizetype> met;
        qsizetype last = -1;
        for (const qsizetype at : indices) {
            const qsizetype file = index.file(at);
            if (file == last || seen[size_t(file)]) continue;
            last = file;
            seen[size_t(file)] = true;
            met.push_back(file);
            if (const QDateTime* moment = of(file))
                keep(result, {*moment, index.files[size_t(file)]});
        }
        for (const qsizetype file : met) seen[size_t(file)] = false;
        return result;
    }

    // Adds a file to the newest ones, behind those of an equal moment.
    static void keep(TaskListShares::Latest& latest, std::pair<QDateTime, RootPath> file)
    {
        auto& files = latest.files;
        const auto at = std::upper_bound(
            files.begin(), files.end(), file.first,
            [](const QDateTime& moment, const auto& entry) { return moment > entry.first; });
        if (size_t(at - files.begin()) >= TaskListShares::kLatest) {
            latest.complete = false;
            return;
        }
        files.insert(at, std::move(file));
        if (files.size() > TaskListShares::kLatest) {
            files.pop_back();
            latest.complete = false;
        }
    }

    // The newest files of a share that followed one whose newest files were `before`: those that
    // did not change, and the changed ones among `added`. None when too few are known.
    std::optional<TaskListShares::Latest> carried(const TaskListShares::Latest& before,
                                                  const QSet<RootPath>& changedFiles,
                                                  const Positions& added)
    {
        TaskListShares::Latest kept;
        kept.complete = before.complete;
        for (const auto& file : before.files)
            if (!changedFiles.contains(file.second)) kept.files.push_back(file);
        if (!before.complete && kept.files.empty()) return std::nullopt;
        const TaskListShares::Latest fresh = latest(added);
        // Beyond the last file of a list that is not complete, files may be missing.
        std::optional<QDateTime> floor;
        const auto lower = [&](const TaskListShares::Latest& list) {
            if (list.complete || list.files.empty()) return;
            if (!floor || list.files.back().first > *floor) floor = list.files.back().first;
        };
        lower(kept);
        lower(fresh);
        TaskListShares::Latest result;
        result.complete = kept.complete && fresh.complete;
        for (const auto& file : kept.files) keep(result, file);
        for (const auto& file : fresh.files) keep(result, file);
        if (floor) {
            std::erase_if(result.files, [&](const auto& file) { return file.first < *floor; });
            result.complete = false;
        }
        if (!result.complete && result.files.empty()) return std::nullopt;
        return result;
    }

    static std::optional<QDateTime> activity(const TaskListShares::Latest& latest)
    {
        if (latest.files.empty()) return std::nullopt;
        return latest.files.front().first;
    }

    const IndexSnapshot& snapshot;
    const TaskListFileIndex& index;
    std::vector<std::optional<const QDateTime*>> changed;
    std::vector<bool> seen;  // cleared after each share
};

// Where items go: the located and tagged lists of each project, then the items no project
// claims by their first unlinked tag, or without one by their watched folder.
struct Sorted {
    explicit Sorted(size_t projects) : located(projects), tagged(projects) {}

    std::vector<Positions> located;
    std::vector<Positions> tagged;
    QStringList tags;  // in first-seen order
    QHash<QString, Positions> byTag;
    QHash<QString, Positions> byRoot;  // by watched folder id
};

class Placer {
public:
    Placer(const IndexSnapshot& snapshot, const TaskListFileIndex& index,
           const std::vector<ProjectInfo>& projects, bool rest)
        : m_snapshot(snapshot), m_index(index), m_rest(rest)
    {
        // A folder listed twice takes its items to the later entry.
        for (size_t at = 0; at < projects.size(); ++at) m_slot.insert(projects[at].ref, at);
        if (!rest) return;
        for (auto link = snapshot.tagLinks().cbegin(); link != snapshot.tagLinks().cend(); ++link)
            if (std::holds_alternative<TagLink::Unlinked>(link->value) ||
                std::holds_alternative<TagLink::Unmatched>(link->value))
                m_loose.insert(link.key());
    }

    // Puts the item at `at` where it goes; principles go nowhere.
    void sort(qsizetype at, Sorted& into)
    {
        const TaskListItemFacts& facts = m_index.facts[size_t(at)];
        if (facts.kind == ItemKind::principle) return;
        const IndexedItem& indexed = m_snapshot.items()[size_t(at)];
        bool claimed = false;
        if (indexed.project) {
            // Items of one project follow each other: the last project's slot is reused.
            if (!m_lastProject || !m_lastProject->isSame(*indexed.project)) {
                const auto own = m_slot.constFind(*indexed.project);
                m_lastSlot = own == m_slot.cend() ? std::nullopt : std::optional(*own);
                m_lastProject = &*indexed.project;
            }
            if (m_lastSlot) {
                into.located[*m_lastSlot].push_back(at);
                claimed = true;
            }
        }
        if (facts.category.isEmpty()) {
            if (!claimed && m_rest) into.byRoot[indexed.root].push_back(at);
            return;
        }
        m_taken.clear();
        for (const QString& tag : facts.category) {
            const Link& link = linkOf(tag);
            if (!link.project || link.project == indexed.project || !link.slot) continue;
            if (std::find(m_taken.begin(), m_taken.end(), *link.slot) != m_taken.end()) continue;
            m_taken.push_back(*link.slot);
            into.tagged[*link.slot].push_back(at);
            claimed = true;
        }
        if (claimed || !m_rest) return;
        for (const QString& tag : facts.category)
            if (m_loose.contains(tag)) {
                Positions& group = into.byTag[tag];
                if (group.empty()) into.tags.append(tag);
                group.push_back(at);
                return;
            }
        into.byRoot[indexed.root].push_back(at);
    }

    // Whether the item at `at` may become the focus of the share of `from` (of a tag or folder
    // without it), whatever the moment.
    bool candidate(qsizetype at, const std::optional<RootPath>& from) const
    {
        // The facts first: most items are no focus, and their own records are not read.
        const TaskListItemFacts& facts = m_index.facts[size_t(at)];
        if (!facts.focus) return false;
        const Item& item = m_snapshot.items()[size_t(at)].item;
        if (item.kind != ItemKind::todo && item.kind != ItemKind::bug) return false;
        if (item.isDone()) return false;
        if (item.source.kind == ItemSource::Kind::taggedHeading) return false;
        if (trackedElsewhere(m_snapshot, facts, from)) return false;
        return facts.ownFocus;
    }

    Positions candidates(const Positions& indices, const std::optional<RootPath>& from) const
    {
        Positions result;
        for (const qsizetype at : indices)
            if (candidate(at, from)) result.push_back(at);
        return result;
    }

private:
    // A category tag's linked project, and that project's slot when it is listed.
    struct Link {
        std::optional<RootPath> project;
        std::optional<size_t> slot;
    };
    const Link& linkOf(const QString& tag)
    {
        auto known = m_links.constFind(tag);
        if (known == m_links.cend()) {
            Link link{linkedProject(m_snapshot, tag), std::nullopt};
            if (link.project) {
                const auto slot = m_slot.constFind(*link.project);
                if (slot != m_slot.cend()) link.slot = *slot;
            }
            known = m_links.insert(tag, std::move(link));
        }
        return *known;
    }

    const IndexSnapshot& m_snapshot;
    const TaskListFileIndex& m_index;
    const bool m_rest;
    QHash<RootPath, size_t> m_slot;
    QSet<QString> m_loose;
    QHash<QString, Link> m_links;
    std::vector<size_t> m_taken;
    const RootPath* m_lastProject = nullptr;
    std::optional<size_t> m_lastSlot;
};

// The shares being put together, in the order they are added.
struct Collected {
    std::vector<TaskListPlaced> placed;
    std::vector<qsizetype> located;
    std::vector<std::vector<qsizetype>> focus;
    std::vector<TaskListShares::Latest> latest;

    void add(const IndexSnapshot& snapshot, TaskListPlaced share, Positions indices,
             qsizetype locatedCount, Positions candidates, TaskListShares::Latest newest)
    {
        share.activity = FileChanges::activity(newest);
        latest.push_back(std::move(newest));
        share.items = TaskListShareItems(snapshot.sharedItems(), indices);
        share.indices = std::move(indices);
        placed.push_back(std::move(share));
        located.push_back(locatedCount);
        focus.push_back(std::move(candidates));
    }

    TaskListShares done()
    {
        return {std::make_shared<const std::vector<TaskListPlaced>>(std::move(placed)),
                std::move(located), std::move(focus), std::move(latest)};
    }
};

TaskListPlaced projectShare(const ProjectInfo& info)
{
    TaskListPlaced share;
    share.title = info.project.name;
    share.project = info.ref;
    return share;
}

TaskListPlaced tagShare(const QString& tag)
{
    TaskListPlaced share;
    share.title = u'#' + tag;
    return share;
}

TaskListPlaced folderShare(const RootInfo& root)
{
    TaskListPlaced share;
    share.title = root.name();
    share.folder = RootPath{root.id, QString()};
    return share;
}

Positions joined(Positions first, const Positions& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The tags by name, the first seen first among equal names (`first` gives where each was
// first seen).
template <class First>
void sortTags(QStringList& tags, First&& first)
{
    std::sort(tags.begin(), tags.end(), [&](const QString& a, const QString& b) {
        if (const int order = StandardOrder::compare(a, b)) return order < 0;
        return first(a) < first(b);
    });
}

}  // namespace

TaskListShares TaskListShares::make(const IndexSnapshot& snapshot,
                                    const std::vector<ProjectInfo>& projects, bool rest)
{
    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    Placer placer(snapshot, index, projects, rest);
    Sorted sorted(projects.size());
    if (rest) {
        for (qsizetype at = 0; at < qsizetype(snapshot.items().size()); ++at)
            placer.sort(at, sorted);
    } else {
        // Without the rest, the snapshot's lists of each project's items say it all, but for
        // the principles; a folder listed twice takes its items to the later entry.
        QHash<RootPath, size_t> slot;
        for (size_t at = 0; at < projects.size(); ++at) slot.insert(projects[at].ref, at);
        const auto take = [&](const ItemsView& view, Positions& into) {
            into.reserve(view.size());
            for (const ItemsView::Position at : view.positions())
                if (index.facts[at].kind != ItemKind::principle) into.push_back(qsizetype(at));
        };
        for (auto entry = slot.cbegin(); entry != slot.cend(); ++entry) {
            const ProjectLists& lists = snapshot.items(entry.key());
            take(lists.located, sorted.located[*entry]);
            take(lists.tagged, sorted.tagged[*entry]);
        }
    }

    FileChanges changes(snapshot, index);
    Collected shares;
    const auto add = [&](TaskListPlaced share, Positions indices, qsizetype located) {
        TaskListShares::Latest newest = changes.latest(indices);
        Positions candidates = placer.candidates(indices, share.project);
        shares.add(snapshot, std::move(share), std::move(indices), located, std::move(candidates),
                   std::move(newest));
    };
    for (size_t at = 0; at < projects.size(); ++at) {
        const auto located = qsizetype(sorted.located[at].size());
        add(projectShare(projects[at]), joined(std::move(sorted.located[at]), sorted.tagged[at]),
            located);
    }
    if (!rest) return shares.done();

    // The tags first seen first among equal names, as a stable sort of the tags in first-seen
    // order gives them.
    std::stable_sort(sorted.tags.begin(), sorted.tags.end(), StandardOrder::less);
    for (const QString& tag : sorted.tags) add(tagShare(tag), std::move(sorted.byTag[tag]), 0);
    for (const RootInfo& root : snapshot.roots()) {
        Positions indices = sorted.byRoot.value(root.id);
        if (!indices.empty()) add(folderShare(root), std::move(indices), 0);
    }
    return shares.done();
}

std::optional<TaskListShares> TaskListShares::carried(const IndexSnapshot& snapshot,
                                                      const TaskListShares& before,
                                                      const ItemCarry& carry)
{
    const std::optional<IndexSnapshot::Carried> from = snapshot.carried();
    if (!from) return std::nullopt;
    const IndexSnapshot& previous = from->previous;
    // The shares' titles and what goes where come from the projects, the folders and the links.
    const std::vector<ProjectInfo>& projects = TaskList::projects(snapshot);
    const std::vector<ProjectInfo>& earlier = TaskList::projects(previous);
    if (earlier.size() != projects.size() || previous.roots() != snapshot.roots() ||
        previous.tagLinks() != snapshot.tagLinks())
        return std::nullopt;
    for (size_t at = 0; at < projects.size(); ++at)
        if (earlier[at].ref != projects[at].ref ||
            earlier[at].project.name != projects[at].project.name)
            return std::nullopt;
    const std::vector<TaskListPlaced>& shares = *before.placed;
    if (shares.size() < projects.size()) return std::nullopt;

    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    Placer placer(snapshot, index, projects, true);
    Sorted fresh(projects.size());
    for (const std::uint32_t at : carry.fresh()) placer.sort(qsizetype(at), fresh);

    // Appends an earlier list where its items stand now, merged with the changed files' items:
    // both in the order of the items, as placing every item lists them. `moved` tells whether
    // any item left or came.
    bool moved = false;
    const auto mergeInto = [&](Positions& into, std::span<const qsizetype> earlierList,
                               const Positions& added) {
        const auto start = qsizetype(into.size());
        carry.carryInto(into, earlierList);
        const auto middle = qsizetype(into.size());
        moved = moved || size_t(middle - start) != earlierList.size() || !added.empty();
        if (added.empty()) return;
        into.insert(into.end(), added.begin(), added.end());
        std::inplace_merge(into.begin() + start, into.begin() + middle, into.end());
    };
    const auto merged = [&](std::span<const qsizetype> earlierList, const Positions& added) {
        Positions positions;
        positions.reserve(earlierList.size() + added.size());
        mergeInto(positions, earlierList, added);
        return positions;
    };

    FileChanges changes(snapshot, index);
    Collected made;
    // A share whose items all stayed keeps its newest files and its focus candidates (every
    // other file kept its items and its change date). One that lost or gained items adds the
    // candidates among its changed files' items to the earlier ones that stayed, and works out
    // its newest files from the earlier ones that did not change and its changed files' items.
    const QSet<RootPath> none;
    const QSet<RootPath>& changedFiles = snapshot.changedFiles() ? *snapshot.changedFiles() : none;
    // The earlier focus candidates of share `was` where they stand now, merged with those among
    // the changed files' items it gained (`located` and `tagged`, each in item order). Whether
    // an item may be a focus depends on its own facts, its share's project and the links, none
    // of which changed for the items that stayed. A project's share lists its located items
    // before its tagged ones, each part in item order, and so its candidates too: the parts are
    // carried and merged apart.
    const auto focusOf = [&](size_t was, const std::optional<RootPath>& project,
                             const Positions& located, const Positions& tagged) {
        const std::span<const qsizetype> focus(before.focus[was]);
        const std::span<const qsizetype> earlierLocated =
            std::span<const qsizetype>(shares[was].indices).first(size_t(before.located[was]));
        size_t split = 0;
        while (split < focus.size() &&
               std::binary_search(earlierLocated.begin(), earlierLocated.end(), focus[split]))
            ++split;
        Positions result = merged(focus.first(split), placer.candidates(located, project));
        mergeInto(result, focus.subspan(split), placer.candidates(tagged, project));
        return result;
    };
    const Positions nothing;
    const auto add = [&](TaskListPlaced share, Positions indices, qsizetype located,
                         std::optional<size_t> was, bool changed, const Positions& addedLocated,
                         const Positions& addedTagged) {
        Positions candidates;
        std::optional<TaskListShares::Latest> newest;
        if (was && !changed) {
            newest = before.latest[*was];
            candidates = focusOf(*was, share.project, nothing, nothing);
        } else if (was) {
            newest = changes.carried(before.latest[*was], changedFiles,
                                     joined(addedLocated, addedTagged));
            if (!newest) newest = changes.latest(indices);
            candidates = focusOf(*was, share.project, addedLocated, addedTagged);
        } else {
            newest = changes.latest(indices);
            candidates = placer.candidates(indices, share.project);
        }
        made.add(snapshot, std::move(share), std::move(indices), located, std::move(candidates),
                 std::move(*newest));
    };

    for (size_t at = 0; at < projects.size(); ++at) {
        const std::span<const qsizetype> all(shares[at].indices);
        const auto split = size_t(before.located[at]);
        moved = false;
        Positions indices;
        indices.reserve(all.size() + fresh.located[at].size() + fresh.tagged[at].size());
        mergeInto(indices, all.first(split), fresh.located[at]);
        const auto count = qsizetype(indices.size());
        mergeInto(indices, all.subspan(split), fresh.tagged[at]);
        add(projectShare(projects[at]), std::move(indices), count, at, moved, fresh.located[at],
            fresh.tagged[at]);
    }

    // The rest: the earlier tag and folder shares found by their tag and folder.
    QHash<QString, size_t> byTag;
    QHash<QString, size_t> byRoot;
    for (size_t at = projects.size(); at < shares.size(); ++at) {
        if (shares[at].folder)
            byRoot.insert(shares[at].folder->root, at);
        else
            byTag.insert(shares[at].title.mid(1), at);
    }
    const auto earlierList = [&](const QHash<QString, size_t>& found, const QString& key) {
        const auto was = found.constFind(key);
        return was == found.cend() ? std::optional<size_t>() : std::optional<size_t>(*was);
    };
    const auto listOf = [&](std::optional<size_t> was) {
        return was ? std::span<const qsizetype>(shares[*was].indices)
                   : std::span<const qsizetype>();
    };
    struct Rest {
        Positions indices;
        std::optional<size_t> was;
        bool changed;
    };
    QHash<QString, Rest> rest;
    QStringList tags = fresh.tags;
    for (auto tag = byTag.cbegin(); tag != byTag.cend(); ++tag)
        if (!fresh.byTag.contains(tag.key())) tags.append(tag.key());
    QStringList kept;
    for (const QString& tag : tags) {
        const std::optional<size_t> was = earlierList(byTag, tag);
        moved = false;
        Positions indices = merged(listOf(was), fresh.byTag.value(tag));
        if (indices.empty()) continue;
        kept.append(tag);
        rest.insert(tag, Rest{std::move(indices), was, moved});
    }
    sortTags(kept, [&](const QString& tag) { return rest.constFind(tag)->indices.front(); });
    for (const QString& tag : kept) {
        Rest& share = rest[tag];
        add(tagShare(tag), std::move(share.indices), 0, share.was, share.changed, nothing,
            fresh.byTag.value(tag));
    }
    for (const RootInfo& root : snapshot.roots()) {
        const std::optional<size_t> was = earlierList(byRoot, root.id);
        moved = false;
        const Positions added = fresh.byRoot.value(root.id);
        Positions indices = merged(listOf(was), added);
        if (!indices.empty())
            add(folderShare(root), std::move(indices), 0, was, moved, nothing, added);
    }
    return made.done();
}

const TaskListShares& TaskListShares::of(const IndexSnapshot& snapshot)
{
    using Shared = std::shared_ptr<const TaskListShares>;
    return *snapshot.shares([](const IndexSnapshot& from) {
        if (const std::optional<IndexSnapshot::Carried> carry = from.carried()) {
            if (const Shared* before = carry->previous.builtShares()) {
                if (std::optional<TaskListShares> shares = carried(from, **before, carry->items))
                    return Shared(std::make_shared<const TaskListShares>(std::move(*shares)));
            }
        }
        return Shared(
            std::make_shared<const TaskListShares>(make(from, TaskList::projects(from), true)));
    });
}

std::vector<std::vector<qsizetype>> TaskListShares::focusableAt(const IndexSnapshot& snapshot,
                                                                const QDateTime& now,
                                                                const Calendar& calendar) const
{
    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    std::vector<std::vector<qsizetype>> result(focus.size());
    for (size_t share = 0; share < focus.size(); ++share)
        for (const qsizetype at : focus[share])
            if (!index.facts[size_t(at)].isSnoozed(now, calendar)) result[share].push_back(at);
    return result;
}

std::vector<TaskListPlaced> TaskListShares::withFocusable(
    const IndexSnapshot& snapshot, const std::vector<std::vector<qsizetype>>& focusable) const
{
    std::vector<TaskListPlaced> result = *placed;
    for (size_t share = 0; share < result.size(); ++share)
        for (const qsizetype at : focusable[share])
            result[share].focusable.push_back(snapshot.items()[size_t(at)]);
    return result;
}

}  // namespace quorlen
