/*
 * Checks the list of next tasks of one project, first through the model's functions and then
 * through the ProjectNext page with real clicks and keys. Each fixture test calls open() to fill
 * an index with tasks of project "app", then make() for the controller, and only then builds a
 * page on top. Clicks on the page are followed through to the panel's tab, the snooze picker, the
 * focus question or the list from performed(). Writes happen later than the click, so the tests
 * wait with settle() or drain() before they read that list.
 */
#include "../Tasks/ListFixture.h"

#include "../Panel/SteppedTimers.h"

#include "Panel/PanelState.h"
#include "Rows/ItemMarker.h"
#include "Rows/ItemRow.h"
#include "TaskRows/ProjectAllLink.h"
#include "TaskRows/RowActions.h"
#include "TaskRows/RowViewsFactory.h"
#include "TaskRows/TaskRow.h"
#include "TaskRows/TasksItemActions.h"
#include "Today/FocusPlacement.h"
#include "Today/ProjectNext.h"
#include "Today/ProjectNextModel.h"
#include "Today/TasksView.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// A project "app" with `open` open tasks, a done one and an idea.
class ProjectNextTest : public ControllerTest {
protected:
    void open(int count)
    {
        QDir(data.path()).mkpath("a");
        RootInfo root;
        root.id = "a";
        root.url = QUrl::fromLocalFile(data.filePath("a"));
        roots = {root};
        projects = {project("a", "app", "App", {Project::Signal::git})};
        std::vector<IndexedItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back(line("a", "app/TODO.md", i, QString("task %1").arg(i), "app"));
        items.push_back(done(line("a", "app/TODO.md", count, "done", "app"),
                             QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC)));
        items.push_back(line("a", "app/TODO.md", count + 1, "an idea", "app", ItemKind::idea));
        items.insert(items.end(), extra.begin(), extra.end());
        // The items are captured by copy, because the local vector is gone once open() returns.
        // The filler has to be in place before the library starts.
        fill = [items](IndexSnapshot& snapshot) { snapshot.setItems(items); };
        startLibrary();
        settle([this] { return library->snapshot() != nullptr; });
    }

    const RootPath app{"a", "app"};
    std::vector<IndexedItem> extra;  // more items of the project
};

TEST_F(ProjectNextTest, SevenOpenTasksShowFiveRowsAndLinkToAllSeven)
{
    open(7);
    TasksController& tasks = make();
    const auto next = tasks.next(app);
    ASSERT_TRUE(next);
    // The list is copied into a shared one and shown under the key of the "next" view, so the
    // entries below are those of that view.
    const auto shown =
        tasks.shown(std::make_shared<const TaskList>(next->list), ProjectNextModel::nextView(app));
    ASSERT_TRUE(shown);
    const auto entries = ProjectNextModel::entries(*shown);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.front().item.item.anchor.text, "task 0");
    // The link counts all the open tasks, not the five rows drawn. The done task and the idea are
    // left out, or it would read 9.
    EXPECT_EQ(ProjectNextModel::tasksLink(ProjectNextModel::taskCount(tasks, app, next->open)),
              "All 7 tasks");
}

TEST_F(ProjectNextTest, ThePageDrawsFiveRowsUnderNextAndItsLinkLeadsToTheTasksTab)
{
    open(7);
    TasksController& tasks = make();
    SteppedTimers timers;
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))), timers);
    // Starting on Today makes the later check mean something: only the click on the link can have
    // moved the panel to Tasks.
    state.setTab(PanelState::Tab::today);
    ProjectNext page(app, state, tasks, clock, {});
    EXPECT_EQ(page.nextRows().size(), 5u);
    ASSERT_TRUE(page.allLink());
    EXPECT_EQ(page.allLink()->text(), "All 7 tasks");
    EXPECT_EQ(page.allLink()->toolTip(), "Show this project's tasks on Tasks");
    EXPECT_FALSE(page.removeButton());  // no focus
    page.resize(380, 400);
    page.show();
    QTest::mouseClick(page.allLink(), Qt::LeftButton);
    EXPECT_EQ(state.tab(), PanelState::Tab::tasks);
    EXPECT_TRUE(state.showsTasks());
    EXPECT_TRUE(state.showsIdeas());
}

TEST_F(ProjectNextTest, OneOpenTaskLinksToOneTask)
{
    open(1);
    TasksController& tasks = make();
    const auto next = tasks.next(app);
    ASSERT_TRUE(next);
    // One task drops the "All" and the plural, even though the file also holds a done task and an
    // idea.
    EXPECT_EQ(ProjectNextModel::entries(next->list).size(), 1u);
    EXPECT_EQ(ProjectNextModel::tasksLink(ProjectNextModel::taskCount(tasks, app, next->open)),
              "1 task");
}

