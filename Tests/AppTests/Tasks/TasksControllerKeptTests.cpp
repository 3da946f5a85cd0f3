/*
 * Drives a TasksController over a snapshot that the test fills and a clock that the test moves,
 * and checks kept focus, finished rows, undo and refused writes. The kept focus goes into the
 * defaults first, then the library starts, and the controller is built last. Results show up in
 * different places: the controller's own state can be read right after a call, kept-focus changes
 * raise the library's app-side count and can be undone there, and file changes reach the engine
 * later as change sets. That is why the tests compare state directly but wait with settle before
 * looking at writes or refusals.
 */
#include "ControllerFixture.h"
#include "TaskFixture.h"

namespace quorlen {
namespace {

using support::settle;
using support::task;

const RootPath todo{"r", "TODO.md"};

// Holds the setup for the tests below. The kept focus and focus files have defaults, so a test
// passes only the state it is about.
class KeptTest : public support::ControllerTest {
protected:
    // Starts the library over the items with the kept focus stored before the controller
    // reads it; later refreshes move the clock on.
    TasksController& start(std::vector<IndexedItem> items, const KeptFocus& kept = {},
                           QHash<RootPath, qint64> focusFiles = {})
    {
        // The lambda holds its own copies of the items and focus files, because the fixture keeps
        // it and may run it after start has returned. References to the parameters would dangle by
        // then.
        fill = [this, items, focusFiles](IndexSnapshot& snapshot) {
            snapshot.setItems(items);
            snapshot.setFocusFiles(focusFiles);
            if (moving) clock.advance(1);
        };
        // The kept focus travels as JSON text under "focusKept", the same way the controller gets
        // it back. If it cannot be written as text, nothing is stored and the controller starts
        // without it.
        if (const auto text = kept.toJson().write())
            defaults->setValue("focusKept", QString::fromUtf8(*text));
        startLibrary();
        // Set only once startLibrary has returned, so a fill that runs before this point leaves
        // the clock where it was. Each fill after it adds 1.
        moving = true;
        return make();
    }

