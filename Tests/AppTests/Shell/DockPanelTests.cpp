/*
 * Checks how the dock panel routes what reaches it: Escape, Ctrl+C, Ctrl+Z, list keys, menus,
 * reveals and resets. Most tests set up the panel's state and controllers directly, send one
 * request and read the state back; those that depend on keyboard focus show the window and send
 * real key events. FakeTab takes the place of a tab beside the Tasks side and counts what it is
 * asked, so a test can tell who was asked from who acted. Engine writes and reveals finish later,
 * so their results are waited for. The reset tests open the settings file a second time and must
 * sync it to see what the panel wrote.
 */
#include "Shell/DockPanelFixture.h"
#include "Shell/FakeTab.h"

#include "Model/StateKeys.h"
#include "Panel/PanelWindow.h"
#include "Rows/GrowingField.h"
#include "Shell/CancelChain.h"
#include "Shell/DockPlacement.h"
#include "TaskRows/TasksItemActions.h"
#include "Tasks/TasksController.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTest>

#include <sys/stat.h>

using namespace quorlen;
using namespace Qt::StringLiterals;
using quorlen::support::DockPanelTest;
using quorlen::support::FakeTab;

namespace {

// Makes a key press to hand straight to keyEquivalent(), which needs neither a shown window nor
// focus.
QKeyEvent key(Qt::Key code, Qt::KeyboardModifiers modifiers, const QString& text)
{
    return QKeyEvent(QEvent::KeyPress, code, modifiers, text);
}

}  // namespace

// Runs three steps with known answers through the chain and counts how many were called.
TEST(CancelChain, stopsAtTheFirstStepThatClosesAndPassesOnTheLastAnswer)
{
    // ran is the number of steps that should be called, which shows that the chain stopped and did
    // not just return the right answer.
    struct Case {
        std::vector<bool> answers;
        bool result;
        int ran;
    };
    const Case cases[] = {
        {{true, true, true}, true, 1},
        {{false, true, true}, true, 2},
        {{false, false, true}, true, 3},
        {{false, false, false}, false, 3},
    };
    for (const Case& c : cases) {
        int ran = 0;
        // Makes the step for one position. The index is captured by value because it is a
        // parameter that is gone when the step runs; the counter and the case are shared by
        // reference.
        auto step = [&](size_t i) {
            return [&, i] {
                ++ran;
                return c.answers[i];
            };
        };
        // With the answers false, true, true the first step passes, the second closes and the
        // third is not called: the result is true and ran is 2.
        EXPECT_EQ(CancelChain::run({step(0), step(1), step(2)}), c.result);
        EXPECT_EQ(ran, c.ran);
    }
}

// The one app the fixture installs declares text/markdown, the type of a .md file, so exactly that
// app is offered.
TEST_F(DockPanelTest, openWithOffersTheInstalledAppsOfTheFilesType)
{
    installed->refresh();
    // The list is null until the refresh has finished, so the apps are asked for after that.
    support::settle([this] { return installed->latest() != nullptr; });
    const auto apps =
        panel->itemActions().apps(QUrl::fromLocalFile(dir.filePath("notes/app/TODO.md")));
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps.front().name, QStringLiteral("Marked"));
}

