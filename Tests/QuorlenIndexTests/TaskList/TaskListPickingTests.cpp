/*
 * Checks how task items are ranked, narrowed and joined for display. The queue test ranks items,
 * then lays placements over the ranking and skips over both. The picking tests pass a hand-built
 * list, a snapshot holding file change dates and a fixed moment to picking, then read back the row
 * order and the stamps, which are looked up by item key. The final test joins several lists into
 * one and takes single blocks out again.
 */
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/ListFixture.h"
#include "TaskList/TaskList.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::list_fixture;

namespace {

// A fixed moment in UTC keeps the 48-hour boundaries exact: 172800 seconds earlier is noon on 31
// May, whatever the time zone of the machine.
const QDateTime kNow(QDate(2025, 6, 2), QTime(12, 0), QTimeZone::utc());

TaskList::Key keyOf(const IndexedItem& item)
{
    return TaskList::key(item);
}

using Placement = FocusPrompts::Placement;

}  // namespace

TEST(FocusQueue, RanksPlacesAndSkipsWithUnknownKeys)
{
    IndexSnapshot snapshot;
    snapshot.setChanged({{{"R", "new.md"}, kNow}, {{"R", "old.md"}, kNow.addDays(-3)}});
    // By place z.md would sort last and it has no change date, so its lead in the queue comes from
    // the file focus set below.
    IndexedItem project = row("R", "z.md", 0, "project");
    project.fileFocus = FileFocusFacts("z", "z", 1, std::nullopt, std::nullopt);
    project.fileFocus->files = 2;
    IndexedItem urgent = row("R", "old.md", 5, "urgent");
    // The p0 tag lifts this row over "fresh", although old.md changed three days before new.md.
    urgent.item.tags = {tag("p0")};
    const IndexedItem today = row("R", "unknown.md", 0, "today");
    const IndexedItem fresh = row("R", "new.md", 9, "fresh");
    // Shares old.md, and with it the change date, with "lower", so the line decides between them:
    // 1 before 2.
    const IndexedItem stale = row("R", "old.md", 1, "stale");
    const IndexedItem lower = row("R", "old.md", 2, "lower");
    const IndexedItem never = row("R", "unknown.md", 1, "never");
    // The input begins with the row expected last and ends with the one expected first, so a queue
    // left in input order would fail.
    const std::vector<IndexedItem> items{never, lower, stale, fresh, today, urgent, project};
    const QSet<TaskList::Key> setToday{keyOf(today)};

    // Project focus, then today's choice, then priority, then the latest change (no change
    // last), then place.
    EXPECT_EQ(texts(TaskList::queueOf(items, setToday, std::vector<Placement>{}, {}, snapshot)),
              (QStringList{"project", "today", "urgent", "fresh", "stale", "lower", "never"}));

    // Traced from the ranked order: "never" goes to the front, "lower" goes directly behind
    // "urgent", and "stale" then goes ahead of "never" because the item it should follow is
    // absent. The fourth entry leaves "fresh" where it is.
    const std::vector<Placement> placements{
        {keyOf(never), std::nullopt, "2025-06-01"},
        {keyOf(lower), keyOf(urgent), "2025-06-02"},
        // Behind an item that is not among them: to the front.
        {keyOf(stale), TaskList::Key{{"R", "gone.md"}, "gone", std::nullopt}, "2025-06-02"},
        // An item not among them changes nothing.
        {TaskList::Key{{"R", "gone.md"}, "gone", std::nullopt}, keyOf(fresh), "2025-06-02"},
    };
    // The placement with the earlier day still counts: "never" moves although its day is
    // 2025-06-01 and the others have 2025-06-02.
    EXPECT_EQ(texts(TaskList::queueOf(items, setToday, placements, {}, snapshot)),
              (QStringList{"stale", "never", "project", "today", "urgent", "lower", "fresh"}));
    // Skipped keys go to the back in skip order, even when placed; unknown skips change nothing.
    const std::vector<TaskList::Key> skipped{keyOf(stale), TaskList::Key{{"R", "x"}, "x", {}},
                                             keyOf(project)};
    // Skips win over placements: "stale" was placed at the very front and still ends behind
    // "fresh". "project" was skipped after it and so comes last.
    EXPECT_EQ(texts(TaskList::queueOf(items, setToday, placements, skipped, snapshot)),
              (QStringList{"never", "today", "urgent", "lower", "fresh", "stale", "project"}));
    // With no keys to skip, the input order comes back, so skipping does no ranking of its own.
    EXPECT_EQ(texts(TaskList::skipping(items, {})), texts(items));
}

