/*
 * Checks how a snapshot of items, projects, tag links and sites answers questions from caches that
 * it fills on first read or when warmed. The early tests set a few fields and read lists, choices,
 * mentions and posts back. Those after them look at built() to see which caches exist after a
 * copy, a setter or a warming, and pass in builders that count their runs, so a cache made twice
 * shows up as a number. The last ones warm snapshots of 5000 items, which leaves work to the
 * shared WorkPool, so they wait for the pool or settle the snapshot around their checks.
 */
#include "Snapshot/IndexSnapshot.h"
#include "Snapshot/SnapshotFixture.h"
#include "Snapshot/WrittenDocs.h"
#include "Support/FixedClock.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"
#include "TaskList/TaskListFixedPlacement.h"
#include "TaskList/TaskListShares.h"
#include "WorkPool.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

using namespace quorlen;
using namespace quorlen::snapshot_fixture;
using quorlen::support::FixedClock;

namespace {

// The file and line of an item, as a search entry of it holds them.
TaskListPlace placeOf(const IndexedItem& item)
{
    return {RootPath{item.root, item.item.path}, item.item.line};
}

// Takes any range whose elements convert to const IndexedItem&, so the same helper reads plain
// items, the located and tagged lists, and the reference wrappers that openFocusItems returns.
// Order and duplicates are kept, so comparing the result also checks the order of the list and
// that nothing appears twice.
QStringList paths(const auto& items)
{
    QStringList result;
    for (const IndexedItem& indexed : items) result.append(indexed.item.path);
    return result;
}

TagLink matched(const QString& root, const QString& path)
{
    return TagLink{TagLink::Matched{{root, path}}};
}

}  // namespace

// A folder contains a path when both have the same root and the folder's path matches whole path
// parts; the empty path contains everything in its root. Among the folders that contain the path,
// the one with the most parts wins.
TEST(IndexSnapshot, DeepestContainingPath)
{
    const std::vector<RootPath> candidates{{"R", ""}, {"R", "notes"}, {"R", "a/b"}, {"S", "x"}};
    const auto deepest = [&](const char* root, const char* path) {
        return IndexSnapshot::deepest(candidates, {root, path});
    };
    // "notes" is a prefix of the text "notes2/x.md" but not a folder of it, so the answer falls
    // back to the root's empty path. A plain startsWith comparison would fail here.
    EXPECT_EQ(deepest("R", "notes2/x.md"), (RootPath{"R", ""}));
    EXPECT_EQ(deepest("R", "notes"), (RootPath{"R", "notes"}));
    EXPECT_EQ(deepest("R", "a/b/c.md"), (RootPath{"R", "a/b"}));
    // No candidate has root T, and the empty path of R does not reach into other roots, so there
    // is no answer. The same holds for an empty candidate list.
    EXPECT_EQ(deepest("T", "x/y.md"), std::nullopt);
    EXPECT_EQ(IndexSnapshot::deepest({}, {"R", "a"}), std::nullopt);
    // Equal depth: the earlier one wins.
    EXPECT_EQ(IndexSnapshot::deepest({{"R", "x"}, {"R", "y"}}, {"R", "x/1"}), (RootPath{"R", "x"}));

    IndexSnapshot snapshot;
    // The projects are given neither by path nor by depth, so the lookups below cannot lean on the
    // order of the input. They repeat the cases above through the snapshot's own projects.
    snapshot.setProjects({project("R", "notes", "Notes"), project("R", "", "Top"),
                          project("R", "a/b", "B"), project("R", "a/c", "C")});
    EXPECT_EQ(snapshot.projectContaining({"R", "notes2/x.md"}), (RootPath{"R", ""}));
    EXPECT_EQ(snapshot.projectContaining({"R", "notes/x.md"}), (RootPath{"R", "notes"}));
    EXPECT_EQ(snapshot.projectContaining({"R", "a/b/c.md"}), (RootPath{"R", "a/b"}));
    EXPECT_EQ(snapshot.project({"R", "a/c"})->project.name, "C");
    // Looking up a project is by exact path: "a" is the parent of a/b and a/c but no project
    // itself, so nothing is found, even though the top project contains it.
    EXPECT_EQ(snapshot.project({"R", "a"}), std::nullopt);
}

