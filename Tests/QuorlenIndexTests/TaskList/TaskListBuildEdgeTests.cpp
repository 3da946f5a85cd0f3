#include "TaskList/BuildFixture.h"
#include "TaskList/ListFixture.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::build_fixture;

namespace {

const Calendar kUtc{QTimeZone::utc()};

IndexSnapshot oneFolder(std::vector<IndexedItem> items)
{
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("r1", "/w", QStringLiteral("Work"))});
    snapshot.setItems(std::move(items));
    return snapshot;
}

TaskList::Request requestAt(const QDateTime& now, const Clock& clock,
                            TaskList::Scope scope = TaskList::Scope::all())
{
    TaskList::Request made;
    made.scope = std::move(scope);
    made.tasks = true;
    made.ideas = true;
    made.now = now;
    made.calendar = kUtc;
    made.clock = &clock;
    made.editing = QHash<RootPath, QDateTime>();
    return made;
}

QStringList rows(const TaskList& list)
{
    QStringList out;
    for (const TaskList::Group& group : list.groups)
        for (const TaskList::Section& section : group.sections)
            for (const IndexedItem& row : section.rows) out << row.item.anchor.text;
    return out;
}

QString focusText(const TaskList& list)
{
    return list.focus ? list.focus->item.anchor.text : QString();
}

}  // namespace

TEST(TaskListBuild, RollOffBoundaries)
{
    const QDateTime monday15 = at(9, 15);  // 9 March 2026 is a Monday
    const IndexedItem timed = finishedAt(task("r1", "a.md", 1, "timed"), at(9, 10));
    IndexedItem squashed = finishedAt(task("r1", "a.md", 2, "squashed"), at(9, 10));
    squashed.squashed = true;
    IndexedItem early = finishedAt(task("r1", "a.md", 3, "early"), at(9, 10));
    early.doneBeforeFirstRead = true;
    const IndexedItem late = finishedAt(task("r1", "b.md", 1, "late"), monday15);
    const IndexSnapshot snapshot = oneFolder({timed, squashed, early, late});

    const auto listAt = [&](const QDateTime& now, ClearFinished clear,
                            const std::function<void(TaskList::Request&)>& change = {}) {
        const support::FixedClock clock(now);
        TaskList::Request made = requestAt(now, clock);
        made.clearFinished = clear;
        if (change) change(made);
        return TaskList::build(snapshot, made);
    };

    // Five minutes: shown up to 10:04:59, gone at 10:05:00.
    TaskList list = listAt(at(9, 10, 4, 59), ClearFinished::fiveMinutes);
    EXPECT_TRUE(rows(list).contains("timed"));
    EXPECT_EQ(list.nextClear, at(9, 10, 5));
    list = listAt(at(9, 10, 5), ClearFinished::fiveMinutes);
    EXPECT_FALSE(rows(list).contains("timed"));
    // The line of 15:00 is still in its window.
    EXPECT_EQ(list.nextClear, monday15.addSecs(300));
    // Never a squashed line nor one done before the first read.
    EXPECT_FALSE(rows(list).contains("squashed"));
    EXPECT_FALSE(rows(list).contains("early"));

    // Taken back: kept past its time; a squashed one stays away.
    list = listAt(at(9, 11), ClearFinished::fiveMinutes, [&](TaskList::Request& r) {
        r.rolledBack = {TaskList::key(timed), TaskList::key(squashed)};
    });
    EXPECT_EQ(rows(list), (QStringList{"timed", "late"}));

    // Next day: through the whole of Tuesday, gone at Wednesday's start.
    list = listAt(at(10, 23, 59, 59), ClearFinished::nextDay);
    EXPECT_TRUE(rows(list).contains("late"));
    EXPECT_EQ(list.nextClear, at(11, 0));
    list = listAt(at(11, 0), ClearFinished::nextDay);
    EXPECT_FALSE(rows(list).contains("late"));
    EXPECT_EQ(list.nextClear, std::nullopt);

    // Kept in view: with next day every kept line stays, the one done before the first read
    // too; with five minutes only a line without a done date would.
    list = listAt(at(20, 9), ClearFinished::nextDay, [&](TaskList::Request& r) {
        r.keep = {TaskList::key(timed), TaskList::key(early)};
    });
    EXPECT_EQ(rows(list), (QStringList{"timed", "early"}));
    list = listAt(at(20, 9), ClearFinished::fiveMinutes, [&](TaskList::Request& r) {
        r.keep = {TaskList::key(timed), TaskList::key(early)};
    });
    EXPECT_EQ(rows(list), QStringList{});
}

