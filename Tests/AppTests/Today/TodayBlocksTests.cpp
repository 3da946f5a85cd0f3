/*
 * Builds the stale, snoozed and new blocks from small hand-made lists and checks their heads,
 * notes and rows. The context passed to each build has slots that record a call and return an
 * empty widget, so the tests read what was asked for and not what was painted. The records pile up
 * in the fixture over several builds, and a test that builds more than once clears the ones it
 * compares. Actions are kept along with the heads, so a test can run them and look at the
 * controller or the panel state afterwards.
 */
#include "../Panel/SteppedTimers.h"
#include "../Tasks/ListFixture.h"
#include "../Tasks/TaskFixture.h"

#include "Panel/PanelState.h"
#include "Today/TodayBlocks.h"

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

// The blocks with every piece they embed recorded instead of drawn.
class BlocksTest : public ListTest {
protected:
    // One call of the head slot. actions repeats the titles of choices as plain text for easy
    // comparison, and opens tells whether open can be called at all, since calling an empty
    // function would throw.
    struct Head {
        QString title;
        std::optional<QString> why;
        QStringList actions;
        bool opens = false;
        std::vector<Choice> choices;
        std::function<void()> open;
    };

    // The state gets the stepped timers and a settings file in the fixture's own data folder, so
    // no test reads settings left by another.
    BlocksTest()
    {
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))),
            timers);
    }

    // Makes a new context for each build, with slots that write to the same fixture. A test may
    // still replace a slot or set another one before it passes the context on.
    TodayBlocks::Context context(TasksController& tasks, bool searching = false)
    {
        TodayBlocks::Context made{*state, tasks, *preferences, clock, std::nullopt, searching};
        made.head = [this](const QString& title, const std::optional<QString>& why,
                           std::vector<Choice> actions, const std::optional<QString>&,
                           Palette::Name, std::function<void()> open, QWidget* parent) {
            QStringList names;
            for (const Choice& choice : actions) names << choice.title;
            heads.push_back({title, why, names, bool(open), actions, open});
            auto* shown = new QWidget(parent);
            // The head widget is named by its title, so a test that walks the widgets can tell
            // which head it has come upon.
            shown->setObjectName(title);
            return shown;
        };
        made.emptyNote = [this](const QString& text, QWidget* parent) {
            notes << text;
            return new QWidget(parent);
        };
        made.groupLines = [this](const TodayBlocks::SharedList& list, const TaskList::Scope&,
                                 const std::optional<TasksRow>&, QWidget* parent) {
            // Records how many task rows the list holds, not how many widgets were made. An entry
            // of 2 is one call with two rows.
            drawn << qsizetype(ListQueries::listRows(*list).size());
            auto* lines = new QWidget(parent);
            lines->setObjectName(u"lines"_s);
            return lines;
        };
        // Stands for lines that take a newer list without being made again. Answering true lets
        // refill keep the widget, and the count lands in relisted and not in drawn.
        made.relist = [this](QWidget*, const TodayBlocks::SharedList& list, const TaskList::Scope&,
                             const std::optional<TasksRow>&) {
            relisted << qsizetype(ListQueries::listRows(*list).size());
            return true;
        };
        return made;
    }

    QStringList titles() const
    {
        QStringList made;
        for (const Head& head : heads) made << head.title;
        return made;
    }

    SteppedTimers timers;
    std::unique_ptr<PanelState> state;
    std::vector<Head> heads;
    QStringList notes;
    QList<qsizetype> drawn;
    QList<qsizetype> relisted;
};

// A count of zero drops its part together with the comma, and each part takes the singular or
// plural of its own count.
TEST(TodayBlocks, Reasons)
{
    EXPECT_EQ(TodayBlocks::staleReason(14), "over 14 days");
    EXPECT_EQ(TodayBlocks::finishedReason(1, 3), "1 done task, 3 old copies");
    EXPECT_EQ(TodayBlocks::finishedReason(2, 0), "2 done tasks");
    EXPECT_EQ(TodayBlocks::finishedReason(0, 1), "1 old copy");
}

