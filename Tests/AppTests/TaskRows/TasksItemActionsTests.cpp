/*
 * Checks that TasksItemActions passes its work on to the tasks controller and takes its answers
 * from there. The fixture builds both around one shared item. The test that needs a write to
 * succeed starts the library first; those that leave it unstarted use the refusal as the sign that
 * the call arrived.
 */
#include "TaskRows/TasksItemActions.h"

#include "IndexSupport/TestItem.h"
#include "Support/EventLoop.h"
#include "Tasks/ControllerFixture.h"

#include <QSignalSpy>

namespace quorlen {
namespace {

using support::TestItem;

class TasksItemActionsTest : public support::ControllerTest {
protected:
    // Declared before `actions`, which takes a reference to it: members are initialised in the
    // order they are declared.
    TasksController& tasks = make();
    TasksItemActions actions{tasks, *preferences, clock, nullptr, {}, nullptr};
    const IndexedItem item = TestItem(QStringLiteral("root"), QStringLiteral("todo.md"),
                                      QStringLiteral("- [ ] Call the bank"))
                                 .line(4);
};

TEST_F(TasksItemActionsTest, theSnoozeMenuReadsTheSettingTheClockAndTheControllersDayNames)
{
    preferences->setSnoozeFor(SnoozeLength::twoDays);
    const SnoozeContext context = actions.snoozeContext();
    EXPECT_EQ(context.length, SnoozeLength::twoDays);
    EXPECT_EQ(context.now, clock.now());
    ASSERT_TRUE(context.dayText);
    // Compared with the controller's own text for the day, so the test holds however that day is
    // worded.
    EXPECT_EQ(context.dayText(SnoozeDay{2025, 3, 11}),
              tasks.snoozes().snoozeDayText(SnoozeDay{2025, 3, 11}));
}

TEST_F(TasksItemActionsTest, writesOpensAndCopiesGoThroughTheController)
{
    startLibrary();
    actions.write(QStringLiteral("Set Priority"), item, Mutation::setPriority(Priority::p1));
    support::settle([this] { return performed().contains("Set Priority"); });
    actions.open(RootPath{item.root, item.item.path}, 5, item.item.anchor);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].second, 5);
    actions.copy(QStringLiteral("Call the bank"), std::nullopt);
    EXPECT_TRUE(copied.last().contains(QStringLiteral("Call the bank")));
}

TEST_F(TasksItemActionsTest, cancellingClearsTheControllersRefusal)
{
    // The library was never started: the write is refused.
    actions.write(QStringLiteral("Set Priority"), item, Mutation::setPriority(Priority::p1));
    support::settle([this] { return controller->writer().refusal().has_value(); });
    actions.cancelPicker();
    EXPECT_FALSE(controller->writer().refusal());
}

TEST_F(TasksItemActionsTest, rowActionsReachTheController)
{
    QSignalSpy rowState(&tasks, &TasksController::rowStateChanged);
    actions.pickSnoozeDate(TaskList::key(item));
    EXPECT_EQ(tasks.snoozes().pickingSnoozeDate(), TaskList::key(item));
    // At least one signal is enough, as the number sent for one change does not matter here.
    EXPECT_GE(rowState.count(), 1);
    // The library was never started: the completion is tried and refused.
    actions.toggle(item);
    support::settle([this] { return controller->writer().refusal().has_value(); });
    // Without a retry offered there is nothing to retry.
    EXPECT_FALSE(actions.canRetry());
    EXPECT_FALSE(actions.takeRetry());
}

}  // namespace
}  // namespace quorlen
