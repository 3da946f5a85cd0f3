/*
 * Feeds TodayPageModel plain inputs and compares the parts it returns, so the choice of page,
 * cards, progress and notes is checked without building a widget. Most tests are tables: each row
 * goes through input() and Model::make(), and SCOPED_TRACE names the row that fails. The last two
 * tests cover the state that outlives one call, namely how many lines a view has grown to and the
 * string keys that tell views apart.
 */
#include "Today/TodayPageModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using Model = TodayPageModel;
using Show = PanelState::TodayShow;
using Tab = PanelState::Tab;

const RootPath kProject{u"r"_s, u"app"_s};

// Two groups make the list non-empty, so no empty-list note appears unless a test replaces the
// shape. Fields not set here keep their defaults, which lead to the list page.
Model::Input input(Tab tab, TaskListScope scope, Show show = Show::all, QString query = {})
{
    Model::Input in;
    in.tab = tab;
    in.scope = std::move(scope);
    in.todayShow = show;
    in.query = std::move(query);
    in.shape.groups = 2;
    return in;
}

// A default Shape counts no groups of any kind, which is what the empty-list note needs.
Model::Shape empty()
{
    return {};
}

TEST(TodayPageModelTest, ChoosesThePage)
{
    struct Case {
        const char* name;
        bool nothingGranted, onBoard, hasList;
        Model::Page page;
    };
    // The first row sets all three flags and still expects noFolders, so a missing grant outranks
    // the rest. The board row has no list yet, so the board also wins over the reading page.
    const Case cases[] = {
        {"no folder beats the board", true, true, true, Model::Page::noFolders},
        {"no folder beats reading", true, false, false, Model::Page::noFolders},
        {"board", false, true, false, Model::Page::board},
        {"reading", false, false, false, Model::Page::reading},
        {"list", false, false, true, Model::Page::list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model::Input in = input(Tab::today, TaskListScope::today());
        in.nothingGranted = c.nothingGranted;
        in.onBoard = c.onBoard;
        in.hasList = c.hasList;
        EXPECT_EQ(Model::make(in).page, c.page);
    }
}

TEST(TodayPageModelTest, ThePartsOfTheHeadAndBody)
{
    struct Case {
        const char* name;
        Model::Input in;
        bool projectPage;
        Model::Focus focus;
        bool todayLines;
        Model::Progress progress;
        bool cards;  // the card group (Obsidian hint, #p0, tags)
        bool interrupted;
        Model::Main main;
    };
    // These inputs are built by copying and then changing one field, so a difference between a row
    // and its parent row comes from that field alone. Keep to one change per copy when adding
    // more.
    Model::Input picked = input(Tab::today, TaskListScope::today());
    picked.picked = true;
    Model::Input pickedTop = picked;
    pickedTop.todayShow = Show::top;
    Model::Input lead = input(Tab::today, TaskListScope::today());
    lead.focusLeadShows = true;
    Model::Input quiet = lead;
    quiet.quietMode = true;
    Model::Input tally = input(Tab::tasks, TaskListScope::of(kProject));
    tally.hasTally = true;
    Model::Input focused = tally;
    // Compared with tally, only the progress changes: projectCount gives way to none once the
    // project has its own focus.
    focused.projectHasFocus = true;
    Model::Input filed = tally;
    // A chosen file swaps the project count for the plain progress line, although the tally is
    // still there.
    filed.file = ShowFile::plan;
    Model::Input ideasOnly = input(Tab::tasks, TaskListScope::all());
    ideasOnly.showsTasks = false;
    Model::Input snoozedTab = input(Tab::tasks, TaskListScope::all());
    snoozedTab.showsSnoozed = true;
    Model::Input freshPlain = input(Tab::today, TaskListScope::today(), Show::fresh);
    Model::Input freshUnsnoozed = freshPlain;
    // With this flag the body moves from groupLines to its own fresh layout; without it, the same
    // choice keeps the ordinary groups.
    freshUnsnoozed.shape.hasUnsnoozed = true;
    using F = Model::Focus;
    using P = Model::Progress;
    using M = Model::Main;
    // After the input, the columns are projectPage, focus, todayLines, progress, cards,
    // interrupted and main. The search for "milk" is the one row that turns interrupted off, while
    // the query of two spaces must match the plain Today row in every column. Quiet mode drops the
    // Today lines but keeps focusLead. A picked project opens its page under Show::all, but under
    // Show::top the list stays and the card group goes.
    const Case cases[] = {
        {"today plain", input(Tab::today, TaskListScope::today()), false, F::none, true,
         P::progressLine, true, true, M::groupLines},
        {"today with the lead", lead, false, F::focusLead, true, P::progressLine, true, true,
         M::groupLines},
        {"quiet mode hides the Today lines", quiet, false, F::focusLead, false, P::progressLine,
         true, true, M::groupLines},
        {"a search hides lines, cards and interrupted writes",
         input(Tab::today, TaskListScope::today(), Show::all, u"milk"_s), false, F::none, false,
         P::none, false, false, M::groupLines},
        {"a blank search is no search",
         input(Tab::today, TaskListScope::today(), Show::all, u"  "_s), false, F::none, true,
         P::progressLine, true, true, M::groupLines},
        {"a picked project shows its page", picked, true, F::todaysFocus, false, P::none, true,
         true, M::projectPage},
        {"a picked project under top shows its list", pickedTop, false, F::todaysFocus, false,
         P::none, false, true, M::groupLines},
        {"project scope with a tally", tally, false, F::todaysFocus, false, P::projectCount, true,
         true, M::groupLines},
        {"project scope with its own focus", focused, false, F::todaysFocus, false, P::none, true,
         true, M::groupLines},
        {"a file choice shows the plain progress", filed, false, F::todaysFocus, false,
         P::progressLine, true, true, M::groupLines},
        {"ideas only: no progress", ideasOnly, false, F::none, false, P::none, true, true,
         M::groupLines},
        {"the Tasks tab's snoozed choice", snoozedTab, false, F::none, false, P::none, false, true,
         M::snoozed},
        {"stale", input(Tab::today, TaskListScope::today(), Show::stale), false, F::none, false,
         P::none, false, true, M::stale},
        {"drafts", input(Tab::today, TaskListScope::today(), Show::drafts), false, F::none, false,
         P::none, false, true, M::drafts},
        {"new without unsnoozed tasks", freshPlain, false, F::none, false, P::none, false, true,
         M::groupLines},
        {"new with unsnoozed tasks", freshUnsnoozed, false, F::none, false, P::none, false, true,
         M::fresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Model::Parts parts = Model::make(c.in);
        // The page is list even when a project page shows, since that is a part within the list
        // page and not a Page value of its own.
        EXPECT_EQ(parts.page, Model::Page::list);
        EXPECT_EQ(parts.projectPage, c.projectPage);
        // List selection and the project page exclude each other: in each row exactly one of them
        // is on.
        EXPECT_EQ(parts.listSelection, !c.projectPage);
        EXPECT_EQ(parts.focus, c.focus);
        EXPECT_EQ(parts.todayLines, c.todayLines);
        EXPECT_EQ(parts.progress, c.progress);
        EXPECT_EQ(parts.cardGroup, c.cards);
        EXPECT_EQ(parts.interrupted, c.interrupted);
        EXPECT_EQ(parts.main, c.main);
        // Notices depend on the tab, so a search, quiet mode or another show on Today leaves them
        // on.
        EXPECT_EQ(parts.todayNotices, c.in.tab == Tab::today);
    }
}

TEST(TodayPageModelTest, CardsFollowTheScopeAndTheList)
{
    Model::Input today = input(Tab::today, TaskListScope::today());
    today.shape.hasP0 = true;
    today.hasTestFolders = true;
    Model::Parts parts = Model::make(today);
    EXPECT_TRUE(parts.p0Card);
    EXPECT_TRUE(parts.tagCards);
    EXPECT_FALSE(parts.testFolders);  // only on a project scope

    // The same test folders flag as above, now on a project scope: the test folders appear and the
    // tag cards go.
    Model::Input project = input(Tab::tasks, TaskListScope::of(kProject));
    project.hasTestFolders = true;
    parts = Model::make(project);
    EXPECT_FALSE(parts.tagCards);
    EXPECT_TRUE(parts.testFolders);
    // A search hides the test folders even where the scope would allow them.
    project.query = u"x"_s;
    EXPECT_FALSE(Model::make(project).testFolders);

    // This input had tag cards a few lines up, and only the snapshot has changed since, so their
    // loss comes from that alone.
    today.hasSnapshot = false;
    EXPECT_FALSE(Model::make(today).tagCards);
}

TEST(TodayPageModelTest, TheNoteOfAnEmptyListFollowsItsPrecedence)
{
    // An empty optional means no note at all, which differs from a note with empty text.
    struct Case {
        const char* name;
        Show show;
        TaskListScope scope;
        QString query;
        bool catchingUp;
        std::optional<QString> note;
    };
    const QString nothingToday =
        u"Nothing for today. Today lists your focus, #p0 and #p1, and lines added or changed in "
        u"the last two days."_s;
    // The rows fix an order: search first, then catching up, then the show, then the scope. With a
    // query of "x", catching up still gives "No matching tasks."; without one, it silences even
    // the note for top. The tab is Today in all rows, so "Nothing to do here." follows from the
    // scope and not from the tab.
    const Case cases[] = {
        {"a search beats top", Show::top, TaskListScope::today(), u"x"_s, false,
         u"No matching tasks."_s},
        {"a search while catching up still notes", Show::all, TaskListScope::today(), u"x"_s, true,
         u"No matching tasks."_s},
        {"top", Show::top, TaskListScope::today(), {}, false, u"Nothing is #p0 or #p1."_s},
        {"new",
         Show::fresh,
         TaskListScope::today(),
         {},
         false,
         u"Nothing new or changed since this morning."_s},
        {"today", Show::all, TaskListScope::today(), {}, false, nothingToday},
        {"all tasks", Show::all, TaskListScope::all(), {}, false, u"Nothing to do here."_s},
        {"project", Show::all, TaskListScope::of(kProject), {}, false, u"Nothing to do here."_s},
        {"catching up without a search", Show::top, TaskListScope::today(), {}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model::Input in = input(Tab::today, c.scope, c.show, c.query);
        // Replaces the two groups set by input(); with them in place the list would not count as
        // empty.
        in.shape = empty();
        in.catchingUp = c.catchingUp;
        EXPECT_EQ(Model::make(in).note, c.note);
    }

    // Quiet or folded groups are something to show.
    Model::Input folded = input(Tab::today, TaskListScope::today());
    folded.shape = empty();
    folded.shape.foldedGroups = 1;
    EXPECT_EQ(Model::make(folded).note, std::nullopt);
    // The shape is reset so that quiet groups are tried alone, without the folded group from the
    // step before.
    folded.shape = empty();
    folded.shape.quietGroups = 1;
    EXPECT_EQ(Model::make(folded).note, std::nullopt);
}

TEST(TodayPageModelTest, TheFillFromRecentNoteOnlyOnTodayAllWithoutASearch)
{
    const QString recent =
        u"Little is new yet, so these are from your most recently changed files."_s;
    struct Case {
        const char* name;
        TaskListScope scope;
        Show show;
        QString query;
        std::optional<QString> note;
    };
    const Case cases[] = {
        {"today all", TaskListScope::today(), Show::all, {}, recent},
        {"a search", TaskListScope::today(), Show::all, u"x"_s, std::nullopt},
        {"top", TaskListScope::today(), Show::top, {}, std::nullopt},
        {"all tasks", TaskListScope::all(), Show::all, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model::Input in = input(Tab::today, c.scope, c.show, c.query);
        // The shape keeps its two groups here, so this note sits above a filled list. The flag is
        // set for every row, and the scope, show or query of the last three must suppress it.
        in.shape.filledFromRecent = true;
        EXPECT_EQ(Model::make(in).note, c.note);
    }
}

TEST(TodayPageModelTest, LinesGrowPerViewAndStartAgainOnAnotherView)
{
    // The view is a string key made from seven arguments; Grown compares it to decide whether a
    // stored limit still applies.
    const QString today =
        Model::lineView(Tab::today, u"Today"_s, {}, std::nullopt, true, false, false);
    Model::Grown grown;
    // A view starts at 80 lines. grow() returns true only if the limit rises, so asking for 79 or
    // 80 changes nothing.
    EXPECT_EQ(grown.limit(today), 80);
    EXPECT_FALSE(grown.grow(79, today));
    EXPECT_FALSE(grown.grow(80, today));
    EXPECT_EQ(grown.limit(today), 80);

    // A selection at line 130 asks for 50 lines beyond it.
    EXPECT_TRUE(grown.grow(130 + 50, today));
    EXPECT_EQ(grown.limit(today), 180);
    // 150 is below the 180 already reached, so the limit holds: within one view it does not
    // shrink.
    EXPECT_FALSE(grown.grow(150, today));
    EXPECT_EQ(grown.limit(today), 180);

    // Each entry differs from the first view in exactly one argument. If lineView() left any of
    // the seven out, one entry would equal the first view and inherit its 180 lines.
    const QString changes[] = {
        Model::lineView(Tab::tasks, u"Today"_s, {}, std::nullopt, true, false, false),
        Model::lineView(Tab::today, u"All tasks"_s, {}, std::nullopt, true, false, false),
        Model::lineView(Tab::today, u"Today"_s, u"q"_s, std::nullopt, true, false, false),
        Model::lineView(Tab::today, u"Today"_s, {}, ShowFile::plan, true, false, false),
        Model::lineView(Tab::today, u"Today"_s, {}, std::nullopt, false, false, false),
        Model::lineView(Tab::today, u"Today"_s, {}, std::nullopt, true, true, false),
        Model::lineView(Tab::today, u"Today"_s, {}, std::nullopt, true, false, true),
    };
    for (const QString& other : changes) {
        EXPECT_NE(other, today);
        EXPECT_EQ(grown.limit(other), 80);
    }
    // Growing another view forgets the first one.
    EXPECT_TRUE(grown.grow(100, changes[0]));
    EXPECT_EQ(grown.limit(changes[0]), 100);
    EXPECT_EQ(grown.limit(today), 80);
}

TEST(TodayPageModelTest, ViewKeysAndLineViewsTellTheirPartsApart)
{
    // A NUL cannot be typed, so a query can never run into the next part.
    EXPECT_NE(Model::lineView(Tab::today, u"a"_s, u"b"_s, std::nullopt, true, true, true),
              Model::lineView(Tab::today, u"a\u0000b"_s, {}, std::nullopt, true, true, true));
    // Spells out the whole key, so a changed order, separator or word shows up here. Show::fresh
    // is written as "new".
    EXPECT_EQ(Model::viewKey(Tab::tasks, u"All tasks"_s, true, false, u"q"_s, ShowFile::bugs,
                             Show::fresh),
              u"tasks|All tasks|true|false|q|bugs|new"_s);
}

}  // namespace
}  // namespace quorlen