// Each pick starts again from the same list and gives a separate result, so the picks can be
// compared with each other and with the list they came from.
TEST(TaskListPicking, StampsOrdersAndFolds)
{
    IndexSnapshot snapshot;
    snapshot.setChanged({{{"R", "a.md"}, kNow.addDays(-10)}});
    // The rows share a.md and differ in line, text and open date. Where the open date is missing,
    // the change date of a.md, ten days before now, can stand in.
    const auto at = [](qsizetype line, const QString& text, std::optional<QDateTime> open) {
        IndexedItem made = row("R", "a.md", line, text);
        made.openSince = open;
        return made;
    };
    const QDateTime twoDays = kNow.addSecs(-172800);
    const std::vector<IndexedItem> rows{
        at(0, "exactly 48 h", twoDays), at(1, "a second more", twoDays.addSecs(-1)),
        at(2, "after now", kNow.addSecs(60)), at(3, "file date", std::nullopt)};
    TaskList list;
    TaskList::Group group;
    group.title = "a";
    group.project = RootPath{"R", "p"};
    // Focus and folding are filled in so that the checks below can tell a cleared field from one
    // that was never set.
    group.focus = rows[0];
    group.sections = {TaskList::Section{}};
    group.sections[0].rows.assign(rows.begin(), rows.end());
    list.groups = {group};
    list.foldedGroups = {"x"};
    list.foldedRows = 4;
    list.firstFoldedGroup = "x";
    // This row opens 60 seconds after now and so earns no age. The stamp set here must survive the
    // top pick.
    list.stamps.insert(keyOf(rows[2]), TaskList::Stamp::unsnoozed());

    // The top pick keeps the row order and stamps an age just beyond 48 hours: 172800 seconds gets
    // none, 172801 seconds gets one.
    const TaskList top = list.picking(TaskList::Pick::top(), std::nullopt, snapshot, kNow);
    EXPECT_EQ(texts(top.groups[0].sections[0].rows), texts(rows));
    EXPECT_FALSE(top.stamps.contains(keyOf(rows[0])));
    EXPECT_EQ(top.stamps.value(keyOf(rows[1])), TaskList::Stamp::age(twoDays.addSecs(-1)));
    EXPECT_EQ(top.stamps.value(keyOf(rows[2])), TaskList::Stamp::unsnoozed());
    EXPECT_EQ(top.stamps.value(keyOf(rows[3])), TaskList::Stamp::age(kNow.addDays(-10)));
    EXPECT_TRUE(top.groups[0].focus);
    // The three folding fields describe one state and are cleared together. A leftover count of 4
    // with no folded group would contradict itself.
    EXPECT_TRUE(top.foldedGroups.isEmpty());
    EXPECT_EQ(top.foldedRows, 0);
    EXPECT_EQ(top.firstFoldedGroup, std::nullopt);

    // Undated: a change date at the stale date is an age, one second earlier is stale; rows
    // without a change date would come first, then the earliest.
    const TaskList undated =
        list.picking(TaskList::Pick::undated(twoDays, false), std::nullopt, snapshot, kNow);
    // The file's change date stands in for the missing open date, so "file date" sorts as ten days
    // old and leads. The open date in the future goes last.
    EXPECT_EQ(texts(undated.groups[0].sections[0].rows),
              (QStringList{"file date", "a second more", "exactly 48 h", "after now"}));
    EXPECT_EQ(undated.stamps.value(keyOf(rows[0])), TaskList::Stamp::age(twoDays));
    EXPECT_EQ(undated.stamps.value(keyOf(rows[1])), TaskList::Stamp::stale(twoDays.addSecs(-1)));
    // Unlike the top pick, this one drops the focus of the group.
    EXPECT_FALSE(undated.groups[0].focus);

    // New: latest first, rows without a new date last.
    const TaskList fresh =
        list.picking(TaskList::Pick::fresh(twoDays), std::nullopt, snapshot, kNow);
    EXPECT_EQ(texts(fresh.groups[0].sections[0].rows),
              (QStringList{"after now", "exactly 48 h", "a second more", "file date"}));
    // A row with nothing but the file's change date gets no stamp here, whereas the top pick gave
    // it an age.
    EXPECT_FALSE(fresh.stamps.contains(keyOf(rows[3])));

    // A project none of the groups has: no groups, the rest kept.
    const TaskList none =
        list.picking(TaskList::Pick::failed(), RootPath{"R", "q"}, snapshot, kNow);
    // Filtering by project removes groups but not stamps, so a result can hold stamps for rows
    // that are in none of its groups.
    EXPECT_TRUE(none.groups.empty());
    EXPECT_EQ(none.stamps, list.stamps);
    EXPECT_EQ(
        list.picking(TaskList::Pick::failed(), RootPath{"R", "p"}, snapshot, kNow).groups.size(),
        1u);
}