// An item is located in the project its own field names, and tagged in a project that one of its
// tags leads to by a matched or redirected link. An item located in a project is left out of that
// project's tagged list, so inP, which also carries the tag "p", is listed once.
TEST(IndexSnapshot, ItemsInProject)
{
    IndexSnapshot snapshot;
    auto inP = item("R", "p/a.md", "in p", {"p"});
    inP.project = RootPath{"R", "p"};
    // Two of these tags lead to the same project, "p" by a match and "pee" by a redirect, yet the
    // item must appear once in its tagged list. The third tag is ambiguous and leads nowhere,
    // although q is among its candidates.
    auto twice = item("R", "q/b.md", "twice", {"p", "pee", "amb"});
    twice.project = RootPath{"R", "q"};
    const auto loose = item("R", "c.md", "loose", {"amb", "gone"});
    snapshot.setItems({inP, twice, loose});
    snapshot.setTagLinks({{"p", matched("R", "p")},
                          {"pee", TagLink{TagLink::Redirected{{"R", "p"}}}},
                          {"amb", TagLink{TagLink::Ambiguous{{{"R", "p"}, {"R", "q"}}}}},
                          {"gone", TagLink{TagLink::Unlinked{}}}});
    const ProjectLists& p = snapshot.items({"R", "p"});
    EXPECT_EQ(paths(p.located), QStringList{"p/a.md"});
    EXPECT_EQ(paths(p.tagged), QStringList{"q/b.md"});
    EXPECT_EQ(paths(snapshot.items({"R", "q"}).located), QStringList{"q/b.md"});
    // The one item with a tag that could mean q has that tag unresolved and is located in q
    // anyway, so nothing is tagged here.
    EXPECT_TRUE(snapshot.items({"R", "q"}).tagged.empty());
    // A path that is no project gives empty lists rather than an error.
    EXPECT_EQ(snapshot.items({"R", "none"}), ProjectLists{});
}

TEST(IndexSnapshot, SettingItemsOnACopyResetsOnlyItsCaches)
{
    IndexSnapshot first;
    auto a = item("R", "p/a.md", "a");
    a.project = RootPath{"R", "p"};
    first.setItems({a});
    // This read has to come before the copy: it fills the byProject cache that the copy is then
    // expected to share.
    EXPECT_EQ(first.items({"R", "p"}).located.size(), 1u);

    IndexSnapshot copy = first;
    EXPECT_TRUE(copy.built().byProject);  // copies share their caches
    auto b = item("R", "p/b.md", "b");
    b.project = RootPath{"R", "p"};
    copy.setItems({a, b});
    // Setting the items drops the cache from the copy alone. The copy then builds a new one with
    // two items, while the first snapshot goes on reading its old list of one; if the setter
    // cleared the shared cache in place, the first would be affected too.
    EXPECT_FALSE(copy.built().byProject);
    EXPECT_EQ(copy.items({"R", "p"}).located.size(), 2u);
    EXPECT_EQ(first.items({"R", "p"}).located.size(), 1u);
}

// Lists taken out of a snapshot share ownership of the items they point to, so they can be read
// after the snapshot, its copy and the vector the items came from have been destroyed.
TEST(IndexSnapshot, ProjectListsKeepTheirItemsAlive)
{
    ProjectLists kept;
    ProjectLists keptQ;
    {
        IndexSnapshot first;
        std::vector<IndexedItem> items;
        for (const char* path : {"p/1.md", "q/2.md", "p/3.md", "p/4.md"}) {
            auto indexed = item("R", path, path, {"q"});
            // The project is the first letter of the path: "p/1.md" goes to project p and "q/2.md"
            // to project q. The tag "q" on all four items then makes the three in p tagged items
            // of q.
            indexed.project = RootPath{"R", QString::fromLatin1(path).first(1)};
            items.push_back(indexed);
        }
        first.setItems(items);
        first.setTagLinks({{"q", matched("R", "q")}});
        kept = first.items({"R", "p"});
        keptQ = first.items({"R", "q"});
        IndexSnapshot copy = first;
        // Replaces the copy's items with q/2.md alone, so its list for p is empty. The lists taken
        // before from the first snapshot must not notice.
        copy.setItems({items[1]});
        EXPECT_TRUE(copy.items({"R", "p"}).located.empty());
    }
    // Both snapshots are gone; the lists still read the items they were built from.
    ASSERT_EQ(kept.located.size(), 3u);
    EXPECT_FALSE(kept.located.empty());
    // Positions count within the list, not within the snapshot's items: q/2.md lies between the
    // first two items of p but is skipped, so position 1 is p/3.md.
    EXPECT_EQ(kept.located[1].item.path, "p/3.md");
    EXPECT_EQ(paths(kept.located), (QStringList{"p/1.md", "p/3.md", "p/4.md"}));
    EXPECT_TRUE(kept.tagged.empty());
    EXPECT_EQ(paths(keptQ.located), QStringList{"q/2.md"});
    EXPECT_EQ(paths(keptQ.tagged), (QStringList{"p/1.md", "p/3.md", "p/4.md"}));
}

