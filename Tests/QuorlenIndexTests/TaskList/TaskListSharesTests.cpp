// The shares of the today and all lists: worked out once per snapshot without the moment, and
// carried over for the unchanged files when a snapshot follows another. A carried placement
// must equal the one placed from every item.
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListShares.h"
#include "TaskListFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace quorlen;
using namespace quorlen::tasklist_fixture;
using namespace Qt::StringLiterals;
using quorlen::support::FixedClock;

namespace {

using Files = std::map<RootPath, std::vector<IndexedItem>>;

// Project P holds "p/", project Q "q/"; #p and #q link to them, #errands and #calls to none,
// #zz is unlinked but unused at first. Watched folder R also has loose files, one of them with a
// focus for P that comes before P's own files; S has one file.
Files base()
{
    // Marks an item as located in project p. The items of the loose files and of S get no such
    // mark.
    const auto inP = [](IndexedItem item) { return inProject(std::move(item), u"p"_s); };
    const auto inQ = [](IndexedItem item) { return inProject(std::move(item), u"q"_s); };
    IndexedItem rule = inP(task(u"R"_s, u"p/a.md"_s, 3, u"keep it small"_s));
    rule.item.kind = ItemKind::principle;
    // The map keeps the files sorted, and made() joins their items in that order, so positions are
    // fixed: loose/d.md has 0 to 2, loose/e.md 3 and 4, p/a.md 5 to 7 (the principle is 7), p/b.md
    // 8, q/c.md 9 and 10, x.md 11. The last test names items by these numbers.
    return {
        {{u"R"_s, u"loose/d.md"_s},
         {task(u"R"_s, u"loose/d.md"_s, 1, u"buy milk #errands"_s),
          task(u"R"_s, u"loose/d.md"_s, 2, u"ring Ann #calls #focus"_s),
          task(u"R"_s, u"loose/d.md"_s, 3, u"plain"_s)}},
        {{u"R"_s, u"loose/e.md"_s},
         {task(u"R"_s, u"loose/e.md"_s, 1, u"water plants"_s),
          task(u"R"_s, u"loose/e.md"_s, 2, u"quote for P #p #focus"_s)}},
        {{u"R"_s, u"p/a.md"_s},
         {inP(task(u"R"_s, u"p/a.md"_s, 1, u"fix cart #focus"_s)),
          inP(task(u"R"_s, u"p/a.md"_s, 2, u"ask #q"_s)), rule}},
        {{u"R"_s, u"p/b.md"_s}, {inP(task(u"R"_s, u"p/b.md"_s, 1, u"ship #focus #q"_s))}},
        {{u"R"_s, u"q/c.md"_s},
         {inQ(task(u"R"_s, u"q/c.md"_s, 1, u"own task"_s)),
          inQ(task(u"R"_s, u"q/c.md"_s, 2, u"for P #p #focus"_s))}},
        {{u"S"_s, u"x.md"_s}, {task(u"S"_s, u"x.md"_s, 1, u"s task #focus"_s)}},
    };
}

// Sets everything that decides where an item goes, so two snapshots made from the same files and
// dates must be placed alike.
std::shared_ptr<IndexSnapshot> made(const Files& files, const QHash<RootPath, QDateTime>& changed)
{
    std::vector<IndexedItem> items;
    for (const auto& [file, list] : files) items.insert(items.end(), list.begin(), list.end());
    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setRoots({folder(u"R"_s, u"/data/R"_s), folder(u"S"_s, u"/data/S"_s, u"Side"_s)});
    // Q is given before P on purpose: the shares are expected with P first, whatever the order
    // here.
    snapshot->setProjects({project(u"R"_s, u"q"_s, u"Q"_s), project(u"R"_s, u"p"_s, u"P"_s)});
    snapshot->setItems(std::move(items));
    // Tags that lead to no project, whether unlinked or unmatched, get shares of their own, but
    // only when an item uses them: zz has a link here and no share until a file carries #zz.
    snapshot->setTagLinks({{u"p"_s, TagLink{TagLink::Matched{RootPath{u"R"_s, u"p"_s}}}},
                           {u"q"_s, TagLink{TagLink::Matched{RootPath{u"R"_s, u"q"_s}}}},
                           {u"errands"_s, TagLink{TagLink::Unlinked{}}},
                           {u"zz"_s, TagLink{TagLink::Unlinked{}}},
                           {u"calls"_s, TagLink{TagLink::Unmatched{}}}});
    snapshot->setChanged(changed);
    return snapshot;
}

QHash<RootPath, QDateTime> dates(const Files& files)
{
    QHash<RootPath, QDateTime> changed;
    int day = 1;
    // Days follow the order of the map, so the first file changed on day 1, the second on day 2,
    // and no two files share a date.
    for (const auto& [file, list] : files) changed.insert(file, noon(day++));
    return changed;
}

QStringList titles(const TaskListShares& shares)
{
    QStringList result;
    for (const TaskListPlaced& share : *shares.placed) result.append(share.title);
    return result;
}

}  // namespace