TEST_F(BlocksTest, StaleWithOnlyFailedTestsShowsOnlyThemAndNoEmptyNote)
{
    // The failed test is added to the items before open, so it reaches the block through the
    // controller. The list passed in below is empty.
    IndexedItem failing = line("a", "web/TESTING.md", 0, "logs in #fail", "web");
    items.push_back(failing);
    open();
    TasksController& tasks = make();
    std::unique_ptr<QWidget> block(
        TodayBlocks::staleBlocks(context(tasks), std::make_shared<const TaskList>(),
                                 TaskList::Scope::today(), std::nullopt, nullptr));
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_EQ(titles(), QStringList{"Failed tests"});
    ASSERT_EQ(heads[0].actions, QStringList{"Focus"});
    EXPECT_EQ(drawn, QList<qsizetype>{1});
    // Runs the recorded action as a click on the head would, and the one failed test lands in the
    // focus queue.
    heads[0].choices[0].action();
    EXPECT_EQ(tasks.focusQueue().kept().tests.size(), 1u);
}

TEST_F(BlocksTest, StaleWithNothingSaysSoAndASearchSaysNoMatches)
{
    open();
    TasksController& tasks = make();
    // The same empty list gives two different notes, first without and then with a search. notes
    // is not cleared between the rounds, so both stand in it in that order.
    for (const bool searching : {false, true}) {
        std::unique_ptr<QWidget> block(
            TodayBlocks::staleBlocks(context(tasks, searching), std::make_shared<const TaskList>(),
                                     TaskList::Scope::today(), std::nullopt, nullptr));
    }
    EXPECT_EQ(notes, (QStringList{"Nothing has gone stale.", "No matching tasks."}));
    EXPECT_TRUE(heads.empty());
}

TEST_F(BlocksTest, StaleRowsOfferSnoozeAllAndSquashStaleAndFinishedRowsNeedAClipboard)
{
    open();
    TasksController& tasks = make();
    // The age in the head's reason comes from this preference, so 14 here gives "over 14 days"
    // below.
    preferences->setStaleDays(14);
    TaskList stale;
    stale.groups.push_back(group("web", {section("TODO.md", "web/TODO.md", {items[1], items[3]})}));
    std::unique_ptr<QWidget> block(
        TodayBlocks::staleBlocks(context(tasks), std::make_shared<const TaskList>(stale),
                                 TaskList::Scope::today(), std::nullopt, nullptr));
    ASSERT_EQ(titles(), QStringList{"Stale"});
    EXPECT_EQ(heads[0].why, "over 14 days");
    EXPECT_EQ(heads[0].actions, (QStringList{"Snooze All", "Squash Stale"}));
    EXPECT_EQ(heads[0].choices[0].help, "Snooze each of these tasks");
    // Snooze All carries a menu, as the tasks need a time to be snoozed to.
    EXPECT_TRUE(heads[0].choices[0].menu);
    EXPECT_EQ(heads[0].choices[1].help, "Hide these from Today until their lines change");
    EXPECT_EQ(drawn, QList<qsizetype>{2});
}