// A tag is a choice for the user while its link is ambiguous and it has not been dismissed; the
// choices come sorted by tag. Candidates are ranked by how many tagged items lie inside them, then
// by how many lie in the same root, then by root and path.
TEST(IndexSnapshot, TagChoicesAndCandidates)
{
    IndexSnapshot snapshot;
    const std::vector<RootPath> candidates{{"S", "z"}, {"R", "b"}, {"R", "a"}, {"R", "c"}};
    snapshot.setTagLinks({{"web", TagLink{TagLink::Ambiguous{candidates}}},
                          {"app", TagLink{TagLink::Ambiguous{{{"R", "b"}, {"R", "a"}}}}},
                          {"old", TagLink{TagLink::Ambiguous{{{"R", "a"}}}}},
                          {"one", matched("R", "a")},
                          {"none", TagLink{TagLink::Unlinked{}}}});
    snapshot.setDismissedTagChoices({"old"});
    // The two items in b/1.md count separately and "Web" counts as "web", which gives b two and a
    // one. Without either rule the two would tie at one, and a would come before b by path.
    snapshot.setItems({item("R", "b/1.md", "x", {"Web"}), item("R", "b/1.md", "y", {"web"}),
                       item("R", "a/2.md", "z", {"web"}), item("S", "q.md", "w", {"web"}),
                       item("R", "c.md", "v", {"other"})});
    EXPECT_EQ(snapshot.tagChoices(), (QStringList{"app", "web"}));
    // b holds two tagged files, a one; both share R's three; z shares S's one; c none inside.
    EXPECT_EQ(snapshot.tagCandidates("web"),
              (std::vector<RootPath>{{"R", "b"}, {"R", "a"}, {"R", "c"}, {"S", "z"}}));
    // No tagged items: folder id, then path.
    EXPECT_EQ(snapshot.tagCandidates("app"), (std::vector<RootPath>{{"R", "a"}, {"R", "b"}}));
    // A tag that is matched, unlinked or unknown has nothing to choose from, so its candidates are
    // empty.
    for (const char* tag : {"one", "none", "missing"})
        EXPECT_TRUE(snapshot.tagCandidates(tag).empty()) << tag;
}

TEST(IndexSnapshot, Mentions)
{
    auto principle = item("R", "p.md", "@ann rule");
    // A principle does not count as a mention: with it, Ann would come to four items instead of
    // three.
    principle.item.kind = ItemKind::principle;
    const auto mentions = Mention::gather(
        {item("R", "a.md", "ask @Ann"), item("R", "a.md", "tell @Ann"), item("R", "a.md", "@ann"),
         item("R", "a.md", "@x10 and @x2"), item("R", "b.md", "@bo", {}, ItemStatus::done),
         principle, item("R", "c.md", "@Cy @cy"), item("R", "c.md", "@cy @CY")});
    // The handles are ordered by open items, most first, then by name with numbers compared as
    // numbers. That puts x2 before x10, although x10 comes first both in the text and in plain
    // character order, and puts bo last, whose one item is done.
    ASSERT_EQ(mentions.size(), 5u);
    // The first number counts open items and the second all items. Spellings that differ in case
    // are one handle, shown in its most frequent form: "Ann" twice against "ann" once.
    EXPECT_EQ(mentions[0], (Mention{"Ann", 3, 3}));
    // Items are counted, not occurrences, so four mentions in two items give two. One spelling per
    // item counts, the first: "Cy" and "cy" have one each, and a capital sorts before a small
    // letter. Counting every occurrence would give "cy" two and make it win.
    EXPECT_EQ(mentions[1], (Mention{"Cy", 2, 2}));  // a tie of forms goes to the smaller text
    EXPECT_EQ(mentions[2].handle, "x2");
    EXPECT_EQ(mentions[3].handle, "x10");
    EXPECT_EQ(mentions[4], (Mention{"bo", 0, 1}));
}

