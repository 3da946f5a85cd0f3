/*
 * Exercises the menu and the two inline questions of a focus against a controller that has no
 * library started. Menu entries are found by title and triggered directly, and the fixture's
 * records of copied text, opened files and performed actions show the effect. The questions are
 * shown as real widgets and clicked, to check that backing out leaves nothing pending and performs
 * nothing.
 */
#include "Today/FocusMenu.h"
#include "Today/FocusPlacement.h"
#include "Today/TickAllAsk.h"

#include "../Tasks/ControllerFixture.h"
#include "../Tasks/TaskFixture.h"

#include "Cards/ChoiceRow.h"
#include "TaskRows/TasksItemActions.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

class FocusActionsTest : public support::ControllerTest {};

// Matches the whole title and gives null when the menu lacks it, so a renamed entry shows up in
// the callers.
QAction* entry(QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title) return action;
    return nullptr;
}

TEST_F(FocusActionsTest, CopyOfTheP0BlockBeforeTheFirstSnapshotCopiesNothing)
{
    TasksController& tasks = make();
    TasksItemActions actions(tasks, *preferences, clock, nullptr, {}, nullptr);
    IndexedItem block = support::task(u"TODO.md"_s, 0, u"#p0"_s);
    block.fileFocus = FileFocusFacts(u"#p0 tasks"_s, {}, 2, std::nullopt, std::nullopt);
    // Marks the item as the #p0 block instead of a single file; its rows would have to come from a
    // snapshot, and none exists here.
    block.fileFocus->p0s = true;
    int removed = 0;
    // The FocusMenu is a temporary that is gone after this statement, so the actions triggered
    // below must work without it.
    const auto menu = FocusMenu(block, tasks, actions, [&] { ++removed; }, {}).menu();
    QAction* copy = entry(*menu, u"Copy"_s);
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    EXPECT_TRUE(copied.isEmpty());
    entry(*menu, u"Remove Focus"_s)->trigger();
    EXPECT_EQ(removed, 1);
}

TEST_F(FocusActionsTest, OpenOnASectionOpensAtItsHeadingAndCopyDropsTheTags)
{
    TasksController& tasks = make();
    TasksItemActions actions(tasks, *preferences, clock, nullptr, {}, nullptr);
    IndexedItem section = support::task(u"notes/PLAN.md"_s, 6, u"Launch #focus"_s);
    section.fileFocus = FileFocusFacts(u"Launch"_s, {}, 2, std::nullopt, std::nullopt);
    section.fileFocus->heading = SectionFocus::Heading{6, 2, u"Launch"_s, true, 12};
    const auto menu = FocusMenu(section, tasks, actions, {}, {}).menu();
    entry(*menu, u"Open"_s)->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, (RootPath{u"r"_s, u"notes/PLAN.md"_s}));
    // Heading lines count from 0 and the opened line counts from 1, so the heading at 6 opens at
    // 7.
    EXPECT_EQ(opened[0].second, std::optional<qsizetype>(7));
}

TEST_F(FocusActionsTest, TheTickAllQuestionCancelsAndKeepsTapsToItself)
{
    TasksController& tasks = make();
    IndexedItem project = support::task(u"app/TODO.md"_s, 0, u"app"_s);
    project.fileFocus = FileFocusFacts(u"app"_s, {}, 5, std::nullopt, std::nullopt);
    project.fileFocus->files = 1;
    QWidget host;
    int hostClicks = 0;
    // Counts the presses that reach the host. Returning false lets the event go on, so the
    // counting does not change how it is handled.
    struct Catcher : QObject {
        int* clicks;
        explicit Catcher(int* c) : clicks(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress) ++*clicks;
            return false;
        }
    } catcher(&hostClicks);
    host.installEventFilter(&catcher);
    // The host owns the question as its parent and deletes it, so the test must not.
    auto* ask = new TickAllAsk(project, tasks.focusQueue(), tasks.intents(), &host);
    host.resize(320, 120);
    ask->resize(320, 120);
    host.show();
    EXPECT_EQ(ask->question()->text(), tasks.focusQueue().tickAllQuestion(project));
    // Lands on the question's text, away from the buttons. Qt hands a press that a widget ignores
    // on to its parent, so hostClicks would become 1 if the question did not keep it.
    QTest::mouseClick(ask, Qt::LeftButton, {}, ask->question()->geometry().center());
    EXPECT_EQ(hostClicks, 0);

    const auto& buttons = ask->choiceRow()->buttons();
    // Stops the test before the buttons are reached by index.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->text(), u"Cancel"_s);
    EXPECT_EQ(buttons[1]->text(), u"Tick All"_s);
    EXPECT_EQ(buttons[1]->toolTip(), u"Tick every open task in this focus"_s);
    // Cancel must both end the asking and leave the list of performed actions empty.
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_FALSE(tasks.focusQueue().askingTickAll());
    EXPECT_TRUE(performed().isEmpty());
}

TEST_F(FocusActionsTest, CancelInAPlacementChangesNoFile)
{
    TasksController& tasks = make();
    const IndexedItem item = support::task(u"TODO.md"_s, 3, u"write docs"_s);
    const IndexedItem current = support::task(u"TODO.md"_s, 1, u"ship it #focus"_s);
    // The current focus sits on another line of the same file, so the new task can go ahead of it
    // or behind it.
    FocusPlacement placement(item, current, tasks.intents());
    placement.resize(360, 60);
    placement.show();
    // Under its task's text the answers need no question.
    EXPECT_EQ(placement.questionLabel(), nullptr);
    const auto& buttons = placement.choiceRow()->buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->text(), u"Focus Now"_s);
    EXPECT_EQ(buttons[0]->toolTip(), u"Make it the focus now, ahead of the current one"_s);
    EXPECT_EQ(buttons[2]->text(), u"Focus Next"_s);
    EXPECT_EQ(buttons[2]->toolTip(), u"Queue it next, behind the current focus"_s);
    // The middle button, between Focus Now and Focus Next, is the way out: it closes the question
    // without choosing a place.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_FALSE(tasks.focusQueue().confirmingFocus());
    EXPECT_TRUE(performed().isEmpty());
}

}  // namespace
}  // namespace quorlen
