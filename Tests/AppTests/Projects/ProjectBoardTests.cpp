/*
 * Drives the projects board as a user would, with pointer events, clicks, searches and keys.
 * BoardTest puts a real ProjectBoard on a host widget, fed by the list fixture's library and
 * tasks, and reads the outcome from the rows, the fold and the panel state. Animations run on
 * stepped timers, so a test can stop halfway through a spring. The last test uses the whole panel
 * with a test engine that records its calls, and follows a suggestion from its card to the engine
 * and back through undo.
 */
#include "../Panel/SteppedTimers.h"
#include "../Shell/DockPanelFixture.h"
#include "../Tasks/ListFixture.h"

#include "Cards/ChoiceRow.h"
#include "Cards/SuggestionCard.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/PanelWindow.h"
#include "Panel/Tween.h"
#include "Projects/BoardRow.h"
#include "Projects/ProjectBoard.h"
#include "Projects/ProjectLooks.h"
#include "Projects/QuietFold.h"

#include <QLabel>
#include <QTest>

using namespace quorlen;
using namespace quorlen::support;
using namespace std::chrono_literals;

namespace {

QStringList names(const std::vector<BoardRow*>& rows)
{
    QStringList made;
    for (BoardRow* row : rows) made << row->row().name;
    return made;
}

// The board over the list fixture's three projects: web busy, tool quiet for 40 days, notes
// without health.
class BoardTest : public ListTest {
protected:
    // To be called once in a test: a second call would replace the state and looks that the first
    // board was built on.
    ProjectBoard& board()
    {
        // Web has changes in each of the last four weeks, while tool has a last activity 40 days
        // back and no weekly counts. Notes gets no record at all and still counts as active,
        // because only tool ends up in the fold.
        health.insert(
            RootPath{"a", "web"},
            ProjectHealth{RootPath{"a", "web"}, clock.now(), {}, {0, 0, 0, 0, 1, 2, 3, 4}, {}});
        health.insert(RootPath{"b", "tool"},
                      ProjectHealth{RootPath{"b", "tool"}, clock.now().addDays(-40), {}, {}, {}});
        open();
        TasksController& tasks = make();
        preferences->setQuietMode(true);
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))),
            timers);
        // The two callbacks are the opposite directions of one lookup, from a scope's name to its
        // project and from a project back to the name. A scope that is not a project gives no
        // place.
        state->placeOf = [&tasks](PanelState::TabKind, const QString& name) {
            const auto scope = tasks.scopes().scope(name);
            return scope && scope->isProject() ? std::optional(scope->project) : std::nullopt;
        };
        state->scopeAt = [&tasks](PanelState::TabKind, const RootPath& place) {
            return tasks.scopes().scopeName(TaskList::Scope::of(place));
        };
        looks = std::make_unique<ProjectLooks>(*defaults, clock);
        // Reads the member on each call, so a test can switch reduced motion after the board has
        // been built.
        MotionEnvironment::set(&host, timers, [this] { return reduce; });
        // Owned by the host. The state and looks must exist by now, since both pointers are
        // dereferenced here.
        auto* made = new ProjectBoard(
            ProjectBoard::Sources{*library, *preferences, *state, *looks, clock,
                                  [&tasks](const std::shared_ptr<const IndexSnapshot>& snapshot)
                                      -> const std::vector<TaskList::NamedScope>& {
                                      // The return type is spelled out because a lambda would
                                      // otherwise return a copy of the list instead of a reference
                                      // to the one the scopes keep.
                                      return tasks.scopes().facts(snapshot).scopes();
                                  },
                                  [&tasks] { return tasks.scopes().quietProjects(); }},
            &host);
        made->setFixedWidth(360);
        host.resize(360, 600);
        host.show();
        return *made;
    }

    // Declared before the host and the state, so it is destroyed after both of them; each is given
    // a reference to it.
    SteppedTimers timers;
    bool reduce = false;
    QWidget host;
    std::unique_ptr<PanelState> state;
    std::unique_ptr<ProjectLooks> looks;
};

}  // namespace

TEST_F(BoardTest, RowsLightUpUnderThePointerAndAClickPicksTheProject)
{
    ProjectBoard& shown = board();
    // rows() includes the quiet row even while the fold hides it, so a row in this list need not
    // be visible.
    ASSERT_EQ(names(shown.rows()), (QStringList{"Web", "Notes", "Tool"})) << "the quiet one last";
    ASSERT_TRUE(shown.fold());
    EXPECT_EQ(shown.fold()->text(), "Quiet (1)");
    EXPECT_EQ(shown.fold()->accessibleName(), "1 quiet project");
    EXPECT_EQ(shown.quietOpenness(), 0);

    BoardRow* web = shown.rows()[0];
    EXPECT_EQ(web->accessibleName(), "Web, " + web->shownStatus().text);
    EXPECT_FALSE(web->hovering());
    // Hover is tested by sending the enter and leave events directly, so the result does not
    // depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(web, &enter);
    EXPECT_TRUE(web->hovering());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(web, &leave);
    EXPECT_FALSE(web->hovering());

    // Far from the name: the whole row takes the click.
    QTest::mouseClick(web, Qt::LeftButton, {}, QPoint(web->width() - 30, web->height() / 2));
    EXPECT_EQ(state->pickName(), QString("Web"));

    // A search drops the fold; no match leaves the note.
    state->setQuery("o");
    EXPECT_FALSE(shown.fold());
    // Web has no "o" and drops out. Without the fold Tool is ordered by activity again, so it
    // comes before Notes, which has no health, instead of last.
    EXPECT_EQ(names(shown.rows()), (QStringList{"Tool", "Notes"}));
    state->setQuery("zzz");
    EXPECT_TRUE(shown.rows().empty());
    EXPECT_EQ(shown.note(), QString("No projects match."));
}