// Guards the 48-hour limit against rounding: one millisecond over makes 172800.001 seconds, which
// cut to whole seconds would look like exactly 48 hours and lose its stamp.
TEST(TaskListPicking, TheTopAgeCountsPartsOfASecond)
{
    // No change dates are set, so the open date alone decides whether a row is stamped.
    IndexSnapshot snapshot;
    const QDateTime twoDays = kNow.addSecs(-172800);
    const struct {
        const char* text;
        QDateTime open;
        bool stamped;
    } cases[] = {
        {"exactly 48 h", twoDays, false},
        {"a millisecond more", twoDays.addMSecs(-1), true},
        {"half a second more", twoDays.addMSecs(-500), true},
        {"a millisecond less", twoDays.addMSecs(1), false},
    };
    TaskList list;
    TaskList::Group group;
    group.title = "a";
    group.sections = {TaskList::Section{}};
    // The line doubles as the index into the cases, which lets the second loop pair each row with
    // its expectation.
    for (qsizetype line = 0; line < qsizetype(std::size(cases)); ++line) {
        IndexedItem made = row("R", "a.md", line, cases[line].text);
        made.openSince = cases[line].open;
        group.sections[0].rows.push_back(made);
    }
    list.groups = {group};
    const TaskList top = list.picking(TaskList::Pick::top(), std::nullopt, snapshot, kNow);
    for (qsizetype line = 0; line < qsizetype(std::size(cases)); ++line) {
        const IndexedItem& made = group.sections[0].rows[size_t(line)];
        EXPECT_EQ(top.stamps.contains(keyOf(made)), cases[line].stamped) << cases[line].text;
        if (cases[line].stamped) {
            // The stamp must carry the open date with its milliseconds, not a rounded one.
            EXPECT_EQ(top.stamps.value(keyOf(made)), TaskList::Stamp::age(cases[line].open));
        }
    }
}

TEST(TaskListPicking, WakingOrderAndLineChanged)
{
    IndexSnapshot snapshot;
    const QDateTime fileDate = kNow.addDays(-5);
    snapshot.setChanged({{{"R", "a.md"}, fileDate}});
    std::vector<IndexedItem> rows{row("R", "a.md", 3, "no day"), row("R", "a.md", 2, "late"),
                                  row("R", "a.md", 1, "early"), row("R", "a.md", 0, "also no day")};
    rows[1].item.tags = {tag("snooze/2025-07-01")};
    rows[2].item.tags = {tag("snooze/2025-06-05")};
    // A snooze tag that names no day sorts like a row with no snooze tag.
    rows[3].item.tags = {tag("snooze")};
    TaskList list;
    list.groups = {TaskList::Group{}};
    list.groups[0].sections = {TaskList::Section{}};
    list.groups[0].sections[0].rows.assign(rows.begin(), rows.end());
    const TaskList waking =
        list.picking(TaskList::Pick::waking(std::nullopt), std::nullopt, snapshot, kNow);
    EXPECT_EQ(texts(waking.groups[0].sections[0].rows),
              (QStringList{"early", "late", "also no day", "no day"}));
    EXPECT_EQ(waking.stamps.value(keyOf(rows[2])), TaskList::Stamp::wakes({2025, 6, 5}));
    EXPECT_FALSE(waking.stamps.contains(keyOf(rows[0])));

    struct Case {
        std::optional<QDateTime> open, seen, done;
        bool doneBeforeFirstRead;
        QString path;
        std::optional<QDateTime> changed;
    };
    const QDateTime later = fileDate.addDays(1);
    const QDateTime earlier = fileDate.addDays(-1);
    // An open date wins outright, even a day after the file's change. Without one, a seen date
    // counts but no later than that change: seen on 29 May with the file changed on 28 May gives
    // 28 May. A done date counts too, unless the item was done before the first read. Then just
    // the file's change date is left, and b.md has none.
    const std::vector<Case> cases{
        {later, earlier, std::nullopt, false, "a.md", later},
        {std::nullopt, later, std::nullopt, false, "a.md", fileDate},
        {std::nullopt, earlier, std::nullopt, false, "a.md", earlier},
        {std::nullopt, std::nullopt, earlier, false, "a.md", earlier},
        {std::nullopt, std::nullopt, earlier, true, "a.md", fileDate},
        {std::nullopt, std::nullopt, earlier, true, "b.md", std::nullopt},
        {std::nullopt, std::nullopt, later, false, "b.md", later},
    };
    for (const Case& c : cases) {
        IndexedItem made = row("R", c.path, 0, "x");
        made.openSince = c.open;
        made.seenSince = c.seen;
        made.doneSince = c.done;
        made.doneBeforeFirstRead = c.doneBeforeFirstRead;
        EXPECT_EQ(TaskList::lineChanged(made, snapshot), c.changed);
    }
}