TEST_F(ProjectNextTest, TheNextRowsTickFocusAndPickADateAsRowsElsewhere)
{
    open(3);
    TasksController& tasks = make();
    // Sets the length that the S key's help must name further down, "2 days"; it has to be chosen
    // before the rows are built.
    preferences->setSnoozeFor(SnoozeLength::twoDays);
    SteppedTimers timers;
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))), timers);
    state.setTab(PanelState::Tab::today);
    TasksItemActions actions(tasks, *preferences, clock, nullptr, OpenWithApps::Installed{},
                             nullptr);
    ProjectNext::Views views;
    // The row views are built on the item actions and the panel state, so both are declared before
    // the page and outlive it.
    views.rowViews = RowViewsFactory::make(actions, &state);
    ProjectNext page(app, state, tasks, clock, views);
    page.resize(380, 400);
    page.show();
    ASSERT_EQ(page.nextRows().size(), 3u);

    // The snooze help names the chosen length.
    TaskRow* second = page.nextRows()[1];
    const auto snooze = second->snoozeChoice();
    ASSERT_EQ(snooze.size(), 1u);
    EXPECT_EQ(snooze[0].help, QString("Snooze until a day (S snoozes for 2 days)"));
    // "Pick a Date…" opens the row's date picker.
    ASSERT_TRUE(snooze[0].menu);
    const auto menu = snooze[0].menu();
    QAction* pick = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Pick a Date…") pick = action;
    ASSERT_NE(pick, nullptr);
    // Choosing the entry only marks this row, by its key, as the one picking a date; nothing is
    // snoozed yet.
    pick->trigger();
    EXPECT_EQ(tasks.snoozes().pickingSnoozeDate(), second->key());
    // Closes the picker again, so that the clicks below meet a row in its usual state.
    tasks.snoozes().setPickingSnoozeDate(std::nullopt);

    // A click on a row unfolds it, and its "Focus" focuses the task.
    QTest::mouseClick(second->itemRow(), Qt::LeftButton, {}, second->itemRow()->rect().center());
    ASSERT_NE(second->rowActions(), nullptr);
    QAbstractButton* focus = nullptr;
    for (QAbstractButton* button : second->rowActions()->findChildren<QAbstractButton*>())
        if (button->text() == "Focus") focus = button;
    ASSERT_NE(focus, nullptr);
    QTest::mouseClick(focus, Qt::LeftButton);
    settle([this] { return performed().contains("Focus"); });
    EXPECT_EQ(performed(), QStringList{"Focus"});

    // A click on a row's box ticks it.
    TaskRow* first = page.nextRows()[0];
    QTest::mouseClick(first->itemRow()->marker(), Qt::LeftButton);
    // The tick is held first, so the hold is read straight after the click, without waiting.
    // "Complete" is awaited only after that.
    ASSERT_TRUE(tasks.completion().hold());
    ASSERT_EQ(tasks.completion().hold()->items.size(), 1u);
    EXPECT_EQ(tasks.completion().hold()->items.front().text, "task 0");
    settle([this] { return performed().contains("Complete"); });
}

TEST_F(ProjectNextTest, FocusOnANextRowAsksWhereItGoesWhileTheProjectHasAFocus)
{
    extra = {line("a", "app/TODO.md", 20, "the lead #focus", "app")};
    open(3);
    TasksController& tasks = make();
    SteppedTimers timers;
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))), timers);
    state.setTab(PanelState::Tab::today);
    TasksItemActions actions(tasks, *preferences, clock, nullptr, OpenWithApps::Installed{},
                             nullptr);
    ProjectNext::Views views;
    views.rowViews = RowViewsFactory::make(actions, &state);
    ProjectNext page(app, state, tasks, clock, views);
    page.resize(380, 400);
    page.show();
    ASSERT_FALSE(page.nextRows().empty());
    TaskRow* row = page.nextRows().front();
    // The click must land on a task other than the present focus, or there would be no question to
    // ask.
    ASSERT_NE(row->item().item.anchor.text, "the lead #focus");
    QTest::mouseClick(row->itemRow(), Qt::LeftButton, {}, row->itemRow()->rect().center());
    ASSERT_NE(row->rowActions(), nullptr);
    QAbstractButton* focus = nullptr;
    for (QAbstractButton* button : row->rowActions()->findChildren<QAbstractButton*>())
        if (button->text() == "Focus") focus = button;
    ASSERT_NE(focus, nullptr);
    QTest::mouseClick(focus, Qt::LeftButton);
    EXPECT_EQ(tasks.focusQueue().confirmingFocus(), row->key());
    // The question shows under the row; nothing is written until it is answered.
    ASSERT_NE(row->placement(), nullptr);
    EXPECT_NE(qobject_cast<FocusPlacement*>(row->placement()), nullptr);
    // Lets pending work finish first; without this an empty list could just mean that a write had
    // not come through yet.
    drain();
    EXPECT_TRUE(performed().isEmpty());
}