TEST_F(BoardTest, TheFoldOpensUnderItsSpringOrAtOnceWithReducedMotion)
{
    ProjectBoard& shown = board();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        reduce = reduced;
        QTest::mouseClick(shown.fold(), Qt::LeftButton);
        // The open state and the description change with the click; only the openness moves over
        // time.
        EXPECT_TRUE(shown.quietOpen());
        EXPECT_EQ(shown.fold()->accessibleDescription(), "Shown");
        // Well inside the spring, so the openness must lie strictly between 0 and 1. With reduced
        // motion it is already 1 and nothing is moving.
        timers.advance(48ms);
        if (reduced) {
            EXPECT_EQ(shown.quietOpenness(), 1);
            EXPECT_FALSE(shown.moving());
        } else {
            EXPECT_GT(shown.quietOpenness(), 0);
            EXPECT_LT(shown.quietOpenness(), 1);
        }
        timers.advance(Tween::springDuration);
        EXPECT_EQ(shown.quietOpenness(), 1);

        // The open fold survives a new snapshot; a click on a quiet row opens it too.
        refresh();
        // The fold is asked for again rather than kept from before the refresh, and the test stops
        // here if it is gone.
        ASSERT_TRUE(shown.fold());
        EXPECT_TRUE(shown.fold()->open());
        EXPECT_EQ(shown.quietOpenness(), 1);

        QTest::mouseClick(shown.fold(), Qt::LeftButton);
        EXPECT_FALSE(shown.quietOpen());
        // One step more than the spring's length, so the last tick is surely included and the
        // openness is exactly 0.
        timers.advance(Tween::springDuration + 16ms);
        EXPECT_EQ(shown.quietOpenness(), 0);
        EXPECT_EQ(shown.fold()->accessibleDescription(), "Folded");
    }
    // The loop leaves the fold closed, so it is opened again to make the quiet row visible for the
    // click.
    QTest::mouseClick(shown.fold(), Qt::LeftButton);
    timers.advance(Tween::springDuration + 16ms);
    BoardRow* tool = shown.rows()[2];
    ASSERT_EQ(tool->row().name, "Tool");
    ASSERT_TRUE(tool->isVisibleTo(&host));
    QTest::mouseClick(tool, Qt::LeftButton);
    EXPECT_EQ(state->pickName(), QString("Tool"));
}

TEST_F(BoardTest, LooksAreKeptOnlyForProjectsWhoseFolderIsKnown)
{
    board();
    // The key is the cleaned path of the root's folder followed by the project's path. It rests on
    // the place on disk and not on the root id, and an unknown root has no place, so it gives no
    // key.
    EXPECT_EQ(ProjectLooks::folderKey(*library, RootPath{"a", "web"}),
              QDir::cleanPath(data.filePath("a")) + "/web");
    EXPECT_FALSE(ProjectLooks::folderKey(*library, RootPath{"gone", "web"}));
}

// The real panel: the Projects choice shows the board with a suggestion card, whose "Treat as
// Project" Ctrl+Z takes back.
TEST_F(DockPanelTest, TheProjectsChoiceShowsTheBoardAndTreatAsProjectIsUndone)
{
    // Set before the announcement below, so that the snapshot built for it already carries the
    // suggestion.
    engine->fill = [](IndexSnapshot& snapshot) {
        snapshot.setSuggestions({ProjectSuggestion{
            RootPath{"R1", "drafts"},
            {ProjectSuggestion::PlanFile{}, ProjectSuggestion::ChapterFiles{4}}}});
    };
    // Counted before the announcement, so the wait ends with a refresh that came after it and not
    // with an earlier one.
    const qint64 before = library->refreshes();
    engine->announce("R1");
    settle([&] { return library->refreshes() > before; });
    panel->state().setTab(PanelState::Tab::today);
    panel->state().show(PanelState::TodayShow::projects);
    panel->show();
    ProjectBoard* board = nullptr;
    // The board may appear only after some turns of the event loop, so the search is repeated
    // until it finds one.
    settle([&] { return (board = panel->window().findChild<ProjectBoard*>()) != nullptr; });
    ASSERT_TRUE(board);
    EXPECT_EQ(names(board->rows()), QStringList{"App"});
    ASSERT_EQ(board->suggestionCards().size(), 1u);
    SuggestionCard* card = board->suggestionCards()[0];
    EXPECT_EQ(card->textLabel()->text().contains("drafts"), true);
    EXPECT_EQ(card->accessibleDescription(), "It has a PLAN.md. It has 4 numbered chapters.");

    card->setOpen(true);
    // The button is taken by its position, so its text is checked before the click to be sure it
    // is the right choice.
    QAbstractButton* treat = card->choiceRow()->buttons().back();
    ASSERT_EQ(treat->text(), "Treat as Project");
    treat->click();
    // Undo needs something to take back, so the key is not sent until the engine has received the
    // promotion.
    settle([&] { return engine->calls.contains("setPromoted R1/drafts 1"); });
    QWindow* handle = panel->window().windowHandle();
    ASSERT_TRUE(handle);
    // The key goes to the native window and not to a widget, so it passes through shortcut
    // handling as a real key press would.
    QTest::keyClick(handle, Qt::Key_Z, Qt::ControlModifier);
    settle([&] { return engine->calls.contains("setPromoted R1/drafts 0"); });
    // Makes the test fail if the wait above ran out without the call; the trailing 0 takes back
    // the 1 sent before.
    EXPECT_TRUE(engine->calls.contains("setPromoted R1/drafts 0"));
}
