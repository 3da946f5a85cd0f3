/*
 * Checks the project menu in two layers. The first test calls the plain functions that turn facts,
 * editor choices and app counts into entries, titles and lines. The second builds a
 * TasksController over the fixture's snapshot and reads menus, health images and plans from it. It
 * then triggers menu actions and reads their effects back from the same controller, so the order
 * of its steps counts: each trigger changes state that later lines compare.
 */
#include "../Tasks/ListFixture.h"

#include "../Panel/SteppedTimers.h"

#include "Panel/Palette.h"
#include "Projects/ProjectMenu.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Action = ProjectMenu::Action;

// The titles of the entries, "-" for a separator.
QStringList entryTitles(const std::vector<ProjectMenu::Entry>& entries)
{
    QStringList made;
    for (const ProjectMenu::Entry& entry : entries)
        made << (entry.isSeparator() ? QStringLiteral("-") : entry.title);
    return made;
}

QStringList menuTitles(const QMenu& menu)
{
    QStringList made;
    for (const QAction* action : menu.actions())
        made << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return made;
}

TEST(ProjectMenu, EntriesFollowTheFocusTheTourAndThePromotion)
{
    // These seven entries stand in the middle of each case. Their leading separator divides them
    // from the focus entry, so the expected menu is simply first + common + last.
    const QStringList common{"-", "Open",         "Open With",   "Show in Folder",
                             "-", "Project Info", "Rename\u2026"};
    struct Case {
        ProjectMenu::Facts facts;
        QStringList first;
        QStringList last;
    };
    // In these cases the first flag swaps "Focus Project" for "Remove Focus", the second gives the
    // "Remove Tour…" ending and the third the "Stop Treating as Project" ending. With both endings
    // possible (true, true) the tour's wins.
    const std::vector<Case> cases{
        {{false, "Open", false, false}, {"Focus Project"}, {}},
        {{true, "Open", false, false}, {"Remove Focus"}, {}},
        {{false, "Open", false, true}, {"Focus Project"}, {"-", "Stop Treating as Project"}},
        // The tour never offers to stop treating it as a project.
        {{false, "Open", true, true}, {"Focus Project"}, {"-", "Remove Tour\u2026"}},
        {{false, "Open", true, false}, {"Focus Project"}, {"-", "Remove Tour\u2026"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryTitles(ProjectMenu::entries(c.facts)), c.first + common + c.last)
            << c.first.join(" ").toStdString() << " / " << c.last.join(" ").toStdString();
    // Titles alone don't show what an entry does, so the action behind the last one is checked
    // too.
    EXPECT_EQ(ProjectMenu::entries({true, "Open in Zed", true, false}).back().action,
              Action::removeTour);

    using Choice = EditorResolver::Choice;
    // The first choice decides the title. An empty list, or a first choice without an editor,
    // gives plain "Open", even when Zed comes second.
    EXPECT_EQ(ProjectMenu::openTitle({}), "Open");
    EXPECT_EQ(ProjectMenu::openTitle({Choice{std::nullopt, {}}, Choice{Editor::zed, {}}}), "Open")
        << "the system's default app comes first";
    EXPECT_EQ(ProjectMenu::openTitle({Choice{Editor::vscode, {}}}), "Open in VS Code");

    using Line = ProjectMenu::AppLine;
    EXPECT_TRUE(ProjectMenu::openWithLines(0).empty());
    EXPECT_EQ(ProjectMenu::openWithLines(1), std::vector<Line>{Line{0}});
    // The line without an index comes between the first app and the others, so it is there only
    // when others follow: one app makes one line, three apps make four.
    EXPECT_EQ(ProjectMenu::openWithLines(3),
              (std::vector<Line>{Line{0}, Line{}, Line{1}, Line{2}}));
}

class ProjectMenuTest : public ListTest {
protected:
    QColor centre(const QIcon& icon) const
    {
        // Reads the middle pixel of a 12 by 12 drawing, away from the dot's edge, where smoothing
        // could mix its colour with the background.
        return icon.pixmap(QSize(12, 12)).toImage().pixelColor(6, 6);
    }
};

TEST_F(ProjectMenuTest, AProjectScopeHasItsMenuDotAndPlan)
{
    // The projects, the health records and the snapshot's filling are all set before open() and
    // make(), so the controller is built over them.
    projects[0].canStopPromotion = true;  // Web
    const QDateTime now = at(9, 0);
    health.insert(
        RootPath{"a", "web"},
        ProjectHealth{
            RootPath{"a", "web"}, now, {HealthSignal::MissingSetup{{"LICENSE"}}}, {}, {}});
    health.insert(RootPath{"b", "tool"},
                  ProjectHealth{RootPath{"b", "tool"},
                                now.addDays(-40),
                                {HealthSignal::Recency{now.addDays(-40), true}},
                                {},
                                {}});
    // The fixture's own fill is copied before it is replaced. The new one calls the copy; calling
    // `fill` there would call itself without end.
    const auto fillItems = fill;
    fill = [this, fillItems](IndexSnapshot& snapshot) {
        fillItems(snapshot);
        // A plan is keyed by its file, but looked up below by the folder that holds it:
        // "web/PLAN.md" answers for a/web, and "PLAN.md" at the top of b answers for the empty
        // path.
        snapshot.setPlans({{RootPath{"a", "web/PLAN.md"}, Plan{{{"One", 2, 0, 3}}}},
                           {RootPath{"a", "notes/PLAN.md"}, Plan{}},
                           {RootPath{"b", "PLAN.md"}, Plan{{{"Top", 0, 1, 1}}}}});
    };
    open();
    TasksController& tasks = make();

    for (const QString none : {"Today", "All tasks", "Nowhere"}) {
        EXPECT_EQ(tasks.projectMenus().menu(none), nullptr) << none.toStdString();
        EXPECT_FALSE(tasks.projectMenus().healthImage(none)) << none.toStdString();
    }

    const std::unique_ptr<QMenu> web = tasks.projectMenus().menu("Web");
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(menuTitles(*web),
              (QStringList{"Focus Project", "-", "Open", "Open With", "Show in Folder", "-",
                           "Project Info", "Rename\u2026", "-", "Stop Treating as Project"}));
    // Separators count in these indexes: 0 is the focus entry, 2 "Open", 3 "Open With", 6 "Project
    // Info" and 7 "Rename…".
    EXPECT_FALSE(web->actions()[3]->isEnabled()) << "no app to list";
    const std::unique_ptr<QMenu> notes = tasks.projectMenus().menu("Notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(menuTitles(*notes).last(), "Rename\u2026") << "no promotion to stop, no separator";

    // Only missing setup files leave a project healthy; a stale one wants attention.
    const Look look = Look::of(QGuiApplication::palette(), false);
    ASSERT_TRUE(tasks.projectMenus().healthImage("Web"));
    EXPECT_EQ(centre(*tasks.projectMenus().healthImage("Web")), Palette::moss(look));
    ASSERT_TRUE(tasks.projectMenus().healthImage("Tool"));
    EXPECT_EQ(centre(*tasks.projectMenus().healthImage("Tool")), Palette::amber(look));
    EXPECT_FALSE(tasks.projectMenus().healthImage("Notes")) << "no health record";

    ASSERT_TRUE(tasks.projectMenus().plan(RootPath{"a", "web"}));
    EXPECT_EQ(tasks.projectMenus().plan(RootPath{"a", "web"})->total(), 3);
    EXPECT_FALSE(tasks.projectMenus().plan(RootPath{"a", "notes"})) << "a plan without items";
    EXPECT_FALSE(tasks.projectMenus().plan(RootPath{"a", "gone"}));
    ASSERT_TRUE(tasks.projectMenus().plan(RootPath{"b", ""}))
        << "a top-level project's plan is at the top";

    // "Project Info" and "Rename…" ask the project card (through the controller) and show the
    // project's scope.
    QStringList shown;
    QObject::connect(&tasks.requests(), &TasksRequests::showScopeRequested,
                     [&](const QString& scope) { shown << scope; });
    // The target starts with its flag true, so the comparison with false below passes only if the
    // menu's rename replaces it.
    tasks.editors().setRenaming(RenameTarget{RootPath{"a", "web"}, true});
    const std::unique_ptr<QMenu> again = tasks.projectMenus().menu("Web");
    ASSERT_NE(again, nullptr);
    again->actions()[6]->trigger();
    EXPECT_EQ(tasks.infoProject(), (RootPath{"a", "web"}));
    again->actions()[7]->trigger();
    EXPECT_EQ(tasks.editors().renaming(), (RenameTarget{RootPath{"a", "web"}, false}))
        << "the card's rename takes the group header's place";
    EXPECT_EQ(shown, (QStringList{"Web", "Web"}));

    // "Focus Project" focuses it at once while nothing else is focused; then the menu offers
    // to remove the focus.
    const RootPath webRoot{"a", "web"};
    // The temporary menu lives until the end of the statement, so its action still exists while
    // trigger() runs. Each step asks for a new menu, which reads the title as it stands after the
    // change.
    tasks.projectMenus().menu("Web")->actions()[0]->trigger();
    settle([&] { return tasks.focusQueue().kept().projects.contains(webRoot); });
    EXPECT_EQ(tasks.projectMenus().menu("Web")->actions()[0]->text(), "Remove Focus");
    tasks.projectMenus().menu("Web")->actions()[0]->trigger();
    settle([&] { return !tasks.focusQueue().kept().projects.contains(webRoot); });
    EXPECT_EQ(tasks.projectMenus().menu("Web")->actions()[0]->text(), "Focus Project");
}

}  // namespace
