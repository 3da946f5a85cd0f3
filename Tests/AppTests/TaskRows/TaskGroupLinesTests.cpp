#include "GroupLinesFixture.h"

#include "Rows/GroupName.h"
#include "Rows/ItemRow.h"
#include "Rows/TaggedText.h"
#include "TaskRows/AddTaskButton.h"
#include "TaskRows/CardSlice.h"
#include "TaskRows/GroupHeader.h"
#include "TaskRows/GroupSectionLine.h"
#include "TaskRows/MoreLine.h"
#include "TaskRows/PlanFoldLine.h"
#include "TaskRows/PlanSection.h"
#include "TaskRows/TaskRow.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Palette.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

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
    controller->focusQueue().focusBlock(TasksBlock::project(RootPath{"r", "app"}), "r/app",
                                        std::nullopt);
    settle([this] {
        return controller->focusQueue().kept().projects.contains(RootPath{"r", "app"});
    });
    auto kept = lines(list);
    EXPECT_EQ(titles(*kept->groupMenu(list.groups[0])).first(), "Remove Focus");
    EXPECT_FALSE(kept->header("r/app")->pickAction());
    EXPECT_TRUE(kept->header("r/web")->pickAction());
}

TEST(GroupSectionLineRules, AFocusedBlockIsMarkedOnce)
{
    struct Case {
        QString title;
        bool block;
        bool focus;
        QString shown;
    };
    const Case cases[] = {
        {"Now", true, true, "Now #focus"},
        {"Now #focus", true, true, "Now #focus"},
        {"Now", true, false, "Now"},
        {"Now", false, false, "Now"},
    };
    for (const Case& c : cases) {
        TaskList::Section s = section(c.title, "TODO.md", {});
        if (c.block)
            s.extras().block = SectionFocus::Heading{
                .line = 0, .level = 2, .title = "Now", .focus = c.focus, .end = 3};
        EXPECT_EQ(GroupSectionLine::title(s), c.shown);
    }
}

TEST_F(GroupLinesTest, TheHeaderShowsTheStatusOnlyOutsideItsOwnProject)
{
    TaskList list = fixture();
    TaskList::Group loose;
    loose.title = "Loose";
    loose.sections.push_back(section("Notes", "notes.md", {task("notes.md", 0, "x")}));
    list.groups.push_back(loose);
    QStringList statuses;
    TaskGroupPieces made = pieces();
    made.groupStatus = [&](const RootPath& project) {
        statuses << project.path;
        return new QLabel("status");
    };
    struct Case {
        TaskList::Scope scope;
        QStringList statuses;
        bool appLink;
    };
    const Case cases[] = {
        {TaskList::Scope::all(), {"app", "web"}, true},
        {TaskList::Scope::of(RootPath{"r", "app"}), {}, false},
    };
    for (const Case& c : cases) {
        statuses.clear();
        shown = std::make_shared<const TaskList>(list);
        TaskGroupLines drawn(
            state.get(), *controller, shown, c.scope, std::nullopt, 80, [](qsizetype) {}, made);
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(drawn.header("r/app")->pageLink().has_value(), c.appLink);
        EXPECT_EQ(drawn.header("r/app")->name()->isLink(), c.appLink);
        EXPECT_FALSE(drawn.header(list.groups[2].id())->pickAction());
    }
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
        EXPECT_EQ(controller->choices().foldOpen(), true);
        controller->choices().setFoldOpen(false);
    }
}

}  // namespace