// Makes the same edited files into two snapshots, one placed from every item and one that follows
// the snapshot before the edit, and expects equal shares. Equality alone would not show that
// anything was carried, so the builders are wrapped to find that out as well.
TEST(TaskListShares, FollowingSnapshotPlacesLikeOneBuiltFromEveryItem)
{
    const RootPath a{u"R"_s, u"p/a.md"_s}, d{u"R"_s, u"loose/d.md"_s}, x{u"S"_s, u"x.md"_s};
    const RootPath n{u"R"_s, u"p/n.md"_s}, e{u"R"_s, u"loose/e.md"_s}, m{u"R"_s, u"m.md"_s};
    const struct {
        const char* name;
        std::function<void(Files&)> apply;
        // The files named to follow() as changed. They must cover every file that apply touches,
        // as the rest is carried over.
        std::vector<RootPath> changed;
        QStringList titles;
    } changes[] = {
        {"a project file gains a task for the other project and a focus",
         [&](Files& files) {
             // A fourth item in p/a.md moves all later items up by one, so "ship" goes from
             // position 8 to 9. Carried positions have to move along.
             files[a].push_back(inProject(task(u"R"_s, a.path, 7, u"also #q #focus"_s), u"p"_s));
         },
         {a},
         {"P", "Q", "#calls", "#errands", "R", "Side"}},
        {"a loose file gains a new tag and loses its only #errands",
         [&](Files& files) {
             // This was the only item with #errands, so that share has to vanish, while the #zz
             // added next brings a new one.
             files[d][0] = task(u"R"_s, d.path, 1, u"buy milk"_s);
             files[d].push_back(task(u"R"_s, d.path, 5, u"later #zz #focus"_s));
         },
         {d},
         {"P", "Q", "#calls", "#zz", "R", "Side"}},
        {"a new file in a project, another folder's only file gone",
         [&](Files& files) {
             // This item is in P by its place and by its tag.
             files[n] = {inProject(task(u"R"_s, n.path, 1, u"new #focus #p"_s), u"p"_s)};
             // With its only file gone, the folder S has no share left, so "Side" is missing from
             // the titles.
             files.erase(x);
         },
         {n, x},
         {"P", "Q", "#calls", "#errands", "R"}},
        {"a new file between a project's tagged focus and its own files",
         [&](Files& files) { files[m] = {task(u"R"_s, m.path, 1, u"plain note"_s)}; },
         {m},
         {"P", "Q", "#calls", "#errands", "R", "Side"}},
        {"nothing but a change date",
         [&](Files&) {},
         {e},
         {"P", "Q", "#calls", "#errands", "R", "Side"}},
    };

    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const Files files = base();
        const std::shared_ptr<IndexSnapshot> before = made(files, dates(files));
        // The shares have to be built before another snapshot follows, since only built ones can
        // be carried over.
        before->warm(TaskList::builders());

        Files after = base();
        change.apply(after);
        // The dates come from the files before the edit, so unchanged files keep theirs. Taken
        // from the edited files, a new m.md would push p/a.md from day 3 to day 4, and a file not
        // named as changed would have a new date.
        QHash<RootPath, QDateTime> changed = dates(files);
        QSet<RootPath> changedFiles;
        for (const RootPath& file : change.changed) {
            changedFiles.insert(file);
            changed.remove(file);
            // A file that was removed gets no date; the others get one later than any in the base,
            // whose six files end at day 6.
            if (after.contains(file)) changed.insert(file, noon(20));
        }
        const std::shared_ptr<IndexSnapshot> full = made(after, changed);
        full->warm(TaskList::builders());

        const std::shared_ptr<IndexSnapshot> following = made(after, changed);
        // Must come before warm(), because the builders ask for what is carried while they run.
        following->follow(before, changedFiles);
        bool carried = false;
        IndexSnapshot::TaskListBuilders builders = TaskList::builders();
        // Stands in for the projects builder to get a look at the snapshot while it is being
        // warmed. It tries the carrying itself, notes whether that gave a result, and then passes
        // the call on to the real builder.
        builders.projects = [&](const IndexSnapshot& snapshot) -> const std::vector<ProjectInfo>& {
            const std::optional<IndexSnapshot::Carried> carry = snapshot.carried();
            using Shared = std::shared_ptr<const TaskListShares>;
            // Without earlier shares there is nothing to try, and carried stays false, which fails
            // the test below.
            if (const Shared* earlier = carry ? carry->previous.builtShares<Shared>() : nullptr)
                carried = TaskListShares::carried(snapshot, **earlier, carry->items).has_value();
            return TaskList::builders().projects(snapshot);
        };
        following->warm(builders);
        EXPECT_TRUE(carried);
        EXPECT_TRUE(following->built().shares);

        const TaskListShares& got = TaskListShares::of(*following);
        const TaskListShares& all = TaskListShares::of(*full);
        EXPECT_EQ(titles(got), change.titles);
        // Compares the placements themselves and not the pointers, which differ between the two
        // snapshots.
        EXPECT_EQ(*got.placed, *all.placed);
        EXPECT_EQ(got.located, all.located);
        EXPECT_EQ(got.focus, all.focus);
    }
}