TEST(IndexSnapshot, PostsAndOpenFocus)
{
    IndexSnapshot snapshot;
    HugoSite first;
    first.posts = {Post{{"R", "a.md"}, "First", {}, false, {}, {}, {}, {}, false}};
    HugoSite second;
    second.posts = {Post{{"R", "a.md"}, "Second", {}, false, {}, {}, {}, {}, false},
                    Post{{"R", "b.md"}, "B", {}, false, {}, {}, {}, {}, false}};
    // Both sites have a post for a.md; the site that comes first in the list wins. b.md, found in
    // the second site alone, is still reached.
    snapshot.setSites({first, second});
    EXPECT_EQ(snapshot.post({"R", "a.md"})->title, "First");
    EXPECT_EQ(snapshot.post({"R", "b.md"})->title, "B");
    EXPECT_EQ(snapshot.post({"R", "c.md"}), std::nullopt);

    auto heading = item("R", "h.md", "# Heading #focus", {"focus"});
    // The heading has the focus tag and is open, so its source is what keeps it out of the open
    // focus items. The items after it are left out for being done, for being snoozed and for
    // having no focus tag.
    heading.item.source = ItemSource::taggedHeading();
    snapshot.setItems({item("R", "a.md", "open #focus", {"focus"}), heading,
                       item("R", "b.md", "done #focus", {"focus"}, ItemStatus::done),
                       item("R", "c.md", "later #focus #snooze", {"focus", "snooze"}),
                       item("R", "d.md", "plain")});
    // A fixed time is passed in so that the result does not depend on when the test runs.
    const FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()));
    const IndexSnapshot::ItemRefs open = snapshot.openFocusItems(clock, Calendar());
    EXPECT_EQ(paths(open), QStringList{"a.md"});
    // The snapshot's own item, not a copy of it.
    const IndexedItem* own = nullptr;
    // Finds the address of the stored item, to show that the returned reference points into the
    // snapshot. Such references are therefore tied to the life of the snapshot's items, and no
    // item is copied.
    for (const IndexedItem& item : snapshot.items())
        if (item.item.path == "a.md") own = &item;
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(&open.front().get(), own);
}