TEST_F(ProjectNextTest, OnTheProjectsPageAClickedNextRowIsDrawnSelectedAndStaysUnfolded)
{
    open(3);
    TasksController& tasks = make();
    SteppedTimers timers;
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))), timers);
    // The two callbacks are each other's inverse: this one turns a place into its scope name, and
    // placeOf turns the name back into the project, or into nothing when the scope is unknown or
    // no project. They are set before pick(app), so the panel can use them from then on.
    state.scopeAt = [&tasks](PanelState::TabKind, const RootPath& place) {
        return tasks.scopes().scopeName(TaskList::Scope::of(place));
    };
    state.placeOf = [&tasks](PanelState::TabKind, const QString& name) {
        const auto scope = tasks.scopes().scope(name);
        return scope && scope->isProject() ? std::optional(scope->project) : std::nullopt;
    };
    state.setTab(PanelState::Tab::today);
    state.pick(app);
    TasksView::Slots parts;
    // The view asks this slot for the page and passes the parent, which then owns it. The lambda
    // refers to locals declared before the view, so they outlive it.
    parts.projectNext = [&](const RootPath& project, QWidget* parent) -> QWidget* {
        return new ProjectNext(project, state, tasks, clock, {}, parent);
    };
    TasksView view(state, tasks, *preferences, clock, timers, std::move(parts));
    view.resize(380, 600);
    view.show();
    auto* page = view.findChild<ProjectNext*>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->nextRows().size(), 3u);
    TaskRow* second = page->nextRows()[1];
    QTest::mouseClick(second->itemRow(), Qt::LeftButton, {}, second->itemRow()->rect().center());
    // Lets any redraw caused by the selection happen. The checks after it would fail if the page
    // were built anew, since that would fold the row.
    drain();
    // The same page, the row unfolded and drawn selected.
    ASSERT_EQ(view.findChild<ProjectNext*>(), page);
    EXPECT_TRUE(second->itemRow()->expanded());
    EXPECT_TRUE(second->itemRow()->selected());
    EXPECT_FALSE(page->nextRows()[0]->itemRow()->selected());

    // The keys move the drawn selection the same way.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // The second row was selected by the click, so Up must move the selection to the first row and
    // clear it on the second.
    EXPECT_TRUE(view.keyPressed(up));
    drain();
    EXPECT_TRUE(page->nextRows()[0]->itemRow()->selected());
    EXPECT_FALSE(second->itemRow()->selected());
}

TEST(ProjectNextModel, LinksAndViewKeys)
{
    EXPECT_EQ(ProjectNextModel::draftsLink(1), "1 draft");
    EXPECT_EQ(ProjectNextModel::draftsLink(3), "All 3 drafts");
    EXPECT_EQ(ProjectNextModel::copiesLink(1), "1 copy");
    EXPECT_EQ(ProjectNextModel::copiesLink(12), "All 12 copies");
    // Two projects at the top of two watched folders keep their held rows apart.
    const RootPath one{"a", ""}, two{"b", ""};
    // The three functions have the same signature, so each key builder goes through the same
    // checks.
    for (const auto view : {&ProjectNextModel::nextView, &ProjectNextModel::focusPageView,
                            &ProjectNextModel::focusDetailView}) {
        EXPECT_NE(view(one), view(two));
        // Joined with a slash, both places would read "a/b". The key has to keep the root apart
        // from the path within it, or two different projects would share one view.
        EXPECT_NE(view(RootPath{"a", "b"}), view(RootPath{"a/b", ""}));
    }
    // Each view has a prefix of its own, so the same project gets a different key in each of the
    // three.
    EXPECT_TRUE(ProjectNextModel::focusPageView(one).startsWith("focus-page|"));
    EXPECT_TRUE(ProjectNextModel::focusDetailView(one).startsWith("focus-detail|"));
    EXPECT_TRUE(ProjectNextModel::nextView(one).startsWith("next|"));
}

}  // namespace
