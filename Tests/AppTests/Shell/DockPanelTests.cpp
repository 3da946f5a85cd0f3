#include "Shell/DockPanelFixture.h"

#include "Panel/PanelWindow.h"
#include "Shell/CancelChain.h"
#include "Shell/DockPlacement.h"
#include "Tasks/TasksController.h"

#include <QKeyEvent>
#include <QMenu>
#include <QSettings>

#include <sys/stat.h>

using namespace quorlen;
using namespace Qt::StringLiterals;
using quorlen::support::DockPanelTest;

namespace {

QKeyEvent key(Qt::Key code, Qt::KeyboardModifiers modifiers, const QString& text)
{
    return QKeyEvent(QEvent::KeyPress, code, modifiers, text);
}

}  // namespace

TEST(CancelChain, stopsAtTheFirstStepThatClosesAndPassesOnTheLastAnswer)
{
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
        auto step = [&](size_t i) {
            return [&, i] {
                ++ran;
                return c.answers[i];
            };
        };
        EXPECT_EQ(CancelChain::run({step(0), step(1), step(2)}), c.result);
        EXPECT_EQ(ran, c.ran);
    }
}

TEST_F(DockPanelTest, escapeClosesOneThingAtATimeInTheChainsOrder)
{
    PanelState& state = panel->state();
    TasksController& tasks = panel->tasks();
    state.setBarShown(true);
    state.startSearch();
    state.setSearchFocused(false);  // the list has the keyboard
    tasks.setPicking(u"prompt"_s);
    state.openFocusDetail(u"Now"_s);

    struct Step {
        const char* closes;
        std::function<bool()> closed;
    };
    const Step steps[] = {
        {"back to the search field", [&] { return state.searchFocused() && state.searching(); }},
        {"the search", [&] { return !state.searching(); }},
        {"the focus pick", [&] { return !tasks.picking(); }},
        {"the focus detail", [&] { return !state.focusDetail(); }},
        {"the filter bar", [&] { return !state.barShown(); }},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(panel->cancel()) << step.closes;
        EXPECT_TRUE(step.closed()) << step.closes;
    }
    // Nothing is left open: Escape does nothing.
    EXPECT_FALSE(panel->cancel());
}

TEST_F(DockPanelTest, ctrlCCopiesTheOpenTileFirstAndOtherwiseGoesToTheStateKeys)
{
    struct Case {
        Qt::Key code;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool tileCopies;
        bool handled;
        bool askedTile;
    };
    const Case cases[] = {
        {Qt::Key_C, Qt::ControlModifier, "c", true, true, true},
        {Qt::Key_C, Qt::ControlModifier | Qt::KeypadModifier, "c", true, true, true},
        {Qt::Key_C, Qt::ControlModifier, "c", false, false, true},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "C", true, false, false},
        {Qt::Key_C, Qt::NoModifier, "c", true, false, false},
        {Qt::Key_2, Qt::ControlModifier, "2", true, true, false},  // a tab key of the state
    };
    for (const Case& c : cases) {
        bool asked = false;
        panel->seams().copyTile = [&] {
            asked = true;
            return c.tileCopies;
        };
        const QKeyEvent event = key(c.code, c.modifiers, c.text);
        EXPECT_EQ(panel->keyEquivalent(event), c.handled) << c.text.toStdString();
        EXPECT_EQ(asked, c.askedTile) << c.text.toStdString();
    }
    EXPECT_EQ(panel->state().tab(), PanelState::Tab::tasks);
}

TEST_F(DockPanelTest, ctrlZGoesToTheControllerOfTheTab)
{
    struct Case {
        PanelState::Tab tab;
        bool clipboardHasUndo;
        QStringList undone;
    };
    const Case cases[] = {
        {PanelState::Tab::clipboard, true, {"clipboard"}},
        {PanelState::Tab::clipboard, false, {"clipboard", "tasks"}},
        {PanelState::Tab::posts, true, {"posts"}},
        {PanelState::Tab::today, true, {"tasks"}},
        {PanelState::Tab::tasks, true, {"tasks"}},
    };
    for (const Case& c : cases) {
        QStringList undone;
        panel->seams().clipboardUndo = [&] {
            undone << "clipboard";
            return c.clipboardHasUndo;
        };
        panel->seams().postsUndo = [&] { undone << "posts"; };
        panel->seams().tasksUndo = [&] { undone << "tasks"; };
        panel->state().setTab(c.tab);
        const QKeyEvent event = key(Qt::Key_Z, Qt::ControlModifier, "z");
        EXPECT_TRUE(panel->keyEquivalent(event));
        EXPECT_EQ(undone, c.undone) << PanelState::toRaw(c.tab).toStdString();
    }
}

TEST_F(DockPanelTest, anAddedFolderWithExactlyOneProjectOpensThatProjectsScope)
{
    panel->open(Library::Added::folder("R1"));
    EXPECT_EQ(panel->state().tab(), PanelState::Tab::tasks);
    EXPECT_EQ(panel->state().scope(PanelState::Tab::tasks), "App");
    EXPECT_TRUE(panel->window().isVisible());

    // A folder with no project of its own opens Today.
    panel->hide();
    panel->open(Library::Added::folder("R9"));
    EXPECT_EQ(panel->state().tab(), PanelState::Tab::today);
    EXPECT_TRUE(panel->window().isVisible());
}