// Opens five things at once and presses Escape until nothing is left.
TEST_F(DockPanelTest, escapeClosesOneThingAtATimeInTheChainsOrder)
{
    PanelState& state = panel->state();
    TasksController& tasks = panel->tasks();
    state.setBarShown(true);
    state.startSearch();
    // Without this the first Escape would close the search; with the list holding the keyboard it
    // first goes back to the field, which makes searching take two presses.
    state.setSearchFocused(false);  // the list has the keyboard
    tasks.focusQueue().setPicking(u"prompt"_s);
    state.openFocusDetail(u"Now"_s);

    struct Step {
        const char* closes;
        std::function<bool()> closed;
    };
    // The order of this table is the expected order of closing. Each check looks at the one thing
    // its press should have closed.
    const Step steps[] = {
        {"back to the search field", [&] { return state.searchFocused() && state.searching(); }},
        {"the search", [&] { return !state.searching(); }},
        {"the focus pick", [&] { return !tasks.focusQueue().picking(); }},
        {"the focus detail", [&] { return !state.focusDetail(); }},
        {"the filter bar", [&] { return !state.barShown(); }},
    };
    for (const Step& step : steps) {
        // Five presses must each report that something closed. Had one press closed two things, a
        // later one would find nothing and return false here.
        EXPECT_TRUE(panel->cancel()) << step.closes;
        EXPECT_TRUE(step.closed()) << step.closes;
    }
    // Nothing is left open: Escape does nothing.
    EXPECT_FALSE(panel->cancel());
}

// Separates two questions: whether the key was handled and whether the tile was asked at all.
TEST_F(DockPanelTest, ctrlCCopiesTheOpenTileFirstAndOtherwiseGoesToTheStateKeys)
{
    // tileCopies is the answer the fake tab gives, handled what keyEquivalent() should return, and
    // askedTile whether the tab's counter should rise.
    struct Case {
        Qt::Key code;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool tileCopies;
        bool handled;
        bool askedTile;
    };
    // The keypad flag is ignored, but Shift or a missing Ctrl keeps the key from the tile. In the
    // third case the tile is asked, declines, and the state keys have no use for Ctrl+C either, so
    // the key stays unhandled.
    const Case cases[] = {
        {Qt::Key_C, Qt::ControlModifier, "c", true, true, true},
        {Qt::Key_C, Qt::ControlModifier | Qt::KeypadModifier, "c", true, true, true},
        {Qt::Key_C, Qt::ControlModifier, "c", false, false, true},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "C", true, false, false},
        {Qt::Key_C, Qt::NoModifier, "c", true, false, false},
        {Qt::Key_2, Qt::ControlModifier, "2", true, true, false},  // a tab key of the state
    };
    // The panel owns the tab; addTab returns a reference to it, which is cast back to reach the
    // counters.
    auto& clipboard = static_cast<FakeTab&>(
        panel->addTab(std::make_unique<FakeTab>(std::vector{PanelState::Tab::clipboard})));
    for (const Case& c : cases) {
        // Set again for each case, since a case may change the tab, as Ctrl+2 does.
        panel->state().setTab(PanelState::Tab::clipboard);
        clipboard.copiesTile = c.tileCopies;
        const int copies = clipboard.copies;
        const QKeyEvent event = key(c.code, c.modifiers, c.text);
        EXPECT_EQ(panel->keyEquivalent(event), c.handled) << c.text.toStdString();
        EXPECT_EQ(clipboard.copies > copies, c.askedTile) << c.text.toStdString();
    }
    // The last case was Ctrl+2, which must really have changed the tab and not just been reported
    // as handled.
    EXPECT_EQ(panel->state().tab(), PanelState::Tab::tasks);
}