TEST(TaskListBuild, NextClearTakesTheEarlierOfRollOffAndSettling)
{
    const support::FixedClock clock(at(10, 10, 1));
    const IndexSnapshot snapshot =
        oneFolder({finishedAt(task("r1", "a.md", 1, "done"), at(10, 10))});
    TaskList::Request made = requestAt(at(10, 10, 1), clock);
    made.editing = QHash<RootPath, QDateTime>{{{"r1", "b.md"}, at(10, 10)}};
    EXPECT_EQ(TaskList::build(snapshot, made).nextClear, at(10, 10, 5));
    made.editing = QHash<RootPath, QDateTime>{{{"r1", "b.md"}, at(10, 9, 30)}};
    made.clearFinished = ClearFinished::nextDay;
    EXPECT_EQ(TaskList::build(snapshot, made).nextClear, at(10, 10, 30));

    // Worked out from the snapshot: 59 minutes ago counts, 61 do not; up to a minute ahead.
    IndexSnapshot changed;
    changed.setChanged({{{"r1", "a.md"}, at(10, 9, 2)},
                        {{"r1", "b.md"}, at(10, 9, 0)},
                        {{"r1", "c.md"}, at(10, 10, 1, 30)},
                        {{"r1", "d.md"}, at(10, 10, 3)}});
    const QHash<RootPath, QDateTime> editing = TaskList::editing(changed, at(10, 10, 1));
    EXPECT_EQ(editing.size(), 2);
    EXPECT_TRUE(editing.contains({"r1", "a.md"}));
    EXPECT_TRUE(editing.contains({"r1", "c.md"}));
}

TEST(TaskListBuild, TodayRulesAndTheFillFromRecent)
{
    const QDateTime now = at(10, 12);
    const support::FixedClock clock(now);
    // First seen at 00:05 yesterday: today's; at 23:59 the day before: not.
    const IndexSnapshot dated = oneFolder({
        opened(task("r1", "a.md", 1, "yesterday"), at(9, 0, 5)),
        opened(task("r1", "a.md", 2, "before"), at(8, 23, 59)),
        finishedAt(task("r1", "a.md", 3, "done todo"), at(10, 11, 58)),
        idea(finishedAt(task("r1", "a.md", 4, "done idea"), at(10, 11, 58))),
        task("r1", "a.md", 5, "focus later #focus #p1 #snooze/2026-03-11"),
    });
    TaskList::Request today = requestAt(now, clock, TaskList::Scope::today());
    TaskList list = TaskList::build(dated, today);
    EXPECT_EQ(rows(list), (QStringList{"yesterday", "done todo"}));
    EXPECT_FALSE(list.filledFromRecent);

    // Three plain items and no open-since date anywhere: filled, newest file first.
    std::vector<IndexedItem> three{task("r1", "old.md", 1, "one"), task("r1", "new.md", 1, "two"),
                                   task("r1", "new.md", 2, "three")};
    IndexSnapshot thin = oneFolder(three);
    thin.setChanged({{{"r1", "old.md"}, at(1, 9)}, {{"r1", "new.md"}, at(9, 9)}});
    list = TaskList::build(thin, today);
    EXPECT_TRUE(list.filledFromRecent);
    EXPECT_EQ(rows(list), (QStringList{"two", "three", "one"}));

    // Plain items shown on Today (here kept in view) count: three still let the fill in, four
    // keep it out; so does any open-since date in the snapshot.
    std::vector<IndexedItem> kept{task("r1", "k.md", 1, "k1"), task("r1", "k.md", 2, "k2"),
                                  task("r1", "k.md", 3, "k3"), task("r1", "k.md", 4, "k4")};
    kept.push_back(task("r1", "x.md", 1, "extra"));
    const IndexSnapshot keptSnapshot = oneFolder(kept);
    TaskList::Request keeping = today;
    keeping.keep = {TaskList::key(kept[0]), TaskList::key(kept[1]), TaskList::key(kept[2])};
    list = TaskList::build(keptSnapshot, keeping);
    EXPECT_TRUE(list.filledFromRecent);
    EXPECT_TRUE(rows(list).contains("extra"));
    keeping.keep.insert(TaskList::key(kept[3]));
    list = TaskList::build(keptSnapshot, keeping);
    EXPECT_FALSE(list.filledFromRecent);
    EXPECT_EQ(rows(list), (QStringList{"k1", "k2", "k3", "k4"}));
    three.push_back(opened(idea(task("r1", "x.md", 1, "hidden idea")), at(1, 9)));
    list = TaskList::build(oneFolder(three), today);
    EXPECT_FALSE(list.filledFromRecent);
    EXPECT_EQ(rows(list), QStringList{});
}

