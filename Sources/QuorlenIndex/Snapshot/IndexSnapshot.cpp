#include "Snapshot/IndexSnapshot.h"

#include "FreedMemory.h"
#include "Snapshot/WrittenDocs.h"
#include "Tags/Tag.h"
#include "Tags/TagRole.h"

#include <QThread>

#include <algorithm>
#include <iterator>
#include <optional>

namespace quorlen {

namespace {

// From this many items a snapshot built in full makes its search entries on a thread of
// their own; below it a thread costs more than it saves.
constexpr size_t kSearchBesideFrom = 4096;

}  // namespace

void IndexSnapshot::reset(unsigned inputs)
{
    const auto reads = [inputs](unsigned fields) { return (inputs & fields) != 0; };
    if (reads(itemsInput)) {
        m_search = fresh<TaskListSearchEntries>();
        m_searchMemo = std::make_shared<SearchMemo>();
        m_openFocus = fresh<OpenFocus>();
        m_fileIndex = fresh<std::shared_ptr<const TaskListFileIndex>>();
    }
    if (reads(itemsInput | tagLinksInput)) m_byProject = fresh<ByProject>();
    if (reads(projectsInput)) m_ordered = fresh<std::vector<ProjectInfo>>();
    // The shares place the items by project, watched folder and tag link, and date them.
    if (reads(itemsInput | projectsInput | rootsInput | tagLinksInput | changedInput)) {
        m_shares = fresh<std::shared_ptr<const TaskListShares>>();
        m_placement = fresh<std::shared_ptr<TaskListFixedPlacement>>();
    }
    if (reads(sitesInput)) m_postsByFile = fresh<PostsByFile>();
    if (reads(projectsInput | sitesInput | healthInput | markdownInput))
        m_writing = fresh<WritingMap>();
}

void IndexSnapshot::setRoots(std::vector<RootInfo> roots)
{
    m_roots = std::move(roots);
    reset(rootsInput);
}

void IndexSnapshot::setProjects(std::vector<ProjectInfo> projects)
{
    m_projects = std::move(projects);
    reset(projectsInput);
}

void IndexSnapshot::setItemRuns(SnapshotItems items)
{
    m_items = std::make_shared<const SnapshotItems>(std::move(items));
    reset(itemsInput);
}

void IndexSnapshot::setItems(std::vector<IndexedItem> items)
{
    setItemRuns(SnapshotItems(std::move(items)));
}

void IndexSnapshot::setTagLinks(QHash<QString, TagLink> tagLinks)
{
    m_tagLinks = std::move(tagLinks);
    reset(tagLinksInput);
}

void IndexSnapshot::setHealth(QHash<RootPath, ProjectHealth> health)
{
    m_health = std::move(health);
    reset(healthInput);
}

void IndexSnapshot::setChanged(FileTable<QDateTime> changed)
{
    m_changed = std::move(changed);
    reset(changedInput);
}

void IndexSnapshot::setSites(std::vector<HugoSite> sites)
{
    m_sites = std::move(sites);
    reset(sitesInput);
}

void IndexSnapshot::setMarkdown(FileList<MarkdownFile> markdown, bool inFileOrder)
{
    m_markdown = std::move(markdown);
    m_markdownInFileOrder = inFileOrder;
    reset(markdownInput);
}

std::optional<ProjectInfo> IndexSnapshot::project(const RootPath& ref) const
{
    for (const ProjectInfo& info : m_projects) {
        if (info.ref == ref) return info;
    }
    return std::nullopt;
}

std::optional<RootPath> IndexSnapshot::projectContaining(const RootPath& path) const
{
    const RootPath* best = nullptr;
    for (const ProjectInfo& info : m_projects) {
        if (!info.ref.contains(path)) continue;
        if (!best || info.ref.path.size() > best->path.size()) best = &info.ref;
    }
    return best ? std::optional<RootPath>(*best) : std::nullopt;
}

std::optional<RootPath> IndexSnapshot::deepest(const std::vector<RootPath>& paths,
                                               const RootPath& path)
{
    const RootPath* best = nullptr;
    for (const RootPath& candidate : paths) {
        if (!candidate.contains(path)) continue;
        if (!best || candidate.path.size() > best->path.size()) best = &candidate;
    }
    return best ? std::optional<RootPath>(*best) : std::nullopt;
}

IndexSnapshot::ByProject IndexSnapshot::gather(const std::shared_ptr<const SnapshotItems>& items,
                                               const QHash<QString, TagLink>& links)
{
    // One pass that records positions only. Each project gets an entry of `lists` when it is
    // first met; each tag is looked up in `links` once.
    struct Positions {
        RootPath project;
        std::vector<ItemsView::Position> located;
        std::vector<ItemsView::Position> tagged;
    };
    std::vector<Positions> lists;
    QHash<RootPath, qsizetype> entryOf;
    const auto entryFor = [&](const RootPath& project) {
        if (const auto it = entryOf.constFind(project); it != entryOf.constEnd()) return *it;
        const auto entry = qsizetype(lists.size());
        entryOf.insert(project, entry);
        lists.push_back({project, {}, {}});
        return entry;
    };
    QHash<QString, qsizetype> tagEntry;  // by the tag's raw text; -1: it leads to no project
    qsizetype lastEntry = -1;
    const RootPath* lastProject = nullptr;

    for (size_t i = 0; i < items->size(); ++i) {
        const IndexedItem& indexed = (*items)[i];
        const auto position = ItemsView::Position(i);
        qsizetype own = -1;
        if (indexed.project) {
            // The items of one file come together, so the previous item's project is a good
            // guess.
            if (!lastProject || *lastProject != *indexed.project) {
                lastEntry = entryFor(*indexed.project);
                lastProject = &*indexed.project;
            }
            own = lastEntry;
            lists[size_t(own)].located.push_back(position);
        }
        // The item's category tags, as `Item::categoryTags` finds them (its own tags, then the
        // inherited ones); a tag's role and project depend on its text alone.
        const auto place = [&](const Tag& tag) {
            auto known = tagEntry.constFind(tag.raw);
            if (known == tagEntry.constEnd()) {
                qsizetype entry = -1;
                if (tag.role().kind() == TagRole::Kind::category) {
                    const auto link = links.constFind(tag.name());
                    if (link != links.constEnd()) {
                        if (const std::optional<RootPath> project = link->project())
                            entry = entryFor(*project);
                    }
                }
                known = tagEntry.insert(tag.raw, entry);
            }
            if (*known < 0 || *known == own) return;
            std::vector<ItemsView::Position>& tagged = lists[size_t(*known)].tagged;
            // Two tags that lead to one project list the item once.
            if (tagged.empty() || tagged.back() != position) tagged.push_back(position);
        };
        for (const Tag& tag : indexed.item.tags) place(tag);
        for (const Tag& tag : indexed.item.inheritedTags) place(tag);
    }

    ByProject result;
    result.reserve(qsizetype(lists.size()));
    for (Positions& entry : lists) {
        // Projects without items get no entry.
        if (entry.located.empty() && entry.tagged.empty()) continue;
        result.insert(entry.project, ProjectLists{ItemsView(items, std::move(entry.located)),
                                                  ItemsView(items, std::move(entry.tagged))});
    }
    return result;
}

const ProjectLists& IndexSnapshot::items(const RootPath& project) const
{
    static const ProjectLists none;
    const ByProject& byProject = m_byProject->value([this] {
        if (std::optional<ByProject> carried = carriedByProject()) return std::move(*carried);
        return gather(m_items, m_tagLinks);
    });
    const auto it = byProject.constFind(project);
    return it == byProject.constEnd() ? none : *it;
}

std::optional<Post> IndexSnapshot::post(const RootPath& file) const
{
    const PostAt found = postAt(file);
    return found.post ? std::optional<Post>(*found.post) : std::nullopt;
}

IndexSnapshot::PostAt IndexSnapshot::postAt(const RootPath& file) const
{
    const PostsByFile& posts = m_postsByFile->value([this] {
        PostsByFile map;
        for (qsizetype site = 0; site < qsizetype(m_sites.size()); ++site) {
            const std::vector<Post>& sitePosts = m_sites[size_t(site)].posts;
            for (qsizetype post = 0; post < qsizetype(sitePosts.size()); ++post) {
                if (!map.contains(sitePosts[size_t(post)].file))
                    map.insert(sitePosts[size_t(post)].file, {site, post});
            }
        }
        return map;
    });
    const auto it = posts.constFind(file);
    if (it == posts.constEnd()) return {};
    const HugoSite& site = m_sites[size_t(it->first)];
    return {&site, &site.posts[size_t(it->second)]};
}

QStringList IndexSnapshot::tagChoices() const
{
    QStringList result;
    for (auto it = m_tagLinks.constBegin(); it != m_tagLinks.constEnd(); ++it) {
        if (!std::holds_alternative<TagLink::Ambiguous>(it->value)) continue;
        if (m_dismissedTagChoices.contains(it.key())) continue;
        result.append(it.key());
    }
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<RootPath> IndexSnapshot::tagCandidates(const QString& tag) const
{
    const auto link = m_tagLinks.constFind(tag);
    if (link == m_tagLinks.constEnd()) return {};
    const auto* ambiguous = std::get_if<TagLink::Ambiguous>(&link->value);
    if (!ambiguous) return {};

    std::vector<RootPath> files;
    for (const IndexedItem& indexed : *m_items) {
        if (indexed.item.categoryTags().contains(tag))
            files.push_back({indexed.root, indexed.item.path});
    }
    struct Scored {
        RootPath project;
        qint64 inside = 0;
        qint64 same = 0;
    };
    std::vector<Scored> scored;
    scored.reserve(ambiguous->projects.size());
    for (const RootPath& project : ambiguous->projects) {
        Scored score{project, 0, 0};
        for (const RootPath& file : files) {
            if (file.root != project.root) continue;
            ++score.same;
            if (project.contains(file)) ++score.inside;
        }
        scored.push_back(score);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (a.inside != b.inside) return a.inside > b.inside;
        if (a.same != b.same) return a.same > b.same;
        if (a.project.root != b.project.root) return a.project.root < b.project.root;
        return a.project.path < b.project.path;
    });
    std::vector<RootPath> result;
    result.reserve(scored.size());
    for (const Scored& score : scored) result.push_back(score.project);
    return result;
}

IndexSnapshot::ItemRefs IndexSnapshot::openFocusItems(const Clock& clock,
                                                      const Calendar& calendar) const
{
    return openFocusItems(clock.now(), calendar);
}

IndexSnapshot::ItemRefs IndexSnapshot::openFocusItems(const QDateTime& now,
                                                      const Calendar& calendar) const
{
    const auto make = [&] {
        ItemRefs result;
        for (const IndexedItem& indexed : *m_items) {
            const Item& item = indexed.item;
            if (!item.isFocus() || item.isDone()) continue;
            if (item.source.kind == ItemSource::Kind::taggedHeading) continue;
            if (item.isSnoozed(now, calendar)) continue;
            result.push_back(indexed);
        }
        return result;
    };
    const OpenFocus& first = m_openFocus->value([&] { return OpenFocus{now, make()}; });
    return first.first == now ? first.second : make();
}

const TaskListSearchEntries& IndexSnapshot::searchFields(const SearchFields& build) const
{
    return m_search->value([&] {
        if (std::optional<TaskListSearchEntries> entries = carriedSearch(build))
            return std::move(*entries);
        return TaskListSearchEntries(build(*m_items), m_items);
    });
}

const std::vector<ProjectInfo>& IndexSnapshot::ordered(const Ordered& build) const
{
    return m_ordered->value([&] { return build(m_projects); });
}

const IndexSnapshot::WritingMap& IndexSnapshot::writing(
    const std::function<WritingMap(const IndexSnapshot&)>& build) const
{
    return m_writing->value([&] { return build(*this); });
}

std::vector<qsizetype> IndexSnapshot::searchHits(const SearchQuery& query,
                                                 const SearchFields& build) const
{
    return m_searchMemo->hits(query, searchFields(build));
}

const IndexSnapshot::WritingMap* IndexSnapshot::carriedWriting() const
{
    if (!m_following || !m_markdownInFileOrder) return nullptr;
    const IndexSnapshot& previous = *m_following->snapshot;
    const WritingMap* before = previous.m_writing->built();
    if (!before || !previous.m_markdownInFileOrder || previous.m_sites.size() != m_sites.size())
        return nullptr;
    for (size_t at = 0; at < m_sites.size(); ++at) {
        if (m_sites[at].ref != previous.m_sites[at].ref ||
            m_sites[at].system != previous.m_sites[at].system)
            return nullptr;
    }
    return before;
}

const IndexSnapshot* IndexSnapshot::followed() const
{
    return m_following ? m_following->snapshot.get() : nullptr;
}

const QSet<RootPath>* IndexSnapshot::changedFiles() const
{
    return m_following ? &m_following->changedFiles : nullptr;
}

std::optional<IndexSnapshot::Carried> IndexSnapshot::carried() const
{
    if (!m_following || !m_following->items) return std::nullopt;
    return Carried{*m_following->snapshot, *m_following->items};
}

SnapshotItems IndexSnapshot::freshItems(const ItemCarry& carry) const
{
    // The changed files' runs, shared: each file has a run of its own, in the order of the
    // carry's runs.
    const std::vector<SnapshotItems::Run>& runs = m_items->itemRuns();
    Q_ASSERT(runs.size() == carry.runCount());
    std::vector<SnapshotItems::FileRun> fresh;
    fresh.reserve(carry.changedRuns().size());
    for (const ItemCarry::Match& changed : carry.changedRuns())
        fresh.push_back({SnapshotItems::fileOf(runs[changed.run]), runs[changed.run]});
    SnapshotItems items = SnapshotItems::fromRuns(std::move(fresh));
    Q_ASSERT(items.size() == carry.fresh().size());
    return items;
}

std::optional<IndexSnapshot::ByProject> IndexSnapshot::carriedByProject() const
{
    const std::optional<Carried> carry = carried();
    if (!carry) return std::nullopt;
    const ByProject* before = carry->previous.m_byProject->built();
    // A changed link moves items that did not change between projects.
    if (!before || carry->previous.m_tagLinks != m_tagLinks) return std::nullopt;

    // The changed files' items gathered apart, then each list merged with the earlier one's
    // unchanged items where they stand now: both in the order of the items, as a full gather
    // lists them.
    const std::vector<std::uint32_t>& fresh = carry->items.fresh();
    const ByProject made =
        gather(std::make_shared<const SnapshotItems>(freshItems(carry->items)), m_tagLinks);
    const auto merged = [&](const ItemsView* earlier, const ItemsView* now) {
        std::vector<ItemsView::Position> moved;
        if (earlier) {
            moved.reserve(earlier->size());
            carry->items.carryInto(moved,
                                   std::span<const ItemsView::Position>(earlier->positions()));
        }
        std::vector<ItemsView::Position> added;
        if (now) {
            added.reserve(now->size());
            for (const ItemsView::Position at : now->positions()) added.push_back(fresh[at]);
        }
        std::vector<ItemsView::Position> positions;
        positions.reserve(moved.size() + added.size());
        std::merge(moved.begin(), moved.end(), added.begin(), added.end(),
                   std::back_inserter(positions));
        return ItemsView(m_items, std::move(positions));
    };
    ByProject result;
    result.reserve(before->size() + made.size());
    const auto add = [&](const RootPath& project, const ProjectLists* earlier,
                         const ProjectLists* now) {
        ProjectLists lists{
            merged(earlier ? &earlier->located : nullptr, now ? &now->located : nullptr),
            merged(earlier ? &earlier->tagged : nullptr, now ? &now->tagged : nullptr)};
        // Projects without items get no entry.
        if (!lists.located.empty() || !lists.tagged.empty()) result.insert(project, lists);
    };
    for (auto it = before->constBegin(); it != before->constEnd(); ++it) {
        const auto now = made.constFind(it.key());
        add(it.key(), &*it, now == made.constEnd() ? nullptr : &*now);
    }
    for (auto it = made.constBegin(); it != made.constEnd(); ++it)
        if (!before->contains(it.key())) add(it.key(), nullptr, &*it);
    return result;
}

std::optional<TaskListSearchEntries> IndexSnapshot::carriedSearch(const SearchFields& build) const
{
    const std::optional<Carried> carry = carried();
    if (!carry) return std::nullopt;
    const TaskListSearchEntries* before = carry->previous.m_search->built();
    if (!before) return std::nullopt;
    // The changed files' items are searched apart; an entry depends on its own file's items
    // only.
    return TaskListSearchEntries::carried(*before, carry->items, build(freshItems(carry->items)),
                                          m_items);
}

void IndexSnapshot::follow(std::shared_ptr<const IndexSnapshot> previous,
                           QSet<RootPath> changedFiles)
{
    m_following = std::make_shared<const Following>(
        Following{std::move(previous), std::move(changedFiles), std::nullopt});
}

void IndexSnapshot::carryItems()
{
    if (!m_following || m_following->items) return;
    const IndexSnapshot& previous = *m_following->snapshot;
    if (!previous.runs() || !runs()) return;
    m_following = std::make_shared<const Following>(
        Following{m_following->snapshot, m_following->changedFiles,
                  ItemCarry::make(*previous.runs(), previous.items().size(), *runs(),
                                  m_items->size(), m_following->changedFiles)});
}

void IndexSnapshot::warmItems(const std::function<void(const IndexSnapshot&)>& build)
{
    carryItems();
    std::shared_ptr<const IndexSnapshot> held = weak_from_this().lock();
    if (!held) return;
    m_beside->start([held = std::move(held), build] { build(*held); });
}

void IndexSnapshot::warm(const TaskListBuilders& builders)
{
    carryItems();
    // Made from every item, the search entries take as long as the rest together, and no view
    // needs them before the first search: with many items they are made on a pool thread while
    // the snapshot is already handed out. The cache is built once under its own lock whichever
    // thread gets there first, so a search asked for meanwhile waits for that build (or makes
    // the entries itself when the pool has not started it yet). A snapshot that follows one
    // whose entries are built takes them over instead: it makes the changed files' entries at
    // once and, with many items, leaves moving the others into place to the pool as well.
    const bool carries =
        m_following && m_following->items && m_following->snapshot->m_search->built();
    const bool beside = m_items->size() >= kSearchBesideFrom && QThread::idealThreadCount() > 1;
    if (carries && beside) {
        const ItemCarry& carry = *m_following->items;
        m_beside->start([cache = m_search, before = m_following->snapshot->m_search, carry,
                         made = builders.searchFields(freshItems(carry)),
                         items = m_items]() mutable {
            cache->value([&] {
                return TaskListSearchEntries::carried(*before->built(), carry, std::move(made),
                                                      std::move(items));
            });
        });
    } else if (!carries && beside) {
        // Built in full, they wait for the rest (below) to be made.
        if (m_following) searchBeside(builders.searchFields, false);
    } else {
        searchFields(builders.searchFields);
    }
    items(RootPath{});
    // The writing and the posts come first: they need nothing the pool is making meanwhile,
    // while the project order waits for the items by file.
    const auto rest = [&] {
        Writing::all(*this);
        post(RootPath{});
        builders.projects(*this);
    };
    // Without a snapshot to carry them from, the rest are each a pass over every item or file
    // that nothing needs before the snapshot is handed out. The pool starts on them only once
    // this snapshot is no longer changed.
    const bool restBeside = !m_following && beside;
    if (!restBeside) rest();
    m_following.reset();
    if (restBeside && !warmBeside(builders.projects)) rest();
    // Each of those passes holds far more at its height than it keeps, the search entries most:
    // made one after the other on one thread rather than side by side on two, the heights never
    // add up. The views' caches come first, as a view needs them as soon as it is shown.
    if (restBeside) searchBeside(builders.searchFields, true);
    // Built in full, the caches made on the pool's threads pass through far more memory than
    // they keep, in those threads' allocator pools, where the small work of later changes
    // leaves it unused: it is given back once they are made.
    if (restBeside) m_beside->afterAll([] { FreedMemory::giveBack(); });
}

void IndexSnapshot::searchBeside(const SearchFields& build, bool afterTheRest) const
{
    // The task holds what the entries are made of, never the snapshot: the snapshot may be
    // gone before the task runs. Without a following snapshot the entries are those of the
    // items alone, as `searchFields` makes them.
    auto task = [cache = m_search, items = m_items, build] {
        cache->value([&] { return TaskListSearchEntries(build(*items), items); });
    };
    if (afterTheRest)
        m_beside->then(std::move(task));
    else
        m_beside->start(std::move(task));
}

bool IndexSnapshot::warmBeside(
    const std::function<const std::vector<ProjectInfo>&(const IndexSnapshot&)>& projects) const
{
    std::shared_ptr<const IndexSnapshot> held = weak_from_this().lock();
    if (!held) return false;
    m_beside->start([held = std::move(held), projects] {
        projects(*held);
        Writing::all(*held);
        held->post(RootPath{});
    });
    return true;
}

void IndexSnapshot::settle() const
{
    m_beside->settle();
}

IndexSnapshot::Built IndexSnapshot::built() const
{
    return {m_byProject->isBuilt(), m_search->isBuilt(),  m_placement->isBuilt(),
            m_openFocus->isBuilt(), m_ordered->isBuilt(), m_postsByFile->isBuilt(),
            m_writing->isBuilt(),   m_shares->isBuilt()};
}

}  // namespace quorlen