TEST_F(DockPanelTest, ctrlZGoesToTheControllerOfTheTab)
{
    // undone names those asked to undo. A tab that was asked but had nothing to undo is in the
    // list too.
    struct Case {
        PanelState::Tab tab;
        bool clipboardHasUndo;
        QStringList undone;
    };
    // The second row is the hand-over: the clipboard is asked, has nothing, and the Tasks side
    // undoes. Today and Tasks go straight to the Tasks side.
    const Case cases[] = {
        {PanelState::Tab::clipboard, true, {"clipboard"}},
        {PanelState::Tab::clipboard, false, {"clipboard", "tasks"}},
        {PanelState::Tab::posts, true, {"posts"}},
        {PanelState::Tab::today, true, {"tasks"}},
        {PanelState::Tab::tasks, true, {"tasks"}},
    };
    auto& clipboard = static_cast<FakeTab&>(
        panel->addTab(std::make_unique<FakeTab>(std::vector{PanelState::Tab::clipboard})));
    auto& posts = static_cast<FakeTab&>(
        panel->addTab(std::make_unique<FakeTab>(std::vector{PanelState::Tab::posts})));
    for (const Case& c : cases) {
        QStringList undone;
        const int clipboardUndos = clipboard.undos;
        const int postsUndos = posts.undos;
        // The counters keep rising over the cases, so each case compares with its own starting
        // values.
        const auto tasksUndos = engine->calls.count("undoLast");
        clipboard.undoes = c.clipboardHasUndo;
        panel->state().setTab(c.tab);
        const QKeyEvent event = key(Qt::Key_Z, Qt::ControlModifier, "z");
        EXPECT_TRUE(panel->keyEquivalent(event));
        // Collected in a fixed order, to compare with the table; it shows who was asked and not
        // who came first.
        if (clipboard.undos > clipboardUndos) undone << "clipboard";
        if (posts.undos > postsUndos) undone << "posts";
        if (engine->calls.count("undoLast") > tasksUndos) undone << "tasks";
        EXPECT_EQ(undone, c.undone) << PanelState::toRaw(c.tab).toStdString();
    }
}

// Ctrl+Z on the Tasks side is the Tasks controller's undo over the rows on screen: a refusal
// shows under the refused file's row, or where that file is listed.
TEST_F(DockPanelTest, aRefusedUndoShowsWhereItsFileIsListed)
{
    PanelState& state = panel->state();
    TasksController& tasks = panel->tasks();
    state.setTab(PanelState::Tab::tasks);
    state.setScope(u"App"_s);

    // Makes the engine turn down the undo on behalf of this file, which has rows in the scope
    // shown.
    engine->undoRefusal =
        WriteRefusal::notApplicable(RootPath{"R1", "app/TODO.md"}, "Already done.");
    panel->undo();
    support::settle([&] { return tasks.writer().refusal().has_value(); });
    ASSERT_TRUE(tasks.writer().refusal());
    EXPECT_EQ(tasks.writer().refusal()->key.file, RootPath("R1", "app/TODO.md"));
    EXPECT_EQ(tasks.writer().refusal()->text.message, "Already done.");
    // The file is listed in the project's scope, so there is no reason to move away from it.
    EXPECT_EQ(state.scope(PanelState::Tab::tasks), "App");

    // The loose note has no row in the project's scope: the Tasks tab goes where it has one.
    engine->undoRefusal = WriteRefusal::notApplicable(RootPath{"R1", "loose.md"}, "Already done.");
    panel->undo();
    // The first refusal may still stand, so waiting for any refusal could end at once; the path
    // tells the new one apart.
    support::settle([&] {
        return tasks.writer().refusal() && tasks.writer().refusal()->key.file.path == "loose.md";
    });
    ASSERT_TRUE(tasks.writer().refusal());
    EXPECT_EQ(tasks.writer().refusal()->key.file, RootPath("R1", "loose.md"));
    EXPECT_EQ(state.tab(), PanelState::Tab::tasks);
    EXPECT_NE(state.scope(PanelState::Tab::tasks), "App");
}