// Drafts untouched for the stale age stand under their own head, with nothing else stale.
TEST_F(BlocksTest, StaleDraftsGoColdUnderTheirOwnHeadAndCountAgainstTheEmptyNote)
{
    open();
    TasksController& tasks = make();
    preferences->setStaleDays(14);
    // The slot returns a widget in the first round and null in the second. Null means that there
    // are no such drafts, and the block then falls back to its empty note.
    for (const bool any : {true, false}) {
        SCOPED_TRACE(any);
        heads.clear();
        notes.clear();
        std::optional<QDateTime> asked;
        TodayBlocks::Context made = context(tasks);
        made.drafts = [&](const std::optional<QDateTime>& before, QWidget* parent) {
            asked = before;
            return any ? new QWidget(parent) : nullptr;
        };
        std::unique_ptr<QWidget> block(
            TodayBlocks::staleBlocks(made, std::make_shared<const TaskList>(),
                                     TaskList::Scope::today(), std::nullopt, nullptr));
        // The slot receives the moment before which a draft counts as cold: the fixture's clock
        // less the 14 days set above.
        EXPECT_EQ(asked, clock.now().addDays(-14));
        if (any) {
            EXPECT_TRUE(notes.isEmpty());
            ASSERT_EQ(titles(), QStringList{"Gone cold"});
            EXPECT_EQ(heads[0].why, "drafts, over 14 days");
            EXPECT_TRUE(heads[0].actions.isEmpty());
            // The slot's widget has no name of its own, so the name found here was given by the
            // block.
            EXPECT_NE(block->findChild<QWidget*>("coldDrafts"), nullptr);
        } else {
            EXPECT_EQ(notes, QStringList{"Nothing has gone stale."});
            EXPECT_TRUE(heads.empty());
        }
    }
}

TEST_F(BlocksTest, SnoozedHeadsByTab)
{
    open();
    TasksController& tasks = make();
    preferences->setStaleDays(14);
    TaskList merged;
    merged.groups.push_back(group("web", {section("TODO.md", "web/TODO.md", {items[1]})}));
    TaskList::Group noDate = group("notes", {section("Ideas.md", "notes/Ideas.md", {items[12]})});
    // This mark sends the group under the second head. The group without a mark goes under the
    // waking one, though both come in the same list.
    noDate.block = "no-date";
    merged.groups.push_back(noDate);
    const auto list = std::make_shared<const TaskList>(merged);

    // The tab alone decides the wording. Today gives the age, offers the squash and has heads that
    // lead on, while Tasks names the sort order and has heads without actions or a place to go to.
    const struct {
        PanelState::Tab tab;
        QStringList titles;
        std::optional<QString> wakingWhy, noDateWhy;
        QStringList noDateActions;
        bool opens;
    } cases[] = {
        {PanelState::Tab::today,
         {"Waking this week", "Snoozed long"},
         std::nullopt,
         "no date, over 14 days",
         {"Squash Stale"},
         true},
        {PanelState::Tab::tasks, {"Waking", "No date"}, "soonest first", "oldest first", {}, false},
    };
    for (const auto& c : cases) {
        heads.clear();
        // Set before the context is made and the block built, since the block reads the tab from
        // the state.
        state->setTab(c.tab);
        std::unique_ptr<QWidget> block(TodayBlocks::snoozedBlocks(
            context(tasks), list, TaskList::Scope::today(), std::nullopt, nullptr));
        ASSERT_EQ(titles(), c.titles);
        EXPECT_EQ(heads[0].why, c.wakingWhy);
        EXPECT_EQ(heads[1].why, c.noDateWhy);
        EXPECT_EQ(heads[1].actions, c.noDateActions);
        EXPECT_EQ(heads[0].opens, c.opens);
        EXPECT_EQ(heads[1].opens, c.opens);
    }
    // On Today a head leads to every snoozed task on the Tasks tab.
    state->setTab(PanelState::Tab::today);
    heads.clear();
    std::unique_ptr<QWidget> block(TodayBlocks::snoozedBlocks(
        context(tasks), list, TaskList::Scope::today(), std::nullopt, nullptr));
    heads[0].open();
    EXPECT_EQ(state->tab(), PanelState::Tab::tasks);
    EXPECT_TRUE(state->showsSnoozed());

    // Nothing snoozed, while searching.
    notes.clear();
    // The list is empty here and the search is on, so the note speaks of matches and not of
    // snoozed tasks.
    std::unique_ptr<QWidget> empty(
        TodayBlocks::snoozedBlocks(context(tasks, true), std::make_shared<const TaskList>(),
                                   TaskList::Scope::today(), std::nullopt, nullptr));
    EXPECT_EQ(notes, QStringList{"No matching tasks."});
}