namespace {

// The fixture list in a window of the panel's colours, light or dark. With
// QUORLEN_GROUP_LINES_SHOT set to a path, the window is saved there as a picture to look at;
// QUORLEN_GROUP_LINES_DARK=1 draws it dark.
TEST_F(GroupLinesTest, ARowWhoseTextWrapsIsTallEnoughForAllItsLines)
{
    state->setTab(PanelState::Tab::tasks);
    // Texts from a few words to several lines, so that at any width some text wraps just at
    // the stamp beside it, which the row learns of after it was first measured.
    const QStringList words =
        QString(
            "write the release notes for the new sync engine and check every link in them "
            "against the staging site before Friday")
            .split(' ');
    std::vector<IndexedItem> rows;
    for (int n = 4; n <= int(words.size()); ++n)
        rows.push_back(task("web/BUGS.md", n, words.mid(0, n).join(' ')));
    TaskList list;
    list.groups.push_back(group("web", {section("Now", "web/BUGS.md", rows)}));
    // A plan's open phase draws its rows too.
    TaskList::Section phased = section("Plan", "app/PLAN.md",
                                       {task("app/PLAN.md", 12, words.join(' ')),
                                        task("app/PLAN.md", 14, words.mid(0, 9).join(' '))});
    phased.extras().phases = plan().phases();
    phased.extras().currentPhase = 3;
    phased.extras().openPhases = {3};
    list.groups.push_back(group("app", {phased}));
    const QDateTime changed(QDate(2025, 3, 9), QTime(9, 0), Qt::UTC);
    for (const auto& g : list.groups)
        for (const auto& s : g.sections)
            for (const auto& row : s.rows)
                list.stamps.insert(TaskList::key(row.get()), TaskListStamp::age(changed));
    shown = std::make_shared<const TaskList>(std::move(list));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* drawn = new TaskGroupLines(
        state.get(), *controller, shown, TaskList::Scope::all(), std::nullopt, 80, [](qsizetype) {},
        pieces());
    column->addWidget(drawn);
    column->addStretch(1);
    const auto check = [&](int width) {
        window.resize(width, 1400);
        if (!window.isVisible()) window.show();
        drain();
        QList<TaskRow*> shownRows = drawn->findChildren<TaskRow*>();
        shownRows.removeIf([&](TaskRow* row) { return !row->isVisibleTo(drawn); });
        ASSERT_EQ(shownRows.size(), qsizetype(rows.size()) + 2);
        int wrapped = 0;
        for (TaskRow* row : shownRows) {
            ItemRow* item = row->itemRow();
            ASSERT_NE(item, nullptr);
            const std::string text = item->item().text.toStdString();
            EXPECT_GE(item->height(), item->heightForWidth(item->width())) << width << " " << text;
            // Every widget between the row and the lines holds the row whole.
            for (QWidget* inner = item; inner != drawn; inner = inner->parentWidget())
                EXPECT_LE(inner->geometry().bottom(), inner->parentWidget()->height() - 1)
                    << width << " " << text << " in "
                    << inner->parentWidget()->metaObject()->className();
            const TaggedText& shownText = item->text();
            if (shownText.height() > 1.5 * QFontMetrics(shownText.font()).height()) ++wrapped;
        }
        EXPECT_GE(wrapped, 1) << width;
        // The line below starts under the row, never over its last line.
        for (qsizetype i = 1; i < drawn->realised(); ++i)
            EXPECT_GE(drawn->lineView(i)->geometry().top(),
                      drawn->lineView(i - 1)->geometry().bottom())
                << width << " line " << i;
    };
    // The panel's width, then wider and back.
    for (const int width : {380, 460, 420, 380}) check(width);
}

TEST_F(GroupLinesTest, WhatAMoreLineBringsOpensOutUnderTheListSpringUnlessMotionIsReduced)
{
    using namespace std::chrono_literals;
    for (const bool reduce : {false, true}) {
        TaskList folded;
        folded.groups.push_back(group(
            "web", {section("Now", "web/BUGS.md",
                            {task("web/BUGS.md", 3, "crash"), task("web/BUGS.md", 6, "slow")})}));
        folded.groups[0].held = 2;
        TaskList opened;
        opened.groups.push_back(group(
            "web", {section("Now", "web/BUGS.md",
                            {task("web/BUGS.md", 3, "crash"), task("web/BUGS.md", 6, "slow"),
                             task("web/BUGS.md", 7, "leak"), task("web/BUGS.md", 8, "typo")})}));
        opened.groups[0].opened = true;
        opened.groups[0].held = 2;
        TaskGroupLines drawn(
            state.get(), *controller, std::make_shared<const TaskList>(folded),
            TaskList::Scope::all(), std::nullopt, 80, [](qsizetype) {}, pieces());
        MotionEnvironment::set(&drawn, timers, [reduce] { return reduce; });
        drawn.resize(420, 600);
        drawn.show();
        MoreLine* more = nullptr;
        for (QWidget* child : drawn.findChildren<QWidget*>())
            if (auto* line = dynamic_cast<MoreLine*>(child)) more = line;
        ASSERT_NE(more, nullptr);
        more->click();
        // The controller's next list holds the group's rest.
        drawn.setList(std::make_shared<const TaskList>(opened));
        std::vector<qsizetype> opening;
        for (qsizetype i = 0; i < drawn.realised(); ++i)
            if (drawn.opensOut(i)) opening.push_back(i);
        if (reduce) {
            EXPECT_TRUE(opening.empty());
            continue;
        }
        // Header, section, four rows, more line: the two new rows open out.
        ASSERT_EQ(drawn.realised(), 7);
        EXPECT_EQ(opening, (std::vector<qsizetype>{4, 5}));
        drain();
        const int closed = drawn.lineView(4)->height();
        EXPECT_LT(closed, drawn.lineView(3)->height());
        timers.advance(64ms);
        drain();
        EXPECT_GT(drawn.lineView(4)->height(), closed);
        timers.advance(400ms);
        drain();
        EXPECT_EQ(drawn.lineView(4)->height(), drawn.lineView(3)->height());
        // Drawn again later, nothing opens out.
        drawn.setList(std::make_shared<const TaskList>(opened));
        EXPECT_FALSE(drawn.opensOut(4));
    }
}

TEST_F(GroupLinesTest, TheFixtureListFitsItsWindow)
{
    const bool dark = qEnvironmentVariable("QUORLEN_GROUP_LINES_DARK") == "1";
    const Look look{.dark = dark};
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, Palette::base(look));
    palette.setColor(QPalette::WindowText, Palette::text(look));
    palette.setColor(QPalette::Base, Palette::surface(look));
    palette.setColor(QPalette::Text, Palette::text(look));
    palette.setColor(QPalette::ButtonText, Palette::text(look));
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);

    state->setTab(PanelState::Tab::tasks);
    state->setFileChoice(ShowFile::tests);
    TaskList list = fixture();
    list.groups[0].held = 4;
    list.groups[1].snoozed.push_back(
        TaskList::Snoozed{"later", RootPath{"r", "web/BUGS.md"}, false, 1});
    list.foldedGroups = {"garden", "invoices"};
    list.foldedRows = 9;
    shown = std::make_shared<const TaskList>(std::move(list));
    TaskGroupPieces made = pieces();
    made.progressBar = {};
    QWidget window;
    window.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(12, 12, 12, 12);
    auto* drawn = new TaskGroupLines(
        state.get(), *controller, shown, TaskList::Scope::all(),
        TasksRow{"r/web", RootPath{"r", "web/BUGS.md"}, 3}, 80, [](qsizetype) {}, made);
    column->addWidget(drawn);
    column->addStretch(1);
    window.resize(420, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    drain();
    // Every line is laid out inside the window, one under the other.
    for (qsizetype i = 1; i < drawn->realised(); ++i)
        EXPECT_GE(drawn->lineView(i)->geometry().top(), drawn->lineView(i - 1)->geometry().bottom())
            << i;
    EXPECT_LE(drawn->lineView(drawn->realised() - 1)->geometry().bottom(), window.height());
    if (const QString path = qEnvironmentVariable("QUORLEN_GROUP_LINES_SHOT"); !path.isEmpty()) {
        EXPECT_TRUE(window.grab().save(path));
    }
    QApplication::setPalette(before);
}

}  // namespace