    // While false, filling a snapshot does not touch the clock.
    bool moving = false;
};

// A mutation ends the P0 block when it takes away the last row that holds the block open. The test
// asks endedBlock for the answer alone and writes nothing.
TEST_F(KeptTest, EveryMutationEndsTheBlockItCloses)
{
    KeptFocus kept;
    kept.p0s = true;
    const IndexedItem urgent = task("TODO.md", 1, "urgent", {"p0"});
    // The first tag list holds the item's own tags and the second the inherited ones, so this item
    // is P0 twice over.
    const IndexedItem inherits = task("TODO.md", 2, "inherits", {"p0"}, {"p0"});
    // Only "urgent" is in the library, so the P0 block has one row and losing it empties the
    // block.
    TasksController& tasks = start({urgent}, kept);
    struct Case {
        const char* name;
        IndexedItem item;
        Mutation mutation;
        bool ends;
    };
    // Moving "urgent" to P1 leaves no P0 row, so the block ends, while setting P0 again changes
    // nothing. Removing the priority ends the block for "urgent" but not for "inherits", which is
    // still P0 through its inherited tag. Snoozing and both ways of completing also end it; the
    // remaining mutations leave the row in the block.
    const std::vector<Case> cases{
        {"lower priority", urgent, Mutation::setPriority(Priority::p1), true},
        {"still #p0", urgent, Mutation::setPriority(Priority::p0), false},
        {"own #p0 taken off, inherited stays", inherits, Mutation::setPriority(std::nullopt),
         false},
        {"own #p0 taken off", urgent, Mutation::setPriority(std::nullopt), true},
        {"snooze", urgent, Mutation::snooze(std::nullopt), true},
        {"complete", urgent, Mutation::complete(), true},
        {"complete in a post", urgent, Mutation::completeInPost(), true},
        {"triage", urgent, Mutation::setTriage(std::nullopt), false},
        {"reopen", urgent, Mutation::reopen(), false},
        {"unsnooze", urgent, Mutation::unsnooze(), false},
        {"focus", urgent, Mutation::focus(), false},
        {"unfocus", urgent, Mutation::unfocus(), false},
        {"make a task", urgent, Mutation::makeTask(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ended = tasks.focusQueue().endedBlock(c.item, c.mutation);
        EXPECT_EQ(ended.has_value(), c.ends);
        if (ended) {
            EXPECT_EQ(ended->key, TaskList::p0Key());
        }
    }
}

// Ending the P0 block does three things at once: it drops the kept P0 focus, adds one app-side
// entry, and leaves an offer under the block's group that becomes the lead offer.
TEST_F(KeptTest, AnEndedP0BlockIsLetGoOfferedAndLeads)
{
    KeptFocus kept;
    kept.p0s = true;
    int closed = 0;
    TasksController& tasks = start({}, kept);
    QObject::connect(&tasks.requests(), &TasksRequests::closeDetailRequested, [&] { ++closed; });
    const TaskList::EndedBlock ended{TaskList::p0Key(), "g", todo, 1, {}};
    // Counted after start, so the comparison below sees only the entry that blockEnded adds.
    const qsizetype entries = library->appSideCount();
    tasks.focusQueue().blockEnded(ended);
    EXPECT_FALSE(tasks.focusQueue().kept().p0s);
    EXPECT_EQ(library->appSideCount(), entries + 1);
    // An assert rather than an expect, since the next line looks the offer up by the same key.
    ASSERT_TRUE(tasks.focusQueue().offers().contains("g"));
    EXPECT_EQ(tasks.focusQueue().offers()["g"], (TasksFinished{TaskList::p0Key(), true, ended}));
    EXPECT_EQ(tasks.focusQueue().leadOffer(), QString("g"));

    // A second end in the group leaves the first offer.
    const TaskList::EndedBlock later{TaskList::sectionKey(todo, "Work"), "g", todo, 4, {}};
    tasks.focusQueue().blockEnded(later);
    EXPECT_EQ(tasks.focusQueue().offers()["g"].ended, ended);
    EXPECT_EQ(closed, 0);
}

// An ended file block with no failed tests only raises the prompt counter. A tests block that
// names failed tests also leaves an offer.
TEST_F(KeptTest, AnEndedFileBlockAsksAgainAndOffersOnlyWithFailedTests)
{
    FailedTests failing{RootPath{"r", "TESTING.md"}, {"login"}};
    KeptFocus kept;
    kept.tests = {failing, FailedTests{RootPath{"r", "OTHER.md"}, {"x"}}};
    TasksController& tasks = start({}, kept);

    const qint64 prompts = tasks.focusQueue().promptsChanged();
    // The last field lists the failed tests. It is empty here, so no offer appears for "g", even
    // though tests from other files are kept.
    tasks.focusQueue().blockEnded(TaskList::EndedBlock{TaskList::fileKey(todo), "g", todo, 0, {}});
    EXPECT_EQ(tasks.focusQueue().promptsChanged(), prompts + 1);
    EXPECT_TRUE(tasks.focusQueue().offers().isEmpty());

    // Ending the block for TESTING.md drops that file's entry from the kept tests and leaves the
    // one for OTHER.md. The assert on the size guards the index that follows.
    tasks.focusQueue().blockEnded(
        TaskList::EndedBlock{TaskList::testsKey(failing.file), "t", failing.file, 0, {"login"}});
    ASSERT_EQ(tasks.focusQueue().kept().tests.size(), 1u);
    EXPECT_EQ(tasks.focusQueue().kept().tests[0].file, (RootPath{"r", "OTHER.md"}));
    EXPECT_TRUE(tasks.focusQueue().offers().contains("t"));
}

// Each real change to the kept focus is an undo step of its own, and a call that changes nothing
// must not add one. Otherwise an undo would appear to do nothing.
TEST_F(KeptTest, KeptChangesAreUndoneOneAtATime)
{
    KeptFocus kept;
    kept.projects = {RootPath{"r", "web"}};
    TasksController& tasks = start({}, kept, {{RootPath{"r", "tagged.md"}, 0}});
    const qsizetype entries = library->appSideCount();

    tasks.focusQueue().focusFile(RootPath{"r", "tagged.md"});  // a focus file already: nothing
    tasks.focusQueue().moveKeptFocus(todo, RootPath{"r", "moved.md"});  // not kept: nothing
    tasks.focusQueue().unfocusP0s();                                    // not on: nothing
    EXPECT_EQ(library->appSideCount(), entries);

    tasks.focusQueue().focusFile(todo);
    tasks.focusQueue().unfocusProject(RootPath{"r", "web"});
    EXPECT_EQ(library->appSideCount(), entries + 2);
    EXPECT_TRUE(tasks.focusQueue().kept().projects.isEmpty());
    clock.advance(5);
    support::await(library->undoLast());
    EXPECT_EQ(tasks.focusQueue().kept().projects, (QSet<RootPath>{RootPath{"r", "web"}}));
    EXPECT_TRUE(tasks.focusQueue().kept().files.contains(todo));
    support::await(library->undoLast());
    EXPECT_EQ(tasks.focusQueue().kept(), kept);
}

// A file focus can live in the app's kept state or in the file itself. Ending the first kind only
// changes the kept state; ending the second has to write to the file.
TEST_F(KeptTest, EndingAFileFocusWritesOnlyWhereTheFileCarriesIt)
{
    const RootPath tagged{"r", "tagged.md"};
    TasksController& tasks = start({}, {}, {{tagged, 0}});
    tasks.focusQueue().focusFile(todo);
    tasks.focusQueue().unfocusFile(todo);
    EXPECT_FALSE(tasks.focusQueue().kept().files.contains(todo));
    tasks.focusQueue().unfocusFile(tagged);
    settle([&] { return performed().size() == 1; });
    EXPECT_EQ(performed(), QStringList{"Remove Focus"});
    ASSERT_EQ(engine->changeSets.size(), 1u);
    EXPECT_EQ(engine->changeSets[0],
              (std::vector<FileChange>{FileChange(tagged, FileChange::Edit{})}));
}

// Without the option key a step goes to pass, or from pass to fail. With it a step goes to fail,
// or from fail back to not run.
TEST_F(KeptTest, SteppingATestFollowsTheOptionKey)
{
    const IndexedItem test = task("TESTING.md", 3, "login works");
    TasksController& tasks = start({test});
    struct Case {
        bool option;
        TestState from;
        TestState to;
        const char* title;
    };
    const std::vector<Case> cases{
        {false, TestState::notRun, TestState::pass, "Pass Test"},
        {false, TestState::fail, TestState::pass, "Pass Test"},
        {false, TestState::pass, TestState::fail, "Fail Test"},
        {true, TestState::notRun, TestState::fail, "Fail Test"},
        {true, TestState::pass, TestState::fail, "Fail Test"},
        {true, TestState::fail, TestState::notRun, "Clear Test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The change sets pile up over the loop, so each case waits for exactly one more than it
        // started with.
        const size_t before = engine->changeSets.size();
        tasks.completion().stepTest(test, c.from, c.option);
        // Checked before the write is awaited, because the row counts as finished as soon as the
        // step is taken. The order of cases matters too: the second case leaves the row finished,
        // and the third must take it out again.
        EXPECT_EQ(tasks.completion().finished().contains(TaskList::key(test)),
                  c.to == TestState::pass);
        settle([&] { return engine->changeSets.size() == before + 1; });
        EXPECT_EQ(performed().last(), c.title);
        EXPECT_EQ(engine->changeSets.back()[0],
                  FileChange::item(test.item, "r", Mutation::setTest(c.to)));
    }
    // A refused pass takes the row back out of the finished ones.
    engine->refusals = {WriteRefusal::notApplicable(RootPath{"r", "TESTING.md"}, "Already done.")};
    // The last case cleared the test, so the row starts out not finished here. This pass adds it,
    // and the refusal has to remove it.
    tasks.completion().stepTest(test, TestState::notRun, false);
    settle([&] { return tasks.writer().refusal().has_value(); });
    EXPECT_FALSE(tasks.completion().finished().contains(TaskList::key(test)));
}

// A refusal that names only a file is shown on one of that file's rows. An open row wins over a
// done one, a file with only done rows uses the first, and a principle or an unknown file gives no
// row.
TEST_F(KeptTest, ARefusalAboutAFileFindsItsRow)
{
    const IndexedItem doneA = task("a.md", 0, "one", {}, {}, ItemKind::todo, ItemStatus::done);
    const IndexedItem doneB = task("a.md", 1, "two", {}, {}, ItemKind::todo, ItemStatus::done);
    const IndexedItem rule = task("rules.md", 0, "be kind", {}, {}, ItemKind::principle);
    const IndexedItem open = task("b.md", 2, "open", {}, {}, ItemKind::todo);
    const IndexedItem doneC = task("b.md", 1, "earlier", {}, {}, ItemKind::todo, ItemStatus::done);
    // In b.md the done row comes before the open one, both by line and in this list, so finding
    // "open" shows that the status decides and not the order.
    TasksController& tasks = start({doneA, doneB, rule, doneC, open});
    const auto all = tasks.rowForRefusal(RootPath{"r", "a.md"});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->item.item.text, "one");
    EXPECT_EQ(all->scope, "All tasks");
    EXPECT_EQ(tasks.rowForRefusal(RootPath{"r", "b.md"})->item.item.text, "open");
    EXPECT_FALSE(tasks.rowForRefusal(RootPath{"r", "rules.md"}));
    EXPECT_FALSE(tasks.rowForRefusal(RootPath{"r", "none.md"}));
}

// A refused undo goes to a row of the refused file if one was passed in, and to the callback
// otherwise. With nothing to undo, there is just a beep.
TEST_F(KeptTest, UndoShowsItsRefusalWhereTheUserCanSeeIt)
{
    const IndexedItem row = task("TODO.md", 1, "fix");
    TasksController& tasks = start({row});
    int beeps = 0;
    QObject::connect(&tasks.requests(), &TasksRequests::beepRequested, [&] { ++beeps; });
    std::vector<std::pair<RootPath, QString>> elsewhere;
    const auto away = [&](const RootPath& file, const RefusalText& text) {
        elsewhere.emplace_back(file, text.message);
    };

    tasks.undo({row}, nullptr, away);  // nothing to undo
    settle([&] { return beeps == 1; });

    engine->undoRefusal = WriteRefusal::notApplicable(todo, "Already done.");
    tasks.undo({task("other.md", 0, "x"), row}, nullptr, away);
    settle([&] { return tasks.writer().refusal().has_value(); });
    EXPECT_EQ(tasks.writer().refusal()->key, TaskList::key(row));
    EXPECT_EQ(tasks.writer().refusal()->text.message, "Already done.");

    tasks.undo({}, nullptr, away);
    // The earlier refusal is gone as soon as undo is called, before the new answer is awaited.
    // With no rows to show it on, the new one goes to the callback with its file and message.
    EXPECT_FALSE(tasks.writer().refusal());
    settle([&] { return !elsewhere.empty(); });
    EXPECT_EQ(elsewhere[0], (std::pair<RootPath, QString>(todo, "Already done.")));
    EXPECT_EQ(beeps, 1);
}

// Reset clears what the controller holds in memory and counts as a prompt change, but adds or
// removes no stored key.
TEST_F(KeptTest, ResetForgetsPromptsOffersAndFoldsWithoutWriting)
{
    TasksController& tasks = start({});
    tasks.focusQueue().blockEnded(TaskList::EndedBlock{TaskList::p0Key(), "g", todo, 1, {}});
    tasks.focusQueue().toggleCard();
    ASSERT_TRUE(tasks.focusQueue().cardOpen());
    ASSERT_FALSE(tasks.focusQueue().offers().isEmpty());
    // Flushes pending settings first, so the key list taken here is complete. The comparison at
    // the end covers the key names, not their values.
    defaults->sync();
    const QStringList stored = defaults->allKeys();
    const qint64 prompts = tasks.focusQueue().promptsChanged();
    tasks.reset();
    EXPECT_FALSE(tasks.focusQueue().cardOpen());
    EXPECT_TRUE(tasks.focusQueue().offers().isEmpty());
    EXPECT_FALSE(tasks.focusQueue().leadOffer());
    EXPECT_TRUE(tasks.choices().openPlanFolds().isEmpty());
    EXPECT_EQ(tasks.focusQueue().promptsChanged(), prompts + 1);
    EXPECT_EQ(defaults->allKeys(), stored);
}

TEST_F(KeptTest, SnoozeAllWritesOneChangeSet)
{
    TasksController& tasks = start({});
    // An empty list must write nothing. If it did, the first change set checked below would not be
    // the one holding both rows.
    tasks.snoozes().snoozeAll({}, std::nullopt);
    const IndexedItem a = task("TODO.md", 1, "a");
    const IndexedItem b = task("b.md", 2, "b");
    // The rows are in different files but go out as one change set under one title, in the order
    // they were passed.
    tasks.snoozes().snoozeAll({a, b}, std::nullopt);
    settle([&] { return performed().size() == 1; });
    EXPECT_EQ(performed(), QStringList{"Snooze All"});
    EXPECT_EQ(
        engine->changeSets[0],
        (std::vector<FileChange>{FileChange::item(a.item, "r", Mutation::snooze(std::nullopt)),
                                 FileChange::item(b.item, "r", Mutation::snooze(std::nullopt))}));
}

}  // namespace
}  // namespace quorlen

namespace quorlen {
namespace {

// Answering an interrupted write can itself be refused, and that refusal is kept apart from the
// ones shown on rows.
TEST_F(KeptTest, ARefusedRestoreIsShownOnItsCard)
{
    TasksController& tasks = start({});
    const InterruptedWrite cut{7, todo, "Complete", clock.now()};
    tasks.writer().resolveInterrupted(cut, false);
    // The fake engine logs the id and the answer, so 7 and false read as "7 0".
    settle([&] { return engine->calls.contains("resolveInterrupted 7 0"); });
    EXPECT_FALSE(tasks.writer().interruptedRefusal());

    engine->resolveRefusal = WriteRefusal::changedSince(todo);
    tasks.writer().resolveInterrupted(cut, true);
    settle([&] { return tasks.writer().interruptedRefusal().has_value(); });
    EXPECT_FALSE(tasks.writer().interruptedRefusal()->message.isEmpty());
    EXPECT_EQ(tasks.writer().interruptedRefusal()->open, todo);
}

}  // namespace
}  // namespace quorlen