TEST(IndexSnapshot, WarmBuildsTheCachesViewsNeed)
{
    IndexSnapshot empty;
    int searched = 0;
    int ordered = 0;
    const IndexSnapshot::TaskListBuilders builders{
        [&](const SnapshotItems& items) {
            ++searched;
            std::vector<TaskListSearchEntry> entries;
            for (qsizetype i = 0; i < qsizetype(items.size()); ++i)
                entries.push_back({placeOf(items[size_t(i)]), i,
                                   SearchQuery::haystack({items[size_t(i)].item.text})});
            return entries;
        },
        [&](const IndexSnapshot& snapshot) -> const std::vector<ProjectInfo>& {
            // The builder hands back a reference to the list the snapshot keeps, which is why the
            // outer lambda spells out its return type; with a deduced type it would return a copy.
            return snapshot.ordered([&](const std::vector<ProjectInfo>& projects) {
                // Counted in the inner function, which runs when the list is really made; a call
                // that finds the list already kept adds nothing.
                ++ordered;
                return projects;
            });
        }};
    // With no items the caches are there as soon as warming returns, so they are checked without
    // waiting for the pool.
    empty.warm(builders);
    const IndexSnapshot::Built built = empty.built();
    EXPECT_TRUE(built.byProject && built.search && built.ordered && built.writing &&
                built.postsByFile);
    // Warming leaves these two empty; both are read with a time passed in, and the placement is
    // first made by the call below.
    EXPECT_FALSE(built.placement || built.openFocus);
    // Warming again finds the caches filled, so neither counter moves past 1.
    empty.warm(builders);
    EXPECT_EQ(searched, 1);
    EXPECT_EQ(ordered, 1);
    // Makes a builder whose result shows which builder ran and for what time, by its number of
    // entries and its moment.
    const auto sized = [](qsizetype shares) {
        return [shares](const IndexSnapshot&, const QDateTime& now) {
            auto made = std::make_shared<TaskListFixedPlacement>();
            made->moment = now;
            made->focusable.resize(size_t(shares));
            return made;
        };
    };
    const QDateTime first(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
    EXPECT_EQ(empty.placement(first, sized(7))->focusable.size(), 7u);
    // The placement is kept from its first reading. Asking a minute later with a builder of eight
    // entries still gives the seven made at the first moment, so the second builder never runs.
    const auto& kept = empty.placement(first.addSecs(60), sized(8));
    EXPECT_EQ(kept->focusable.size(), 7u);
    EXPECT_EQ(kept->moment, first);
}

// Each setter lets go of exactly the caches built from its field.
TEST(IndexSnapshot, SettersResetTheCachesThatReadTheirField)
{
    IndexSnapshot snapshot;
    snapshot.setProjects({project("R", "p", "P")});
    // Fills four caches: writing, byProject, postsByFile and ordered. The empty paths match
    // nothing, but asking for them is enough to build the cache behind the answer.
    const auto built = [&] {
        snapshot.writing([](const IndexSnapshot&) { return IndexSnapshot::WritingMap{}; });
        snapshot.items(RootPath{});
        snapshot.post(RootPath{});
        snapshot.ordered([](const std::vector<ProjectInfo>& projects) { return projects; });
    };
    struct Case {
        const char* name;
        std::function<void()> set;
        // The flags are filled in by position, so they must follow the order of the fields in
        // Built. Just the four caches filled by the function above are compared below; the other
        // flags are not read.
        IndexSnapshot::Built kept;  // byProject, search, placement, openFocus, ordered,
                                    // postsByFile, writing, shares
    };
    // Setting a field drops its caches even if the new value is as empty as the old: this snapshot
    // never had sites, yet setting an empty list of them clears postsByFile and writing. Tag links
    // are the one field here that byProject depends on, and projects the one that ordered depends
    // on.
    const std::vector<Case> cases{
        {"health",
         [&] { snapshot.setHealth({}); },
         {true, false, false, false, true, true, false, false}},
        {"sites",
         [&] { snapshot.setSites({}); },
         {true, false, false, false, true, false, false, false}},
        {"markdown",
         [&] { snapshot.setMarkdown({}); },
         {true, false, false, false, true, true, false, false}},
        {"changed",
         [&] { snapshot.setChanged({}); },
         {true, false, false, false, true, true, true, false}},
        {"tag links",
         [&] { snapshot.setTagLinks({}); },
         {false, false, false, false, true, true, true, false}},
        {"projects",
         [&] { snapshot.setProjects({}); },
         {true, false, false, false, false, true, false, false}},
        {"plans",
         [&] { snapshot.setPlans({}); },
         {true, false, false, false, true, true, true, false}},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        // Fills the caches again before each setter, so that one missing afterwards was dropped by
        // this case and not by the one before.
        built();
        step.set();
        const IndexSnapshot::Built now = snapshot.built();
        EXPECT_EQ(now.byProject, step.kept.byProject);
        EXPECT_EQ(now.ordered, step.kept.ordered);
        EXPECT_EQ(now.postsByFile, step.kept.postsByFile);
        EXPECT_EQ(now.writing, step.kept.writing);
    }
}

TEST(IndexSnapshot, EightThreadsBuildEachCacheOnce)
{
    IndexSnapshot snapshot;
    std::vector<IndexedItem> items;
    for (int i = 0; i < 200; ++i) {
        auto indexed = item("R", QStringLiteral("p/%1.md").arg(i), QStringLiteral("task %1").arg(i),
                            {"focus"});
        indexed.project = RootPath{"R", "p"};
        items.push_back(indexed);
    }
    snapshot.setItems(items);
    snapshot.setProjects({project("R", "p", "P")});
    // The threads read a const copy whose fields were all set before they start, so the filling of
    // the caches is the one thing they do to it at the same time.
    const IndexSnapshot published = snapshot;

    std::atomic<int> searched = 0, ordered = 0, placed = 0, written = 0;
    const IndexSnapshot::SearchFields search = [&](const SnapshotItems& all) {
        ++searched;
        std::vector<TaskListSearchEntry> entries;
        for (qsizetype i = 0; i < qsizetype(all.size()); ++i)
            entries.push_back(
                {placeOf(all[size_t(i)]), i, SearchQuery::haystack({all[size_t(i)].item.text})});
        return entries;
    };
    // Holds the threads back until all eight exist, so that they reach the empty caches at about
    // the same time and compete to build them.
    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    // The threads add their mismatches up here, and the test asserts on the sum once they have
    // been joined.
    std::atomic<int> wrong = 0;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            while (!go) std::this_thread::yield();
            if (published.items({"R", "p"}).located.size() != 200) ++wrong;
            if (published.searchFields(search).size() != 200) ++wrong;
            published.ordered([&](const std::vector<ProjectInfo>& projects) {
                ++ordered;
                return projects;
            });
            // The placement builder reads `ordered` while holding its own lock.
            published.placement(QDateTime(), [&](const IndexSnapshot& s, const QDateTime&) {
                ++placed;
                auto made = std::make_shared<TaskListFixedPlacement>();
                // This inner builder does not count its runs and does not need to: every thread
                // reads `ordered` just above, so the list is already kept when a placement is
                // made. The nested read would deadlock if both caches shared one plain mutex.
                made->focusable.resize(
                    s.ordered([](const std::vector<ProjectInfo>& p) { return p; }).size());
                return made;
            });
            published.writing([&](const IndexSnapshot&) {
                ++written;
                return IndexSnapshot::WritingMap{};
            });
            if (published.openFocusItems().size() != 200) ++wrong;
            // The words of the query match separately, so an item needs "task" and a 1 anywhere in
            // its text. From 0 to 199 that is 1, 10 to 19, the eight from 21 to 91 that end in 1,
            // and 100 to 199: 1 + 10 + 8 + 100 = 119. As one phrase it would be 111.
            if (published.searchHits(SearchQuery(u"task 1"), search).size() != 119) ++wrong;
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(searched, 1);
    EXPECT_EQ(ordered, 1);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(written, 1);
}

// A snapshot of many items makes its search entries on a pool thread once warmed: they answer
// as entries made on the spot do, are made once whoever asks first, and a snapshot that follows
// takes them over for its unchanged files.
TEST(IndexSnapshot, ManyItemsGetTheirSearchEntriesAfterWarming)
{
    std::vector<IndexedItem> items;
    for (int i = 0; i < 5000; ++i)
        items.push_back(item(QStringLiteral("R"),
                             QStringLiteral("n/%1.md").arg(i, 4, 10, QChar(u'0')),
                             QStringLiteral("task %1").arg(i)));
    std::atomic<size_t> searched = 0;
    IndexSnapshot::TaskListBuilders builders = TaskList::builders();
    // Adds the number of items handed over, not the number of calls. A full build thus adds 5000,
    // and a build of one changed file adds 1.
    builders.searchFields = [&](const SnapshotItems& all) {
        searched += all.size();
        return TaskList::searchFields(all);
    };
    // The plain way to search, testing each entry in turn and noting its position. It is the
    // yardstick for searchHits, which must give the same positions in the same order.
    const auto hitsOf = [](const SearchQuery& query,
                           const std::vector<TaskListSearchEntry>& entries) {
        std::vector<qsizetype> hits;
        for (size_t at = 0; at < entries.size(); ++at)
            if (query.matches(entries[at].haystack)) hits.push_back(qsizetype(at));
        return hits;
    };
    const SearchQuery query(QStringLiteral("task 12"));

    // Asked for at once, or after the pool made them: the same entries, made once.
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "after the pool" : "at once");
        searched = 0;
        IndexSnapshot snapshot;
        snapshot.setItems(items);
        snapshot.warm(builders);
        if (waiting) {
            WorkPool::instance()->waitForDone();
            EXPECT_TRUE(snapshot.built().search);
        }
        // Made directly rather than through the counting builder, so this reference list does not
        // change the count.
        const std::vector<TaskListSearchEntry> made = TaskList::searchFields(snapshot.items());
        EXPECT_EQ(snapshot.searchFields(builders.searchFields), made);
        EXPECT_EQ(snapshot.searchHits(query, builders.searchFields), hitsOf(query, made));
        // When the entries were asked for at once, a pool task may still be queued or running.
        // Waiting lets a second build show in the count, and ends the use of locals the builder
        // holds by reference.
        WorkPool::instance()->waitForDone();
        EXPECT_EQ(searched, items.size());
    }

    const auto before = std::make_shared<IndexSnapshot>();
    before->setItems(items);
    before->warm(builders);
    WorkPool::instance()->waitForDone();
    searched = 0;
    // Keeps the path and changes the text from "task 7" to "task 12 again", so an entry wrongly
    // taken over from the older snapshot would miss a query that now has to find it.
    items[7] = item(QStringLiteral("R"), items[7].item.path, QStringLiteral("task 12 again"));
    const auto following = std::make_shared<IndexSnapshot>();
    following->setItems(items);
    // Names the older snapshot and the files that differ from it. This comes after the items are
    // set and before warming, which uses it to decide what to build.
    following->follow(before, {RootPath{QStringLiteral("R"), items[7].item.path}});
    following->warm(builders);
    // Read straight after warming, with no wait: one item went through the builder and the other
    // 4999 entries were taken over.
    EXPECT_EQ(searched, 1u);
    const std::vector<TaskListSearchEntry> made = TaskList::searchFields(following->items());
    EXPECT_EQ(following->searchFields(builders.searchFields), made);
    EXPECT_EQ(following->searchHits(query, builders.searchFields), hitsOf(query, made));
}

