#include "GroupLinesFixture.h"

#include "Rows/GroupName.h"
#include "TaskRows/AddTaskButton.h"
#include "TaskRows/CardSlice.h"
#include "TaskRows/GroupHeader.h"
#include "TaskRows/MoreLine.h"
#include "TaskRows/PlanFoldLine.h"
#include "TaskRows/PlanSection.h"
#include "TaskRows/TaskRow.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

QStringList titles(const QMenu& menu)
{
    QStringList made;
    for (const QAction* action : menu.actions())
        made << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return made;
}

// A list of `groups` projects with `rows` tasks each.
TaskList big(int groups, int rows)
{
    TaskList list;
    for (int g = 0; g < groups; ++g) {
        std::vector<IndexedItem> items;
        for (int r = 0; r < rows; ++r)
            items.push_back(task(QString("p%1/TODO.md").arg(g), r, QString("task %1").arg(r)));
        list.groups.push_back(
            group(QString("p%1").arg(g),
                  {section("Now", QString("p%1/TODO.md").arg(g), std::move(items))}));
    }
    return list;
}

TEST_F(GroupLinesTest, TheFixtureListDrawsItsCardsRowsPhasesAndFailedTestsOnce)
{
    state->setTab(PanelState::Tab::tasks);
    state->setFileChoice(ShowFile::tests);
    auto shownLines = lines(fixture());
    // app: header, three sections, one row per test section; Web: header, section, two rows.
    ASSERT_EQ(shownLines->realised(), qsizetype(shownLines->lines().lines().size()));
    EXPECT_EQ(shownLines->endMarker(), nullptr);

    // The plan folds its three finished phases behind one line; the open phase shows its rows.
    auto* plan = shownLines->findChild<PlanSection*>();
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(plan->foldLine(), nullptr);
    EXPECT_EQ(plan->foldLine()->text(), "✓ 3 phases done");
    EXPECT_EQ(plan->phaseLines().size(), 1u);
    ASSERT_NE(plan->rowsOf(3), nullptr);
    EXPECT_EQ(plan->rowsOf(3)->findChildren<TaskRow*>().size(), 2);

    // The failed tests are offered once, under the first tallied section of the file.
    EXPECT_EQ(failedLines, QStringList{"app/TESTING.md"});
    EXPECT_EQ(shownLines->findChildren<QLabel*>("failedTestsLine").size(), 1);

    // Real task rows, found by their list row.
    TaskRow* crash = shownLines->row(TasksRow{"r/web", RootPath{"r", "web/BUGS.md"}, 3});
    ASSERT_NE(crash, nullptr);
    EXPECT_EQ(crash->item().item.text, "crash");

    // Both groups have menus; Web's project has no TODO.md yet but still takes new tasks.
    GroupHeader* web = shownLines->header("r/web");
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(web->target().has_value());
    EXPECT_FALSE(web->target()->exists);
    EXPECT_EQ(titles(*shownLines->groupMenu(web->group())),
              (QStringList{"Focus Project", "—", "Go to Project", "—", "Rename…", "—", "Copy", "—",
                           "Add Task Here"}));
    GroupHeader* app = shownLines->header("r/app");
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->target()->exists);
}

TEST_F(GroupLinesTest, OnlyTheLimitIsMadeAndTheEndMarkerAsksForTwoHundredMore)
{
    auto shownLines = lines(big(10, 20), 80);  // 10 × (header + section + 20 rows) = 220 lines
    EXPECT_EQ(shownLines->realised(), 80);
    ASSERT_NE(shownLines->endMarker(), nullptr);
    // The marker follows the last drawn line.
    EXPECT_GT(shownLines->endMarker()->geometry().top(),
              shownLines->lineView(79)->geometry().top());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shownLines.get()));
    settle([this] { return !grown.empty(); });
    EXPECT_EQ(grown, std::vector<qsizetype>{280});
    // Seen again at the same limit, it does not ask twice.
    shownLines->endMarker()->repaint();
    drain();
    EXPECT_EQ(grown.size(), 1u);

    shownLines->setLimit(280);
    EXPECT_EQ(shownLines->realised(), 220);
    EXPECT_EQ(shownLines->endMarker(), nullptr);

    // A list no longer than the limit has no marker.
    auto exact = lines(big(1, 78), 80);
    EXPECT_EQ(exact->realised(), 80);
    EXPECT_EQ(exact->endMarker(), nullptr);
}