// A tab added beside the Tasks side gets the panel's Escape, Ctrl+Z, list keys, Down from
// the search field, menu, reset, status and view changes while it is shown.
TEST_F(DockPanelTest, aSecondTabIsReachedThroughItsSeam)
{
    // "fake.view" is the settings key this tab adds to the panel's own, used for the reset below.
    auto& posts = static_cast<FakeTab&>(panel->addTab(
        std::make_unique<FakeTab>(std::vector{PanelState::Tab::posts}, QStringList{"fake.view"})));
    PanelState& state = panel->state();
    TasksController& tasks = panel->tasks();
    state.setTab(PanelState::Tab::posts);
    EXPECT_EQ(panel->shownTab(), &posts);

    // Escape: the shown tab first; what it leaves goes on to the Tasks side.
    tasks.focusQueue().setPicking(u"prompt"_s);
    EXPECT_TRUE(panel->cancel());
    // The fake tab reports that it closed something, so the pick on the Tasks side must survive
    // this press. With closes set to false the next press goes on and ends the pick.
    EXPECT_EQ(posts.cancels, 1);
    EXPECT_TRUE(tasks.focusQueue().picking());
    posts.closes = false;
    EXPECT_TRUE(panel->cancel());
    EXPECT_FALSE(tasks.focusQueue().picking());

    // Ctrl+Z: the tab's own undo, and the Tasks side's when it has none.
    const auto tasksUndos = engine->calls.count("undoLast");
    panel->undo();
    EXPECT_EQ(posts.undos, 1);
    EXPECT_EQ(engine->calls.count("undoLast"), tasksUndos);
    posts.undoes = false;
    panel->undo();
    // Exactly one more undo reaches the engine, from the second call alone.
    EXPECT_EQ(engine->calls.count("undoLast"), tasksUndos + 1);

    // The list keys and Down from the search field.
    panel->show();
    // Focus goes to the window itself so that J arrives as a list key and not as text in some
    // field. The window has to be shown first, as windowHandle() is null before a native window
    // exists.
    panel->window().setFocus();
    QTest::keyClick(panel->window().windowHandle(), Qt::Key_J);
    EXPECT_EQ(posts.pressed, QList<int>{Qt::Key_J});
    // What the search field does on Down; the shown tab reports that it took the keyboard.
    EXPECT_TRUE(state.enterList());
    EXPECT_EQ(posts.entered, 1);

    // Its menu items, its status and its keys: a reset removes them and resets the tab.
    QMenu menu;
    panel->addListItems(menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), "Fake item");
    EXPECT_EQ(panel->status()["fake"].toString(), "shown");
    // The keys of an added tab come after the panel's own.
    EXPECT_EQ(panel->stateKeys().back(), "fake.view");
    std::unique_ptr<QSettings> settings(JsonSettingsFormat::open(settingsPath));
    settings->setValue("fake.view", 3);
    // Writes the value to the file, where the panel's own settings objects can find it.
    settings->sync();
    const int leaves = posts.leaves;
    panel->resetState();
    // Reads the file again; without it this object could answer from what it already holds.
    settings->sync();
    EXPECT_FALSE(settings->contains("fake.view"));
    EXPECT_EQ(posts.resets, 1);
    // The reset went back to Today: a change of view, which every tab hears of.
    EXPECT_GT(posts.leaves, leaves);
    // Today belongs to the Tasks side, which is the first tab in the list.
    EXPECT_EQ(panel->shownTab(), panel->tabs().front().get());
}

// The fixture's folder R1 holds the single project App, so opening the folder can lead straight to
// it.
TEST_F(DockPanelTest, anAddedFolderWithExactlyOneProjectOpensThatProjectsScope)
{
    panel->open(Library::Added::folder("R1"));
    EXPECT_EQ(panel->state().tab(), PanelState::Tab::tasks);
    EXPECT_EQ(panel->state().scope(PanelState::Tab::tasks), "App");
    EXPECT_TRUE(panel->window().isVisible());

    // A folder with no project of its own opens Today.
    panel->hide();
    // No root has this id, so no project is found for it.
    panel->open(Library::Added::folder("R9"));
    EXPECT_EQ(panel->state().tab(), PanelState::Tab::today);
    EXPECT_TRUE(panel->window().isVisible());
}