TEST(TaskListBuild, FocusTieBreaksAndTheP0Block)
{
    const QDateTime now = at(10, 12);
    const support::FixedClock clock(now);
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("r1", "/w")});
    snapshot.setProjects(
        {project("r1", "a", "a"), project("r1", "b", "b"), project("r1", "c", "c")});
    const IndexedItem two = inProject(task("r1", "a/TODO.md", 1, "two #focus #p2"), "a");
    const IndexedItem one = inProject(task("r1", "b/TODO.md", 1, "one #focus #p1"), "b");
    const IndexedItem urgent = inProject(task("r1", "b/TODO.md", 2, "urgent #p0"), "b");
    const IndexedItem plainC = inProject(task("r1", "c/TODO.md", 1, "plain c"), "c");
    snapshot.setItems({two, one, urgent, plainC});
    snapshot.setChanged({{{"r1", "a/TODO.md"}, at(10, 9)}});

    TaskList::Request made = requestAt(now, clock);
    const auto focusOf = [&](const std::function<void(TaskList::Request&)>& change) {
        TaskList::Request changed = made;
        change(changed);
        return focusText(TaskList::build(snapshot, changed));
    };
    EXPECT_EQ(focusOf([](TaskList::Request&) {}), "one #focus #p1");
    EXPECT_EQ(focusOf([&](TaskList::Request& r) { r.setToday = {TaskList::key(two)}; }),
              "two #focus #p2");
    EXPECT_EQ(focusOf([&](TaskList::Request& r) { r.carried = TaskList::key(two); }),
              "two #focus #p2");
    EXPECT_EQ(focusOf([&](TaskList::Request& r) { r.skipped = {TaskList::key(one)}; }),
              "two #focus #p2");
    // Every candidate skipped: the first skipped wins.
    EXPECT_EQ(focusOf([&](TaskList::Request& r) {
                  r.skipped = {TaskList::key(two), TaskList::key(one)};
              }),
              "two #focus #p2");
    // Not now: never the focus, not counted.
    made.notNow = {TaskList::key(one)};
    TaskList list = TaskList::build(snapshot, made);
    EXPECT_EQ(focusText(list), "two #focus #p2");
    EXPECT_EQ(list.queued, 1);
    made.notNow.clear();

    // A kept file outranks a #focus task whatever its priority, on line 1.
    made.kept.files = {{"r1", "c/TODO.md"}};
    list = TaskList::build(snapshot, made);
    ASSERT_TRUE(list.focus && list.focus->fileFocus);
    EXPECT_EQ(list.focus->item.line, 1);
    EXPECT_EQ(list.focus->fileFocus->next, "plain c");
    EXPECT_EQ(list.focusGroup, "r1/c");
    EXPECT_EQ(list.groups.front().id(), "r1/c");
    made.kept.files.clear();

    // The kept #p0 block goes to the front and leads; placed behind a task it follows it.
    made.kept.p0s = true;
    list = TaskList::build(snapshot, made);
    ASSERT_TRUE(list.focus && list.focus->fileFocus && list.focus->fileFocus->p0s);
    EXPECT_EQ(list.focusGroup, "r1/b");
    EXPECT_EQ(list.queued, 3);
    ASSERT_EQ(list.queue.size(), 3u);
    made.queue = {{TaskList::p0Key(), TaskList::key(one), "2026-03-10"}};
    list = TaskList::build(snapshot, made);
    EXPECT_EQ(focusText(list), "one #focus #p1");
    ASSERT_EQ(list.queue.size(), 3u);
    EXPECT_TRUE(list.queue[1]->fileFocus && list.queue[1]->fileFocus->p0s);
    // Skipped, it goes to the end.
    made.queue.clear();
    made.skipped = {TaskList::p0Key()};
    list = TaskList::build(snapshot, made);
    EXPECT_EQ(focusText(list), "one #focus #p1");
    EXPECT_TRUE(list.queue.back().fileFocus && list.queue.back().fileFocus->p0s);
    EXPECT_EQ(list.skipped, QSet<TaskList::Key>{TaskList::p0Key()});
    // Never on a project scope.
    made.skipped.clear();
    made.scope = TaskList::Scope::of({"r1", "b"});
    list = TaskList::build(snapshot, made);
    EXPECT_EQ(focusText(list), "one #focus #p1");
    EXPECT_EQ(list.queued, 1);
}