// A shared snapshot of many items built in full makes the task lists' caches, the written
// documents and the post map on a pool thread once warmed: made once, and the same as those a
// snapshot makes on the spot.
TEST(IndexSnapshot, ManyItemsGetTheirListCachesAfterWarming)
{
    std::vector<IndexedItem> items;
    for (int i = 0; i < 5000; ++i) {
        // Every seventh item has the focus tag, 715 of the 5000, and the rest have "p1", so the
        // compared lists hold both kinds.
        auto indexed = item("R", QStringLiteral("p/%1.md").arg(i, 4, 10, QChar(u'0')),
                            QStringLiteral("task %1").arg(i), {i % 7 == 0 ? "focus" : "p1"});
        indexed.project = RootPath{"R", "p"};
        items.push_back(indexed);
    }
    const auto made = [&] {
        auto snapshot = std::make_shared<IndexSnapshot>();
        snapshot->setItems(items);
        snapshot->setProjects({project("R", "p", "P")});
        snapshot->setMarkdown({MarkdownFile{{"R", "p/0001.md"},
                                            QDateTime(QDate(2024, 5, 3), QTime(12, 0), Qt::UTC),
                                            std::nullopt}},
                              true);
        return snapshot;
    };
    std::atomic<int> listed = 0;
    IndexSnapshot::TaskListBuilders builders = TaskList::builders();
    // Counts calls of the builder itself, so later reads that go around it leave the number alone.
    builders.projects = [&](const IndexSnapshot& snapshot) -> const std::vector<ProjectInfo>& {
        ++listed;
        return TaskList::builders().projects(snapshot);
    };

    const std::shared_ptr<IndexSnapshot> beside = made();
    beside->warm(builders);
    WorkPool::instance()->waitForDone();
    const IndexSnapshot::Built built = beside->built();
    EXPECT_TRUE(built.ordered && built.shares && built.writing && built.postsByFile);
    EXPECT_EQ(listed, 1);

    // Held by no shared pointer, a snapshot builds them while it is warmed.
    IndexSnapshot onTheSpot = *made();
    onTheSpot.warm(builders);
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(onTheSpot.built().shares);
    EXPECT_EQ(TaskList::projects(*beside), TaskList::projects(onTheSpot));
    const TaskListShares& got = TaskListShares::of(*beside);
    const TaskListShares& want = TaskListShares::of(onTheSpot);
    // The placement is held through a pointer, so it is followed here to compare contents; two
    // snapshots built apart would not share the address.
    EXPECT_EQ(*got.placed, *want.placed);
    EXPECT_EQ(got.located, want.located);
    EXPECT_EQ(got.focus, want.focus);
    EXPECT_EQ(TaskListFileIndex::of(*beside).order, TaskListFileIndex::of(onTheSpot).order);
    EXPECT_EQ(Writing::all(*beside), Writing::all(onTheSpot));
    // The comparisons above read what warming left behind: still one builder call for each
    // snapshot.
    EXPECT_EQ(listed, 2);
}