TEST_F(DockPanelTest, revealSelectsTheTaskOfAProjectFileAndShowsThePanel)
{
    reveal({dir.filePath("notes/app/TODO.md"), 3, u"ship it"_s, std::nullopt});
    EXPECT_EQ(panel->state().tab(), PanelState::Tab::tasks);
    EXPECT_EQ(panel->state().scope(PanelState::Tab::tasks), "App");
    ASSERT_TRUE(panel->tasks().selecting().selected());
    EXPECT_EQ(panel->tasks().selecting().selected()->file, RootPath("R1", "app/TODO.md"));
    EXPECT_EQ(panel->tasks().selecting().selected()->line, 2);
    EXPECT_TRUE(panel->window().isVisible());
    EXPECT_EQ(panel->status()["selected"].toString(), "app/TODO.md:3");
}

// The reveals build on each other: the last two must keep the scope that the one before them set.
TEST_F(DockPanelTest, revealFallsBackWhereNothingMatches)
{
    // A loose note's task: every task, nothing selected.
    reveal({dir.filePath("notes/loose.md"), 1, std::nullopt, std::nullopt});
    // The note belongs to no project, so the widest scope is where it is listed.
    EXPECT_EQ(panel->state().scope(PanelState::Tab::tasks), "All tasks");
    EXPECT_FALSE(panel->tasks().selecting().selected());

    // A line of a project file with no task: the project's scope, nothing selected.
    reveal({dir.filePath("notes/app/TODO.md"), 1, std::nullopt, std::nullopt});
    EXPECT_EQ(panel->state().scope(PanelState::Tab::tasks), "App");
    EXPECT_FALSE(panel->tasks().selecting().selected());

    // Outside every watched folder, or the folder itself: the Tasks tab keeps its scope.
    reveal({dir.filePath("elsewhere.md"), 1, std::nullopt, std::nullopt});
    reveal({dir.filePath("notes"), 1, std::nullopt, std::nullopt});
    EXPECT_EQ(panel->state().tab(), PanelState::Tab::tasks);
    EXPECT_EQ(panel->state().scope(PanelState::Tab::tasks), "App");
    EXPECT_TRUE(panel->window().isVisible());
}

TEST_F(DockPanelTest, revealOfAFifoLandsByTheIndexedLinesWithoutReadingIt)
{
    // A FIFO with no writer would block a plain read for ever.
    ASSERT_TRUE(QFile::remove(dir.filePath("notes/app/TODO.md")));
    // The regular file had to be removed first, as mkfifo fails when the path exists. encodeName
    // gives the path in the form the system call takes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("notes/app/TODO.md")).constData(), 0600), 0);
    reveal({dir.filePath("notes/app/TODO.md"), 4, u"test it"_s, std::nullopt});
    ASSERT_TRUE(panel->tasks().selecting().selected());
    EXPECT_EQ(panel->tasks().selecting().selected()->line, 3);
}

// Checks where the panel puts its item in a menu that already has entries.
TEST_F(DockPanelTest, theSquashItemGoesAfterTheFirstSeparatorOrOnTop)
{
    panel->state().setTab(PanelState::Tab::tasks);
    panel->state().setScope(u"All tasks"_s);
    ASSERT_TRUE(panel->state().showsList());

    QMenu plain;
    plain.addAction(u"One"_s);
    panel->addListItems(plain);
    // One entry became three: the squash item, a separator and the entry that was there.
    ASSERT_EQ(plain.actions().size(), 3);
    EXPECT_EQ(plain.actions()[0]->text(), "Squash Done in All tasks");
    EXPECT_FALSE(plain.actions()[0]->isEnabled());  // no finished rows
    EXPECT_TRUE(plain.actions()[1]->isSeparator());

    QMenu parted;
    parted.addAction(u"One"_s);
    parted.addSeparator();
    parted.addAction(u"Two"_s);
    panel->addListItems(parted);
    // Three entries became five. The item and a new separator go in behind the first separator, so
    // "One" stays on top and "Two" moves from place 2 to place 4.
    ASSERT_EQ(parted.actions().size(), 5);
    EXPECT_EQ(parted.actions()[2]->text(), "Squash Done in All tasks");
    EXPECT_TRUE(parted.actions()[3]->isSeparator());
    EXPECT_EQ(parted.actions()[4]->text(), "Two");

    // No tab for posts was added and the Tasks side offers nothing there, so the menu stays empty,
    // without even a separator.
    panel->state().setTab(PanelState::Tab::posts);
    QMenu posts;
    panel->addListItems(posts);
    EXPECT_TRUE(posts.actions().isEmpty());
}