TEST(TaskListBuild, OffersAfterAFinishAndAfterAnEndedBlock)
{
    const QDateTime now = at(10, 12);
    const support::FixedClock clock(now);
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("r1", "/w")});
    snapshot.setProjects({project("r1", "a", "a"), project("r1", "b", "b")});
    const IndexedItem first = inProject(task("r1", "a/TODO.md", 1, "first"), "a");
    const IndexedItem finished =
        inProject(finishedAt(task("r1", "a/TODO.md", 2, "finished"), now), "a");
    const IndexedItem third = inProject(task("r1", "a/TODO.md", 3, "third"), "a");
    const IndexedItem lead = inProject(task("r1", "b/TODO.md", 1, "lead #focus"), "b");
    snapshot.setItems({first, finished, third, lead});

    TaskList::Request made = requestAt(now, clock, TaskList::Scope::today());
    made.finished = finished;
    // From the focus card on Today: the list's new focus, and no focus while offering.
    TaskList list = TaskList::build(snapshot, made);
    ASSERT_TRUE(list.offer && list.offer->candidate);
    EXPECT_EQ(list.offer->candidate->item.anchor.text, "lead #focus");
    EXPECT_EQ(list.offer->group, "r1/a");
    EXPECT_FALSE(list.focus);
    EXPECT_TRUE(list.queue.empty());
    EXPECT_EQ(list.focusGroup, std::nullopt);
    // From a row: the next open task of the file after the line ...
    made.fromRow = true;
    list = TaskList::build(snapshot, made);
    ASSERT_TRUE(list.offer && list.offer->candidate);
    EXPECT_EQ(list.offer->candidate->item.anchor.text, "third");
    // ... wrapping to the top of the file.
    made.notNow = {TaskList::key(third)};
    list = TaskList::build(snapshot, made);
    ASSERT_TRUE(list.offer && list.offer->candidate);
    EXPECT_EQ(list.offer->candidate->item.anchor.text, "first");
    made.notNow.clear();
    // The write has not landed: the line is still open in the snapshot, so no offer.
    IndexSnapshot unwritten = snapshot;
    unwritten.setItems(
        {first, inProject(task("r1", "a/TODO.md", 2, "finished"), "a"), third, lead});
    list = TaskList::build(unwritten, made);
    EXPECT_FALSE(list.offer);
    EXPECT_EQ(focusText(list), "lead #focus");

    // After an ended section block: the next open line at or after it.
    made.finished.reset();
    made.ended = TaskList::EndedBlock{
        TaskList::sectionKey({"r1", "a/TODO.md"}, "Work"), "r1/a", {"r1", "a/TODO.md"}, 2, {}};
    list = TaskList::build(snapshot, made);
    ASSERT_TRUE(list.offer && list.offer->candidate);
    EXPECT_EQ(list.offer->candidate->item.anchor.text, "third");
    // An ended file block offers no task, only failures that are not kept.
    made.ended = TaskList::EndedBlock{
        TaskList::fileKey({"r1", "a/TODO.md"}), "r1/a", {"r1", "a/TODO.md"}, 0, {"login"}};
    list = TaskList::build(snapshot, made);
    ASSERT_TRUE(list.offer);
    EXPECT_FALSE(list.offer->candidate);
    ASSERT_TRUE(list.offer->failed);
    EXPECT_EQ(list.offer->failed->tests, QStringList{"login"});
    made.kept.tests = {FailedTests{{"r1", "a/TODO.md"}, {"login", "signup"}}};
    EXPECT_FALSE(TaskList::build(snapshot, made).offer);
    // A block whose key is still a candidate has not ended.
    made.kept.tests.clear();
    made.ended = TaskList::EndedBlock{TaskList::key(lead), "r1/b", {"r1", "b/TODO.md"}, 1, {}};
    EXPECT_FALSE(TaskList::build(snapshot, made).offer);
}