TEST_F(GroupLinesTest, InsetsRulesAndCardSlicesFollowTheLines)
{
    auto shownLines = lines(fixture());
    const auto& all = shownLines->lines().lines();
    for (qsizetype i = 0; i < shownLines->realised(); ++i) {
        const auto& line = all[size_t(i)];
        EXPECT_EQ(shownLines->topInset(i), line.leadsGroup && !line.isFirst ? 12 : 0) << i;
        auto* slice = shownLines->lineView(i)->findChild<CardSlice*>();
        ASSERT_NE(slice, nullptr) << i;
        EXPECT_EQ(slice->top(), line.kind.is == TaskLines::Kind::Case::header) << i;
        EXPECT_EQ(slice->bottom(), line.endsGroup) << i;
    }
    EXPECT_EQ(shownLines->topInset(0), 0);
}

TEST_F(GroupLinesTest, GroupMenusFollowProjectLinkTargetAndFinishedRows)
{
    TaskList list = fixture();
    TaskList::Group loose;
    loose.title = "Loose";
    loose.sections.push_back(section("Notes", "notes.md", {task("notes.md", 0, "x")}));
    TaskList::Group done =
        group("app",
              {section("Now", "app/TODO.md",
                       {task("app/TODO.md", 0, "old", {}, {}, ItemKind::todo, ItemStatus::done)})});
    struct Case {
        TaskList::Group group;
        TaskList::Scope scope;
        QStringList menu;
    };
    const Case cases[] = {
        // No project, no target, nothing finished: only "Copy", with no divider after it.
        {loose, TaskList::Scope::all(), {"Copy"}},
        // Scoped to its own project: no page link.
        {done,
         TaskList::Scope::of(RootPath{"r", "app"}),
         {"Focus Project", "—", "Rename…", "—", "Copy", "—", "Add Task Here", "Squash Done"}},
    };
    auto shownLines = lines(list);
    for (const Case& c : cases) {
        auto scoped = lines(list, 80, c.scope);
        EXPECT_EQ(titles(*scoped->groupMenu(c.group)), c.menu) << c.group.title.toStdString();
    }
    // A kept project offers "Remove Focus" and its name is no pick target.
    controller->focusBlock(TasksBlock::project(RootPath{"r", "app"}), "r/app", std::nullopt);
    settle([this] { return controller->kept().projects.contains(RootPath{"r", "app"}); });
    auto kept = lines(list);
    EXPECT_EQ(titles(*kept->groupMenu(list.groups[0])).first(), "Remove Focus");
    EXPECT_FALSE(kept->header("r/app")->pickAction());
    EXPECT_TRUE(kept->header("r/web")->pickAction());
}

TEST_F(GroupLinesTest, TheBudgetFoldCountsProjectsAndNamesThemWhileFolded)
{
    struct Case {
        QStringList folded;
        bool open;
        QString title;
        bool names;
    };
    const Case cases[] = {
        {{"one"}, false, "4 more in 1 project", true},
        {{"one", "two"}, false, "4 more in 2 projects", true},
        {{"one", "two"}, true, "4 more in 2 projects", false},
    };
    for (const Case& c : cases) {
        TaskList list = fixture();
        list.foldedGroups = c.folded;
        list.foldedRows = 4;
        if (c.open) list.firstFoldedGroup = "r/web";
        auto shownLines = lines(list);
        // The fold is a line of its own, out of any card: last, or before the first folded group.
        qsizetype at = 0;
        while (shownLines->lines().lines()[size_t(at)].kind.is != TaskLines::Kind::Case::budget)
            ++at;
        EXPECT_EQ(at, c.open ? 6 : 10);
        QWidget* fold = shownLines->lineView(at);
        EXPECT_EQ(fold->findChild<CardSlice*>(), nullptr);
        auto* more = static_cast<MoreLine*>(fold->findChild<QAbstractButton*>());
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->text(), c.title);
        EXPECT_EQ(more->isOpen(), c.open);
        auto* names = shownLines->findChild<QLabel*>("foldedNames");
        EXPECT_EQ(names != nullptr, c.names);
        if (names) {
            EXPECT_EQ(names->text(), c.folded.join(", "));
        }
        more->click();
        EXPECT_EQ(controller->foldOpen(), true);
        controller->setFoldOpen(false);
    }
}

}  // namespace