TEST_F(DockPanelTest, theMenusShowOnlyItemsThatWork)
{
    // Today's squash takes the clipboard's copies and the post draft with it, which this panel
    // does not have yet: the menu leaves it out instead of showing it dead.
    panel->state().setTab(PanelState::Tab::today);
    ASSERT_TRUE(panel->state().showsList());
    QMenu today;
    today.addAction(u"One"_s);
    panel->addListItems(today);
    // Just the test's own item is left, so no separator was added for the item left out either.
    EXPECT_EQ(today.actions().size(), 1);

    // The status menu's #p0 item focuses the #p0s, and then takes the focus away again.
    QObject owner;
    std::vector<QAction*> items = panel->p0MenuItems(&owner);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->text(), "Focus the #p0s");
    EXPECT_TRUE(items[0]->isEnabled());
    items[0]->trigger();
    // Choosing the focus takes effect later, so the kept focus is waited for before the menu is
    // asked again.
    support::settle([&] { return panel->tasks().focusQueue().kept().p0s; });
    ASSERT_TRUE(panel->tasks().focusQueue().kept().p0s);
    // The items describe the state at the time of the call, so they have to be fetched anew to see
    // the wording change.
    items = panel->p0MenuItems(&owner);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->text(), "Remove Focus");
    EXPECT_TRUE(items[0]->isEnabled());
    items[0]->trigger();
    support::settle([&] { return !panel->tasks().focusQueue().kept().p0s; });
    EXPECT_FALSE(panel->tasks().focusQueue().kept().p0s);
}

// Writes keys of both kinds through a second QSettings on the panel's file, resets, and reads the
// file back.
TEST_F(DockPanelTest, resetForgetsThePanelsKeysButNotTheSettings)
{
    std::unique_ptr<QSettings> settings(JsonSettingsFormat::open(settingsPath));
    settings->setValue("panel.width", 520.0);
    settings->setValue("panel.edge", "left");
    settings->setValue("posts.detail", "A post");
    // A setting of the user's and not something the panel remembers, so it must outlive the reset.
    settings->setValue("quietMode", true);
    settings->sync();
    panel->state().setTab(PanelState::Tab::posts);

    panel->resetState();
    // Brings in what the panel has written to the file; the checks below would otherwise look at
    // the values set above.
    settings->sync();
    // What the panel remembered is gone, and nothing of it is written back.
    for (const QString& key : panel->stateKeys())
        EXPECT_FALSE(settings->contains(key)) << key.toStdString();
    EXPECT_EQ(panel->placement().edge(), DockPlacement::Edge::right);
    EXPECT_TRUE(settings->contains("quietMode"));
    EXPECT_EQ(panel->state().tab(), PanelState::Tab::today);
    EXPECT_FALSE(panel->state().dockedLeft());
    // The default width, and not the 520 written above.
    EXPECT_EQ(panel->window().width(), 380);
    EXPECT_EQ(panel->stateKeys().front(), "panel.edge");
    EXPECT_EQ(panel->stateKeys().back(), "posts.detail");
}

