#include "../Tasks/ListFixture.h"

#include "../Panel/SteppedTimers.h"

#include "Panel/PanelState.h"
#include "TaskRows/ProjectAllLink.h"
#include "Today/ProjectNext.h"
#include "Today/ProjectNextModel.h"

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
        fill = [items](IndexSnapshot& snapshot) { snapshot.setItems(items); };
        startLibrary();
        settle([this] { return library->snapshot() != nullptr; });
    }

    const RootPath app{"a", "app"};
};

TEST_F(ProjectNextTest, SevenOpenTasksShowFiveRowsAndLinkToAllSeven)
{
    open(7);
    TasksController& tasks = make();
    const auto next = tasks.next(app);
    ASSERT_TRUE(next);
    const auto shown =
        tasks.shown(std::make_shared<const TaskList>(next->list), ProjectNextModel::nextView(app));
    ASSERT_TRUE(shown);
    const auto entries = ProjectNextModel::entries(*shown);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.front().item.item.anchor.text, "task 0");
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
    EXPECT_EQ(ProjectNextModel::entries(next->list).size(), 1u);
    EXPECT_EQ(ProjectNextModel::tasksLink(ProjectNextModel::taskCount(tasks, app, next->open)),
              "1 task");
}

TEST(ProjectNextModel, LinksAndViewKeys)
{
    EXPECT_EQ(ProjectNextModel::draftsLink(1), "1 draft");
    EXPECT_EQ(ProjectNextModel::draftsLink(3), "All 3 drafts");
    EXPECT_EQ(ProjectNextModel::copiesLink(1), "1 copy");
    EXPECT_EQ(ProjectNextModel::copiesLink(12), "All 12 copies");
    // Two projects at the top of two watched folders keep their held rows apart.
    const RootPath one{"a", ""}, two{"b", ""};
    for (const auto view : {&ProjectNextModel::nextView, &ProjectNextModel::focusPageView,
                            &ProjectNextModel::focusDetailView}) {
        EXPECT_NE(view(one), view(two));
        EXPECT_NE(view(RootPath{"a", "b"}), view(RootPath{"a/b", ""}));
    }
    EXPECT_TRUE(ProjectNextModel::focusPageView(one).startsWith("focus-page|"));
    EXPECT_TRUE(ProjectNextModel::focusDetailView(one).startsWith("focus-detail|"));
    EXPECT_TRUE(ProjectNextModel::nextView(one).startsWith("next|"));
}

}  // namespace