TEST(TodayBlocks, JoinAndTakeApart)
{
    const IndexedItem shared = row("R", "a.md", 0, "shared");
    // The lists all stamp the same item, so the joined stamps show which list wins a clash.
    const auto listOf = [&](const QString& title, std::optional<QString> block,
                            TaskList::Stamp stamp) {
        TaskList list;
        TaskList::Group group;
        group.title = title;
        group.block = std::move(block);
        list.groups = {group};
        list.stamps.insert(keyOf(shared), stamp);
        list.focusGroup = title;
        return list;
    };
    TaskList empty;
    // Has a focus group but no groups, to show that such a list adds nothing to a join, not even
    // its focus.
    empty.focusGroup = "empty";
    // Having nothing to show gives nullopt rather than an empty list, be it no entries, an absent
    // list or a list without groups.
    EXPECT_EQ(TaskList::blocks({}), std::nullopt);
    EXPECT_EQ(TaskList::blocks({{"x", std::nullopt}, {"y", empty}}), std::nullopt);

    // An id passed with a list marks its groups as that block. "marked" comes without an id and
    // keeps the block its group already had.
    const auto joined = TaskList::blocks(
        {{"skipped", empty},
         {std::nullopt, listOf("waking", std::nullopt, TaskList::Stamp::wakes({2025, 6, 5}))},
         {"no-date", listOf("undated", std::nullopt, TaskList::Stamp::age(kNow))},
         {std::nullopt, listOf("marked", "kept", TaskList::Stamp::unsnoozed())}});
    ASSERT_TRUE(joined);
    QStringList ids;
    for (const TaskList::Group& group : joined->groups) ids << group.id();
    EXPECT_EQ(ids, (QStringList{"other/waking", "other/undated#no-date", "other/marked#kept"}));
    // The first list that has groups supplies the focus group and wins the clashing stamp. "empty"
    // stands before it but is passed over.
    EXPECT_EQ(joined->focusGroup, "waking");
    EXPECT_EQ(joined->stamps.value(keyOf(shared)), TaskList::Stamp::wakes({2025, 6, 5}));

    // Asking for nullopt selects the groups without a block, so "marked" is left out because of
    // its own "kept". The stamps come along unchanged.
    const auto unmarked = joined->block(std::nullopt);
    ASSERT_TRUE(unmarked);
    ASSERT_EQ(unmarked->groups.size(), 1u);
    EXPECT_EQ(unmarked->groups[0].title, "waking");
    EXPECT_EQ(unmarked->stamps, joined->stamps);
    ASSERT_TRUE(joined->block(QStringLiteral("no-date")));
    EXPECT_EQ(joined->block(QStringLiteral("no-date"))->groups[0].title, "undated");
    // "other" is the leading part of the group ids and not a block, so it finds nothing.
    EXPECT_EQ(joined->block(QStringLiteral("other")), std::nullopt);
}