// Ties the reset list to the key table twice: once to the table itself and once to a written-out
// list. The second catches a change of the table that the first would follow, so a new view key
// has to be added here as well.
TEST_F(DockPanelTest, theResetListIsTheStateKeyTable)
{
    EXPECT_EQ(panel->stateKeys(), StateKeys::named(StateKey::Kind::view));
    // What a reset forgets, and in which order.
    const QStringList forgotten{"panel.edge",
                                "panel.width",
                                "panel.wasShown",
                                "panel.wasFloating",
                                "panel.floatingFrame",
                                "panel.tab",
                                "panel.scopes",
                                "panel.pick",
                                "panel.filters",
                                "panel.postsShow",
                                "panel.fileChoice",
                                "panel.snoozedChoice",
                                "panel.clipShow",
                                "panel.barShown",
                                "panel.projectCardOpen",
                                "panel.todayShow",
                                "focusPrompts",
                                "focusCardOpen",
                                "focusCardsOpen",
                                "focusOffers",
                                "focusOfferLeading",
                                "newTaskSections",
                                "openPlanFolds",
                                "planPhaseStates",
                                "healthTasks",
                                "projects.looked",
                                "projects.lookedSince",
                                "projects.reviewedFlags",
                                "obsidianHintDone",
                                "clipboard.accessCardSeen",
                                "clipboard.lastFile",
                                "posts.detail"};
    // Compares the order too, not just the names.
    EXPECT_EQ(panel->stateKeys(), forgotten);
    // The user's own focus and the tasks taken out of posts stay.
    for (const char* kept : {"focusKept", "postTasksTakenOut"})
        EXPECT_FALSE(panel->stateKeys().contains(kept)) << kept;
    // The Tasks controller answers for the part of the table that it owns, taken from the same
    // source.
    EXPECT_EQ(TasksController::keys(),
              StateKeys::named(StateKey::Kind::view, StateKey::Owner::tasks));
}

// Opens an add-task row and a focus pick, then changes the tab and nothing else: the change of
// view has to close both.
TEST_F(DockPanelTest, leavingAViewLeavesTheTasksList)
{
    PanelState& state = panel->state();
    TasksController& tasks = panel->tasks();
    state.setTab(PanelState::Tab::tasks);
    state.setScope(u"App"_s);
    const auto list = tasks.list(state);
    // The row is added to a group of the list, so there must be one.
    ASSERT_TRUE(list && !list->groups.empty());
    tasks.editors().startAdding(list->groups.front());
    tasks.focusQueue().setPicking(u"prompt"_s);
    // Makes sure the row was open, or the check after the change of tab would prove nothing.
    ASSERT_TRUE(tasks.editors().adding());

    state.setTab(PanelState::Tab::today);
    EXPECT_FALSE(tasks.editors().adding());
    EXPECT_FALSE(tasks.focusQueue().picking());
}

// A shown panel reacts to the changes a reset makes and could save its defaults while doing so.
// The keys have to be absent afterwards, not present with default values.
TEST_F(DockPanelTest, resetOfAShownPanelLeavesEveryViewKeyAbsentAndKeepsTheKeptOnes)
{
    PanelState& state = panel->state();
    state.setTab(PanelState::Tab::posts);
    // The state is moved away from its defaults, so that the checks at the end can tell a reset
    // from no change. The bar is set to hidden because shown is its default.
    state.setFilters({PanelState::Filter::tasks});
    state.setSnoozedChoice(true);
    state.setBarShown(false);
    state.setProjectCardOpen(true);
    panel->show();
    std::unique_ptr<QSettings> settings(JsonSettingsFormat::open(settingsPath));
    // Gives each view key a value, so its absence later means it was removed and not that it was
    // never there.
    for (const QString& key : panel->stateKeys()) settings->setValue(key, u"before"_s);
    settings->setValue(StateKeys::focusKept.text(), u"kept"_s);
    settings->sync();

    panel->resetState();
    settings->sync();
    for (const QString& key : panel->stateKeys())
        EXPECT_FALSE(settings->contains(key)) << key.toStdString();
    // Stored in the same file but not one of the view keys, so the reset passes it by.
    EXPECT_EQ(settings->value(StateKeys::focusKept.text()).toString(), "kept");
    // The state took its defaults all the same.
    EXPECT_EQ(state.tab(), PanelState::Tab::today);
    EXPECT_TRUE(state.barShown());
    EXPECT_FALSE(state.snoozedChoice());
    EXPECT_FALSE(state.projectCardOpen());
}