TEST(TaskListBuild, Budget)
{
    const QDateTime now = at(10, 12);
    const support::FixedClock clock(now);
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("r1", "/w")});
    snapshot.setProjects({project("r1", "a", "a"), project("r1", "b", "b")});
    std::vector<IndexedItem> items;
    for (int i = 1; i <= 5; ++i)
        items.push_back(
            opened(inProject(task("r1", "a/TODO.md", i, QStringLiteral("a%1 #p2").arg(i)), "a"),
                   at(10, i)));
    const IndexedItem doneA =
        inProject(finishedAt(task("r1", "a/TODO.md", 9, "a done"), now.addSecs(-60)), "a");
    items.push_back(doneA);
    items.push_back(inProject(task("r1", "a/TODO.md", 10, "a urgent #p1"), "a"));
    items.push_back(opened(inProject(task("r1", "b/TODO.md", 1, "b old"), "b"), at(9, 1)));
    snapshot.setItems(items);

    TaskList::Request made = requestAt(now, clock, TaskList::Scope::today());
    made.ideas = false;
    made.budget = TaskList::Budget{3, 3};
    TaskList list = TaskList::build(snapshot, made);
    // Done first, then the newest: a done, a5, a4 are admitted in a; b's one row is past the
    // total, so b folds away.
    ASSERT_EQ(list.groups.size(), 1u);
    EXPECT_EQ(list.groups[0].held, 3);
    EXPECT_EQ(rows(list), (QStringList{"a urgent #p1", "a4 #p2", "a5 #p2", "a done"}));
    EXPECT_EQ(list.foldedGroups, QStringList{"b"});
    EXPECT_EQ(list.foldedRows, 1);
    EXPECT_EQ(list.heldBack.size(), 4);
    EXPECT_EQ(list.budgeted.size(), 3);

    // The fold open: b follows and is the first folded group.
    made.foldOpen = true;
    list = TaskList::build(snapshot, made);
    ASSERT_EQ(list.groups.size(), 2u);
    EXPECT_EQ(list.firstFoldedGroup, "r1/b");
    made.foldOpen = false;

    // Held before: the done row stays held and shows as a held finished line.
    made.heldBefore = {TaskList::key(doneA)};
    list = TaskList::build(snapshot, made);
    EXPECT_EQ(rows(list), (QStringList{"a urgent #p1", "a3 #p2", "a4 #p2", "a5 #p2"}));
    ASSERT_EQ(list.groups[0].sections.size(), 1u);
    ASSERT_EQ(list.groups[0].sections[0].heldFinished().size(), 1u);
    EXPECT_EQ(list.groups[0].sections[0].heldFinished()[0]->item.anchor.text, "a done");

    // Opened beyond its budget: every row, and marked opened.
    made.heldBefore.clear();
    made.opened = {"r1/a"};
    list = TaskList::build(snapshot, made);
    EXPECT_TRUE(list.groups[0].opened);
    EXPECT_EQ(rows(list).size(), 7);

    // Off for a search and for other scopes.
    made.opened.clear();
    made.scope = TaskList::Scope::all();
    list = TaskList::build(snapshot, made);
    EXPECT_TRUE(list.budgeted.isEmpty());
    EXPECT_TRUE(list.heldBack.isEmpty());
    EXPECT_EQ(list.foldedRows, 0);
}