TEST_F(DockPanelTest, revealSelectsTheTaskOfAProjectFileAndShowsThePanel)
{
    reveal({dir.filePath("notes/app/TODO.md"), 3, u"ship it"_s, std::nullopt});
    EXPECT_EQ(panel->state().tab(), PanelState::Tab::tasks);
    EXPECT_EQ(panel->state().scope(PanelState::Tab::tasks), "App");
    ASSERT_TRUE(panel->tasks().selected());
    EXPECT_EQ(panel->tasks().selected()->file, RootPath("R1", "app/TODO.md"));
    EXPECT_EQ(panel->tasks().selected()->line, 2);
    EXPECT_TRUE(panel->window().isVisible());
    EXPECT_EQ(panel->status()["selected"].toString(), "app/TODO.md:3");
}

TEST_F(DockPanelTest, revealFallsBackWhereNothingMatches)
{
    // A loose note's task: every task, nothing selected.
    reveal({dir.filePath("notes/loose.md"), 1, std::nullopt, std::nullopt});
    EXPECT_EQ(panel->state().scope(PanelState::Tab::tasks), "All tasks");
    EXPECT_FALSE(panel->tasks().selected());

    // A line of a project file with no task: the project's scope, nothing selected.
    reveal({dir.filePath("notes/app/TODO.md"), 1, std::nullopt, std::nullopt});
    EXPECT_EQ(panel->state().scope(PanelState::Tab::tasks), "App");
    EXPECT_FALSE(panel->tasks().selected());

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
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("notes/app/TODO.md")).constData(), 0600), 0);
    reveal({dir.filePath("notes/app/TODO.md"), 4, u"test it"_s, std::nullopt});
    ASSERT_TRUE(panel->tasks().selected());
    EXPECT_EQ(panel->tasks().selected()->line, 3);
}

TEST_F(DockPanelTest, theSquashItemGoesAfterTheFirstSeparatorOrOnTop)
{
    panel->state().setTab(PanelState::Tab::tasks);
    panel->state().setScope(u"All tasks"_s);
    ASSERT_TRUE(panel->state().showsList());

    QMenu plain;
    plain.addAction(u"One"_s);
    panel->addListItems(plain);
    ASSERT_EQ(plain.actions().size(), 3);
    EXPECT_EQ(plain.actions()[0]->text(), "Squash Done in All tasks");
    EXPECT_FALSE(plain.actions()[0]->isEnabled());  // no finished rows
    EXPECT_TRUE(plain.actions()[1]->isSeparator());

    QMenu parted;
    parted.addAction(u"One"_s);
    parted.addSeparator();
    parted.addAction(u"Two"_s);
    panel->addListItems(parted);
    ASSERT_EQ(parted.actions().size(), 5);
    EXPECT_EQ(parted.actions()[2]->text(), "Squash Done in All tasks");
    EXPECT_TRUE(parted.actions()[3]->isSeparator());
    EXPECT_EQ(parted.actions()[4]->text(), "Two");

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
    EXPECT_EQ(today.actions().size(), 1);

    // The status menu's #p0 item focuses the #p0s, and then takes the focus away again.
    QObject owner;
    std::vector<QAction*> items = panel->p0MenuItems(&owner);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->text(), "Focus the #p0s");
    EXPECT_TRUE(items[0]->isEnabled());
    items[0]->trigger();
    support::settle([&] { return panel->tasks().kept().p0s; });
    ASSERT_TRUE(panel->tasks().kept().p0s);
    items = panel->p0MenuItems(&owner);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->text(), "Remove Focus");
    EXPECT_TRUE(items[0]->isEnabled());
    items[0]->trigger();
    support::settle([&] { return !panel->tasks().kept().p0s; });
    EXPECT_FALSE(panel->tasks().kept().p0s);
}

TEST_F(DockPanelTest, resetForgetsThePanelsKeysButNotTheSettings)
{
    std::unique_ptr<QSettings> settings(JsonSettingsFormat::open(settingsPath));
    settings->setValue("panel.width", 520.0);
    settings->setValue("panel.edge", "left");
    settings->setValue("posts.detail", "A post");
    settings->setValue("quietMode", true);
    settings->sync();
    panel->state().setTab(PanelState::Tab::posts);

    panel->resetState();
    settings->sync();
    // What the panel remembered is gone; what the state and the window write again reads as
    // their defaults.
    EXPECT_FALSE(settings->contains("posts.detail"));
    EXPECT_FALSE(settings->contains("panel.edge"));
    EXPECT_NE(settings->value("panel.width", 380.0).toDouble(), 520.0);
    EXPECT_EQ(panel->placement().edge(), DockPlacement::Edge::right);
    EXPECT_TRUE(settings->contains("quietMode"));
    EXPECT_EQ(panel->state().tab(), PanelState::Tab::today);
    EXPECT_FALSE(panel->state().dockedLeft());
    EXPECT_EQ(panel->window().width(), 380);
    EXPECT_EQ(DockPanel::stateKeys().front(), "panel.edge");
    EXPECT_EQ(DockPanel::stateKeys().back(), "posts.detail");
}