TEST_F(DockPanelTest, resetStateResetsTheTasksController)
{
    TasksController& tasks = panel->tasks();
    tasks.focusQueue().toggleCard();
    // The toggle must have opened the card for the reset to have something to close.
    ASSERT_TRUE(tasks.focusQueue().cardOpen());
    panel->resetState();
    EXPECT_FALSE(tasks.focusQueue().cardOpen());
}

// Both a selection and an add-task row are open. Two presses close them one by one, the row first.
TEST_F(DockPanelTest, escapeClosesTheAddTaskRowBeforeTheSelection)
{
    PanelState& state = panel->state();
    TasksController& tasks = panel->tasks();
    state.setTab(PanelState::Tab::tasks);
    state.setScope(u"App"_s);
    const auto list = tasks.list(state);
    ASSERT_TRUE(list && !list->groups.empty());
    // Down with nothing selected takes the first row, which gives the test its selection.
    ASSERT_TRUE(tasks.selecting().press(ListKey::down, *list));
    ASSERT_TRUE(tasks.selecting().selected());
    tasks.editors().startAdding(list->groups.front());

    EXPECT_TRUE(panel->cancel());
    EXPECT_FALSE(tasks.editors().adding());
    EXPECT_TRUE(tasks.selecting().selected());
    EXPECT_TRUE(panel->cancel());
    EXPECT_FALSE(tasks.selecting().selected());
}

// The add-task row's field takes Escape itself, through the window: the row closes and nothing
// else of the chain runs.
TEST_F(DockPanelTest, escapeInTheAddTaskFieldClosesTheRow)
{
    PanelState& state = panel->state();
    TasksController& tasks = panel->tasks();
    state.setTab(PanelState::Tab::tasks);
    state.setScope(u"App"_s);
    panel->show();
    const auto list = tasks.list(state);
    ASSERT_TRUE(list && !list->groups.empty());
    tasks.editors().startAdding(list->groups.front());
    GrowingField* field = nullptr;
    // The field is made some time after startAdding(), so it is searched for again on each try
    // until it is there and visible.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        field = panel->window().findChild<GrowingField*>();
        return field && field->isVisible();
    }));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    // A witness: the filter bar is the kind of thing Escape closes further along the chain, so
    // finding it still shown means that the key went no further than the field.
    state.setBarShown(true);

    // Sent to the native window, so the key takes the usual way to the widget with the focus.
    QTest::keyClick(panel->window().windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(tasks.editors().adding());
    EXPECT_TRUE(state.barShown());
}

// Down has to hand the keyboard from the search field to the list and leave a task selected there.
TEST_F(DockPanelTest, downInTheSearchFieldMovesIntoTheList)
{
    PanelState& state = panel->state();
    TasksController& tasks = panel->tasks();
    state.setTab(PanelState::Tab::tasks);
    state.setScope(u"App"_s);
    panel->show();
    state.setBarShown(true);
    state.startSearch();
    state.setSearchFocused(true);
    // The state asks for the focus, but the widget gets it later; a key sent before that would
    // miss the field.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));

    QTest::keyClick(panel->window().windowHandle(), Qt::Key_Down);
    EXPECT_FALSE(state.searchFocused());
    ASSERT_TRUE(tasks.selecting().selected());
    EXPECT_EQ(tasks.selecting().selected()->line, 2);
    // A selection already there is kept.
    state.setSearchFocused(true);
    // Moves the selection by one more Down, so that it is no longer what entering an unselected
    // list would choose. If enterList() started over at the first row, the comparison below would
    // fail.
    ASSERT_TRUE(tasks.selecting().press(ListKey::down, *tasks.list(state)));
    const auto selected = tasks.selecting().selected();
    EXPECT_TRUE(state.enterList());
    EXPECT_EQ(tasks.selecting().selected(), selected);
}