TEST(TaskListBuild, RowsShareTheSnapshotsItemsAndSectionsGatherByHeading)
{
    const QDateTime now = at(10, 12);
    const support::FixedClock clock(now);
    std::vector<IndexedItem> items;
    // Lines under two headings of one title share a section, even with another heading's
    // lines between them.
    for (const auto& [line, section] :
         std::vector<std::pair<int, QString>>{{1, QStringLiteral("Next")},
                                              {3, QStringLiteral("Later")},
                                              {5, QStringLiteral("Next")}}) {
        IndexedItem item = task("r1", "a.md", line, QStringLiteral("a%1").arg(line));
        item.item.section = section;
        items.push_back(item);
    }
    items.push_back(task("r1", "b.md", 1, "b1"));
    std::optional<IndexSnapshot> snapshot = oneFolder(items);

    TaskList list = TaskList::build(*snapshot, requestAt(now, clock));
    ASSERT_EQ(list.groups.size(), 1u);
    QStringList sections;
    for (const TaskList::Section& section : list.groups[0].sections) {
        QStringList texts;
        for (const IndexedItem& row : section.rows) texts << row.item.anchor.text;
        sections << section.title + u':' + texts.join(u',');
    }
    EXPECT_EQ(sections, (QStringList{"Next:a1,a5", "Later:a3", "b.md:b1"}));
    // The rows are the snapshot's own items, and keep them alive after the snapshot goes.
    const IndexedItem* first = &snapshot->items()[0];
    EXPECT_EQ(&list.groups[0].sections[0].rows[0].get(), first);
    snapshot.reset();
    EXPECT_EQ(list.groups[0].sections[0].rows[0]->item.anchor.text, "a1");
}

// A list of all tasks keeps tens of thousands of sections: each group holds room for the ones
// it has and no more, whether a file's rows stand under one heading or under several.
TEST(TaskListBuild, SectionsHoldNoRoomBeyondTheirCount)
{
    std::vector<IndexedItem> items = list_fixture::read(
        "r1", "a/TODO.md",
        {"# A", "- [ ] a1", "- [ ] a2", "## B", "- [ ] b1", "## C", "- [ ] c1", "- [ ] c2"});
    for (const IndexedItem& item :
         list_fixture::read("r1", "b/TODO.md", {"- [ ] loose", "## D", "- [ ] d1"}))
        items.push_back(item);
    const IndexSnapshot snapshot = oneFolder(items);
    const support::FixedClock clock(at(9, 10));
    const TaskList list = TaskList::build(snapshot, requestAt(at(9, 10), clock));

    ASSERT_EQ(list.groups.size(), 1u);
    const std::vector<TaskList::Section>& sections = list.groups[0].sections;
    EXPECT_EQ(sections.size(), 5u);
    EXPECT_EQ(sections.capacity(), sections.size());
    EXPECT_EQ(rows(list).size(), 7);
}