TEST(TaskListShares, ActivityOfAFollowingSnapshotFromItsNewestFiles)
{
    // Twelve loose files changed on days 11 to 22, more than a share keeps as its newest.
    const auto file = [](int day) { return RootPath{u"R"_s, u"loose/f%1.md"_s.arg(day)}; };
    Files files;
    QHash<RootPath, QDateTime> changed;
    // Each file is named after the day it first changed on, so the cases below can name files by
    // number: 22 is the newest.
    for (int day = 11; day <= 22; ++day) {
        files[file(day)] = {task(u"R"_s, file(day).path, 1, u"task"_s)};
        changed.insert(file(day), noon(day));
    }
    using Edits = std::map<int, std::optional<int>>;  // file -> its new day; none: items gone
    // The expected activity is the newest date left after all steps. With 22 moved to day 1 that
    // is 21; with 15 to 22 all moved there it is 14, a file that no step mentions.
    const struct {
        const char* name;
        std::vector<Edits> steps;  // each snapshot follows the one before
        QDateTime activity;
    } cases[] = {
        {"the newest file is older now", {{{22, 1}}}, noon(21)},
        {"the newest file lost its items", {{{22, std::nullopt}}}, noon(21)},
        {"an old file is the newest now", {{{12, 30}}}, noon(30)},
        {"every file it knew changed",
         {{{15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}}},
         noon(14)},
        {"the newest file is older, then the others it knew",
         {{{22, 1}}, {{15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}, {21, 1}}},
         noon(14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<IndexSnapshot> previous = made(files, changed);
        previous->warm(TaskList::builders());
        Files after = files;
        QHash<RootPath, QDateTime> dates = changed;
        for (const Edits& edits : c.steps) {
            QSet<RootPath> changedFiles;
            // Every edit names its file as changed. With a day the file only gets a new date;
            // without one its items and its date are both gone.
            for (const auto& [day, to] : edits) {
                changedFiles.insert(file(day));
                dates.remove(file(day));
                if (to)
                    dates.insert(file(day), noon(*to));
                else
                    after.erase(file(day));
            }
            const std::shared_ptr<IndexSnapshot> following = made(after, dates);
            following->follow(previous, changedFiles);
            following->warm(TaskList::builders());
            // The next step follows this snapshot, so in the case with two steps the second starts
            // from shares that were themselves made by following.
            previous = following;
        }
        const std::shared_ptr<IndexSnapshot> full = made(after, dates);
        // All the files lie loose in R, so the folder's share is the last one.
        EXPECT_EQ(TaskListShares::of(*previous).placed->back().activity, c.activity);
        EXPECT_EQ(*TaskListShares::of(*previous).placed, *TaskListShares::of(*full).placed);
    }
}

// Tag links, projects and watched folders decide which share an item goes to. When one of them
// differs, the earlier shares no longer fit even if no file changed, and the placement has to
// start afresh.
TEST(TaskListShares, NothingIsCarriedWhenWhatGoesWhereChanged)
{
    const Files files = base();
    const std::shared_ptr<IndexSnapshot> before = made(files, dates(files));
    before->warm(TaskList::builders());
    const std::vector<std::function<void(IndexSnapshot&)>> changes{
        [](IndexSnapshot& s) { s.setTagLinks({}); },
        [](IndexSnapshot& s) { s.setProjects({project(u"R"_s, u"p"_s, u"Pea"_s)}); },
        [](IndexSnapshot& s) { s.setRoots({folder(u"R"_s, u"/data/R"_s)}); },
    };
    for (const auto& change : changes) {
        const std::shared_ptr<IndexSnapshot> full = made(files, dates(files));
        change(*full);
        const std::shared_ptr<IndexSnapshot> following = made(files, dates(files));
        change(*following);
        // No file is named as changed, so the change to the links, projects or folders is the only
        // reason left to refuse the carrying.
        following->follow(before, {});
        // Empty until the builder has run, so the check for false below also fails if the builder
        // was never called.
        std::optional<bool> carried;
        IndexSnapshot::TaskListBuilders builders = TaskList::builders();
        builders.projects = [&](const IndexSnapshot& snapshot) -> const std::vector<ProjectInfo>& {
            using Shared = std::shared_ptr<const TaskListShares>;
            const std::optional<IndexSnapshot::Carried> carry = snapshot.carried();
            // Dereferenced without a check: the earlier snapshot was warmed above, so its shares
            // are there.
            carried = TaskListShares::carried(snapshot, **carry->previous.builtShares<Shared>(),
                                              carry->items)
                          .has_value();
            return TaskList::builders().projects(snapshot);
        };
        following->warm(builders);
        EXPECT_EQ(carried, false);
        // Refusing to carry must still end in a complete placement, equal to the one made without
        // an earlier snapshot.
        EXPECT_EQ(*TaskListShares::of(*following).placed, *TaskListShares::of(*full).placed);
    }
}

// Shares are worked out without a moment, so a snoozed item stays in focus; whether it can be
// focused now is decided separately, for a given time.
TEST(TaskListShares, FocusableAtTheMomentOfTheFirstCall)
{
    const Files files = base();
    const std::shared_ptr<IndexSnapshot> snapshot = made(files, dates(files));
    // "s task" sleeps until the 12th.
    Files snoozed = base();
    snoozed.at({u"S"_s, u"x.md"_s})[0] =
        task(u"S"_s, u"x.md"_s, 1, u"s task #focus #snooze/2026-03-12"_s);
    const std::shared_ptr<IndexSnapshot> sleeping = made(snoozed, dates(snoozed));
    const FixedClock before(noon(10)), after(noon(13));
    const Calendar calendar(QTimeZone::utc());
    const TaskListShares& shares = TaskListShares::of(*sleeping);
    // The watched folder S comes last among the shares, so its index is one less than their
    // number.
    const qsizetype side = qsizetype(shares.placed->size()) - 1;
    EXPECT_EQ(shares.placed->back().title, u"Side"_s);
    EXPECT_EQ(shares.focus[size_t(side)].size(), 1u);
    // The item sleeps until the 12th: on the 10th nothing is left to focus, on the 13th the item
    // is back. The focus list itself is the same for both.
    EXPECT_TRUE(shares.focusableAt(*sleeping, noon(10), calendar)[size_t(side)].empty());
    EXPECT_EQ(shares.focusableAt(*sleeping, noon(13), calendar)[size_t(side)].size(), 1u);

    // The first call fixes the moment for the snapshot, and the placement agrees with it.
    EXPECT_TRUE(TaskListShares::focusable(*sleeping, before, calendar)[size_t(side)].empty());
    // The clock says the 13th, yet the list is still empty, because the call before it was the
    // first and fixed the 10th.
    EXPECT_TRUE(TaskListShares::focusable(*sleeping, after, calendar)[size_t(side)].empty());
    EXPECT_TRUE(TaskList::placed(*sleeping, TaskList::Scope::all(), after, calendar)
                    ->back()
                    .focusable.empty());
    // Another snapshot, without the snooze and not asked before, so its first call is this one.
    EXPECT_EQ(TaskList::placed(*snapshot, TaskList::Scope::today(), after, calendar)
                  ->back()
                  .focusable.size(),
              1u);
}

// A list built later sees the snoozes that ended since, whatever moment the snapshot's kept
// placement is of; so do the snapshot's open focus items.
TEST(TaskListShares, ALaterMomentSeesItsOwnFocusableItems)
{
    Files snoozed = base();
    snoozed.at({u"S"_s, u"x.md"_s})[0] =
        task(u"S"_s, u"x.md"_s, 1, u"s task #focus #snooze/2026-03-12"_s);
    const std::shared_ptr<IndexSnapshot> sleeping = made(snoozed, dates(snoozed));
    const Calendar calendar(QTimeZone::utc());
    const FixedClock before(noon(10));
    const qsizetype side = qsizetype(TaskListShares::of(*sleeping).placed->size()) - 1;
    EXPECT_TRUE(TaskListShares::focusable(*sleeping, before, calendar)[size_t(side)].empty());

    // Given a time in place of a clock, the call answers for that very time, although the 10th was
    // fixed just above. Asking for the 10th again afterwards must not be affected by this.
    EXPECT_EQ(TaskListShares::focusable(*sleeping, noon(13), calendar)[size_t(side)].size(), 1u);
    EXPECT_TRUE(TaskListShares::focusable(*sleeping, noon(10), calendar)[size_t(side)].empty());
    EXPECT_EQ(TaskList::placed(*sleeping, TaskList::Scope::all(), noon(13), calendar)
                  ->back()
                  .focusable.size(),
              1u);
    // The kept placement is the one of the first moment.
    EXPECT_EQ(TaskList::placed(*sleeping, TaskList::Scope::all(), noon(10), calendar),
              TaskList::placed(*sleeping, TaskList::Scope::all(), before, calendar));

    // The path is enough to find the item, since S holds the only x.md among these files.
    const auto focusNamed = [&](const QDateTime& now) {
        for (const IndexedItem& item : sleeping->openFocusItems(now, calendar))
            if (item.item.path == u"x.md"_s) return true;
        return false;
    };
    EXPECT_FALSE(focusNamed(noon(10)));
    EXPECT_TRUE(focusNamed(noon(13)));
}

// Placing one project by itself must give what it gets when all are placed together, down to the
// positions of the items, which refer to the whole snapshot in both cases.
TEST(TaskListShares, AProjectAloneGetsItsShareOfTheWhole)
{
    const Files files = base();
    const std::shared_ptr<IndexSnapshot> snapshot = made(files, dates(files));
    const TaskListShares& all = TaskListShares::of(*snapshot);
    const std::vector<ProjectInfo>& projects = TaskList::projects(*snapshot);
    for (size_t at = 0; at < projects.size(); ++at) {
        const TaskListShares alone = TaskListShares::make(*snapshot, {projects[at]}, false);
        ASSERT_EQ(alone.placed->size(), 1u);
        // The lone share is at index 0, while in the whole the projects lead the shares in the
        // order of TaskList::projects, so the same index fits both.
        EXPECT_EQ(alone.placed->front(), (*all.placed)[at]);
        EXPECT_EQ(alone.located.front(), all.located[at]);
        EXPECT_EQ(alone.focus.front(), all.focus[at]);
    }
    // P's share: its own items but the principle, then the items elsewhere tagged #p (a loose
    // file's, which comes first among the items, and Q's); "ship #focus #q" is Q's focus.
    EXPECT_EQ((*all.placed)[0].title, u"P"_s);
    // 5 and 6 are from p/a.md and 8 from p/b.md, then come 4 from loose/e.md and 10 from q/c.md.
    // Own items go first, so the list is not in ascending order.
    EXPECT_EQ((*all.placed)[0].indices, (std::vector<qsizetype>{5, 6, 8, 4, 10}));
    // Item 8 is marked #focus and still belongs to P's items above, but is missing here because
    // its #q gives the focus to Q.
    EXPECT_EQ(all.focus[0], (std::vector<qsizetype>{5, 4, 10}));
}