namespace {

// Two projects: "web" with three rows under one section, "docs" with two.
TaskList twoProjects()
{
    TaskList list;
    list.groups.push_back(
        group("web", {section("Now", "web/BUGS.md",
                              {task("web/BUGS.md", 3, "crash"), task("web/BUGS.md", 6, "slow"),
                               task("web/BUGS.md", 7, "leak")})}));
    list.groups.push_back(group(
        "docs", {section("Docs", "docs/TODO.md",
                         {task("docs/TODO.md", 1, "write"), task("docs/TODO.md", 2, "proof")})}));
    return list;
}

}  // namespace

// A newer build of the list keeps the view of every line that draws alike, wherever it moved,
// and of every row, header and section that stands where it stood and takes its changed data in
// place; only a line whose place in its card or whose look changed is made anew.
TEST_F(GroupLinesTest, ANewerBuildOfTheListKeepsTheViewsOfTheLinesThatDrawAlike)
{
    // The first drawing: web 0, Now 1, crash 2, slow 3, leak 4, docs 5, Docs 6, write 7, proof 8.
    struct Case {
        const char* what;
        std::function<void(TaskList&)> change;
        std::vector<qsizetype> kept;
    };
    const auto rows = [](TaskList & list, int group) -> auto&
    {
        return list.groups[size_t(group)].sections[0].rows;
    };
    const std::vector<Case> cases{
        {"the same list built again", [](TaskList&) {}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"a row ticked",
         [&](TaskList& list) {
             rows(list, 0)[1] =
                 task("web/BUGS.md", 6, "slow", {}, {}, ItemKind::todo, ItemStatus::done);
         },
         // The section heading now offers to squash the done row.
         {0, 2, 3, 4, 5, 6, 7, 8}},
        {"a row's new text",
         [&](TaskList& list) { rows(list, 0)[0] = task("web/BUGS.md", 3, "crash hard"); },
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        // The row before the one gone now ends its section.
        {"a row gone", [&](TaskList& list) { rows(list, 0).pop_back(); }, {0, 1, 2, 5, 6, 7, 8}},
        {"a row added",
         [&](TaskList& list) { rows(list, 1).emplace_back(task("docs/TODO.md", 3, "print")); },
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"the groups swapped",
         [](TaskList& list) { std::swap(list.groups[0], list.groups[1]); },
         {1, 2, 3, 4, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto drawn = lines(twoProjects());
        ASSERT_EQ(drawn->realised(), 9);
        std::vector<QPointer<QWidget>> before;
        std::vector<TaskLines::ID> ids;
        for (qsizetype i = 0; i < drawn->realised(); ++i) {
            before.emplace_back(drawn->lineView(i));
            ids.push_back(drawn->lines().lines()[size_t(i)].id);
        }
        TaskList next = twoProjects();
        c.change(next);
        drawn->relist(std::make_shared<const TaskList>(next), std::nullopt, 80);
        drain();
        ASSERT_EQ(drawn->realised(), qsizetype(TaskLines(next).lines().size()));
        std::vector<QWidget*> views;
        for (qsizetype i = 0; i < drawn->realised(); ++i) views.push_back(drawn->lineView(i));
        for (qsizetype i = 0; i < qsizetype(before.size()); ++i) {
            const bool keeps = std::ranges::find(c.kept, i) != c.kept.end();
            ASSERT_FALSE(before[size_t(i)].isNull()) << "line " << i;
            EXPECT_EQ(std::ranges::find(views, before[size_t(i)].data()) != views.end(), keeps)
                << "line " << i;
            if (!keeps) continue;
            const auto& now = drawn->lines().lines();
            const auto at = std::ranges::find_if(
                now, [&](const TaskLines::Line& line) { return line.id == ids[size_t(i)]; });
            ASSERT_NE(at, now.end()) << "line " << i;
            EXPECT_EQ(views[size_t(at - now.begin())], before[size_t(i)].data()) << "line " << i;
        }
        // Each view lies where its line does, one under the other.
        for (qsizetype i = 0; i < drawn->realised(); ++i) {
            QWidget* view = drawn->lineView(i);
            ASSERT_NE(view, nullptr) << "line " << i;
            EXPECT_EQ(view->geometry(), drawn->lineRect(i)) << "line " << i;
            if (i > 0) {
                EXPECT_EQ(view->y(), drawn->lineView(i - 1)->geometry().bottom() + 1);
            }
        }
        // The rows drawn read the new list: each shows its item as it is now.
        for (const TaskList::Group& group : next.groups)
            for (const TaskList::SharedItem& item : group.sections[0].rows) {
                const TaskRow* row = drawn->row(
                    TasksRow{group.id(), RootPath{item->root, item->item.path}, item->item.line});
                ASSERT_NE(row, nullptr) << item->item.text.toStdString();
                EXPECT_EQ(row->item(), item.get()) << item->item.text.toStdString();
            }
    }
}

// A kept row takes the selection in place; the limit cuts and extends the lines as before.
TEST_F(GroupLinesTest, ANewerBuildBringsTheSelectionAndTheLimitAlong)
{
    auto drawn = lines(twoProjects());
    const TaskList next = twoProjects();
    const TasksRow slow{next.groups[0].id(), RootPath{"r", "web/BUGS.md"}, 6};
    const QPointer<TaskRow> row = drawn->row(slow);
    ASSERT_NE(row, nullptr);
    drawn->relist(std::make_shared<const TaskList>(next), slow, 4);
    drain();
    EXPECT_EQ(drawn->realised(), 4);
    EXPECT_NE(drawn->endMarker(), nullptr);
    EXPECT_EQ(drawn->row(slow), row.data());
    EXPECT_TRUE(row->selected());
    drawn->relist(std::make_shared<const TaskList>(next), std::nullopt, 80);
    drain();
    EXPECT_EQ(drawn->realised(), 9);
    EXPECT_EQ(drawn->endMarker(), nullptr);
    EXPECT_EQ(drawn->row(slow), row.data());
    EXPECT_FALSE(row->selected());
}

// A row whose item changes in place takes the new item into the row and line it drew with:
// no widget of the page is made or let go, and what the row shows and says follows.
TEST_F(GroupLinesTest, ARowWhoseItemChangedTakesItInPlaceAndSaysSo)
{
    struct Case {
        const char* what;
        IndexedItem now;
        const char* heard;
        bool checked;
    };
    const std::vector<Case> cases{
        {"new words", task("web/BUGS.md", 6, "slow start"), "slow start", false},
        {"ticked", task("web/BUGS.md", 6, "slow", {}, {}, ItemKind::todo, ItemStatus::done), "slow",
         true},
    };
    // With a done row already, the section heading offers its squash before and after.
    const auto drawnFrom = [] {
        TaskList list = twoProjects();
        list.groups[0].sections[0].rows[2] =
            task("web/BUGS.md", 7, "leak", {}, {}, ItemKind::todo, ItemStatus::done);
        return list;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto drawn = lines(drawnFrom());
        const TasksRow slow{drawn->list().groups[0].id(), RootPath{"r", "web/BUGS.md"}, 6};
        const QPointer<TaskRow> row = drawn->row(slow);
        ASSERT_NE(row, nullptr);
        const QPointer<ItemRow> line = row->itemRow();
        ASSERT_NE(line, nullptr);
        const QPointer<GroupHeader> header = drawn->header(drawn->list().groups[0].id());
        const auto widgets = [&] { return drawn->findChildren<QWidget*>(); };
        const QList<QWidget*> before = widgets();
        TaskList next = drawnFrom();
        next.groups[0].sections[0].rows[1] = c.now;
        drawn->relist(std::make_shared<const TaskList>(next), std::nullopt, 80);
        drain();
        EXPECT_EQ(drawn->row(slow), row.data());
        EXPECT_EQ(row->itemRow(), line.data());
        EXPECT_EQ(drawn->header(drawn->list().groups[0].id()), header.data());
        EXPECT_EQ(&header->group(), &drawn->list().groups[0]);
        EXPECT_EQ(row->item(), c.now);
        EXPECT_EQ(line->accessibleName(), QString::fromUtf8(c.heard));
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(row.data());
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->text(QAccessible::Name), QString::fromUtf8(c.heard));
        EXPECT_EQ(line->accessibleChecked(), std::optional<bool>(c.checked));
        // The same widgets, none made and none let go.
        QList<QWidget*> after = widgets();
        std::ranges::sort(after);
        QList<QWidget*> was = before;
        std::ranges::sort(was);
        EXPECT_EQ(after, was);
    }
}