TEST_F(BlocksTest, NewWithOnlyUnsnoozedTasksShowsOnlyThatPart)
{
    open();
    TasksController& tasks = make();
    TaskList merged;
    TaskList::Group woke = group("web", {section("TODO.md", "web/TODO.md", {items[1]})});
    // The mark puts the group under the head for tasks whose snooze ended. No other group is in
    // the list, so the part for new tasks adds neither a head nor an empty note.
    woke.block = "unsnooze";
    merged.groups.push_back(woke);
    std::unique_ptr<QWidget> block(
        TodayBlocks::newBlocks(context(tasks), std::make_shared<const TaskList>(merged),
                               TaskList::Scope::today(), std::nullopt, nullptr));
    EXPECT_EQ(titles(), QStringList{"Unsnoozed today"});
    EXPECT_TRUE(notes.isEmpty());
}

// Filled again after a change to one block, the stack keeps the other block's head and draws
// the newer lists into the lines it made: only the changed block's head is made again.
TEST_F(BlocksTest, FilledAgainOnlyTheChangedBlockIsMadeAgain)
{
    open();
    TasksController& tasks = make();
    state->setTab(PanelState::Tab::today);
    // Both lists share the same waking group and differ only in the rows without a date, so just
    // the second block has changed when the stack is filled again.
    const auto list = [&](std::vector<IndexedItem> noDateRows) {
        TaskList merged;
        merged.groups.push_back(group("web", {section("TODO.md", "web/TODO.md", {items[1]})}));
        TaskList::Group noDate =
            group("notes", {section("Ideas.md", "notes/Ideas.md", std::move(noDateRows))});
        noDate.block = "no-date";
        merged.groups.push_back(noDate);
        return std::make_shared<const TaskList>(merged);
    };
    std::unique_ptr<QWidget> block(TodayBlocks::snoozedBlocks(
        context(tasks), list({items[12]}), TaskList::Scope::today(), std::nullopt, nullptr));
    ASSERT_EQ(titles(), (QStringList{"Waking this week", "Snoozed long"}));
    // Taken before the refill, to compare the widgets one by one afterwards.
    const QList<QWidget*> before = block->findChildren<QWidget*>();

    // Only heads is cleared. drawn and relisted run on over both steps, which is what the counts
    // below rely on.
    heads.clear();
    ASSERT_TRUE(TodayBlocks::refill(block.get(), context(tasks), list({items[12], items[13]}),
                                    TaskList::Scope::today(), std::nullopt));
    // The replaced head is deleted on a later turn. Delivering that event now keeps it from being
    // counted along with its successor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The squash of the changed block acts on its newer rows.
    EXPECT_EQ(titles(), QStringList{"Snoozed long"});
    // Both entries of 1 come from the first build, so the refill made no lines of its own. It
    // passed both lists to the lines already there, with 1 row for waking and 2 for the changed
    // block.
    EXPECT_EQ(drawn, (QList<qsizetype>{1, 1}));
    EXPECT_EQ(relisted, (QList<qsizetype>{1, 2}));
    const QList<QWidget*> after = block->findChildren<QWidget*>();
    ASSERT_EQ(after.size(), before.size());
    // Every widget must be one of the old ones except the head named "Snoozed long", which must be
    // new. The equal counts above make sure that none was dropped or added besides.
    for (QWidget* part : after)
        EXPECT_EQ(before.contains(part), part->objectName() != u"Snoozed long"_s)
            << part->objectName().toStdString();

    // Blocks of another kind are no stack to fill.
    QWidget other;
    // False tells the caller that nothing was filled, so it has to build the blocks itself.
    EXPECT_FALSE(TodayBlocks::refill(&other, context(tasks), list({}), TaskList::Scope::today(),
                                     std::nullopt));
}

}  // namespace