// Settling a snapshot ends the work its warming left to the pool: tasks not begun are dropped
// (their caches are built by the first reader instead) and tasks under way are waited for, so
// that afterwards nothing on the pool holds the snapshot.
TEST(IndexSnapshot, SettlingEndsTheWorkLeftToThePool)
{
    if (QThread::idealThreadCount() <= 1) GTEST_SKIP() << "warming leaves nothing to the pool";
    QThreadPool& pool = *WorkPool::instance();
    // Tasks left by other users of the shared pool would upset the counts and take its thread, so
    // they are let finish before the size is cut to one. With a single thread, one blocked task
    // holds back everything queued behind it.
    pool.waitForDone();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    std::vector<IndexedItem> items;
    for (int i = 0; i < 5000; ++i)
        items.push_back(item("R", QStringLiteral("n/%1.md").arg(i, 4, 10, QChar(u'0')),
                             QStringLiteral("task %1").arg(i)));
    std::atomic<int> searched = 0;
    std::atomic<int> listed = 0;
    std::promise<void> entered;
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    IndexSnapshot::TaskListBuilders builders = TaskList::builders();
    builders.searchFields = [&](const SnapshotItems& all) {
        // The second call is the one that stops. The first comes from this thread, when it reads
        // the entries of the dropped snapshot and moves the count from 0 to 1; the next is the
        // pool task of the second snapshot, which sees 1, reports that it has begun and waits at
        // the gate. Another call in between would shift this and leave the test waiting.
        if (searched++ == 1) {
            entered.set_value();
            gate.wait();
        }
        return TaskList::searchFields(all);
    };
    builders.projects = [&](const IndexSnapshot& snapshot) -> const std::vector<ProjectInfo>& {
        ++listed;
        return TaskList::builders().projects(snapshot);
    };
    const auto made = [&] {
        auto snapshot = std::make_shared<IndexSnapshot>();
        snapshot->setItems(items);
        return snapshot;
    };

    // The pool's one thread busy elsewhere: both tasks are still queued, and are dropped.
    std::promise<void> release;
    std::shared_future<void> busy = release.get_future().share();
    pool.start([busy] { busy.wait(); });
    std::shared_ptr<IndexSnapshot> queued = made();
    queued->warm(builders);
    EXPECT_EQ(queued->besidePending(), 2);
    // Returns while the pool's thread is still blocked, since queued tasks are dropped and not
    // waited for; if it waited for them, the test would hang here, because the thread is released
    // further down.
    queued->settle();
    EXPECT_EQ(queued->besidePending(), 0);
    EXPECT_EQ(queued.use_count(), 1);
    release.set_value();
    // Lets the pool run whatever is left once its thread is free. The counts staying at zero show
    // that the dropped tasks do not run later either.
    pool.waitForDone();
    EXPECT_EQ(searched, 0);
    EXPECT_EQ(listed, 0);
    EXPECT_FALSE(queued->built().search);
    EXPECT_EQ(queued->searchFields(builders.searchFields), TaskList::searchFields(queued->items()));

    // A task under way is waited for; whatever happened to the one behind it, neither holds
    // the snapshot once settling returns.
    std::shared_ptr<IndexSnapshot> running = made();
    running->warm(builders);
    // Settling must not start until the task is really under way; begun earlier, it could drop the
    // task from the queue, and there would be nothing to wait for.
    entered.get_future().wait();
    // Settles on another thread because it blocks until the task ends, and the task ends when this
    // thread opens the gate. Calling it here would deadlock.
    std::jthread settling([&] { running->settle(); });
    open.set_value();
    settling.join();
    EXPECT_EQ(running->besidePending(), 0);
    EXPECT_EQ(running.use_count(), 1);
    // The task under way was allowed to finish, so its entries are kept. Nothing is asserted about
    // the list caches, as their task may have run or been dropped.
    EXPECT_TRUE(running->built().search);
    pool.waitForDone();
    // The pool is shared by the whole process, so its size is put back for the tests that follow.
    pool.setMaxThreadCount(threads);
}
