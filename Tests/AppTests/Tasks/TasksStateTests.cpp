#include "ControllerFixture.h"
#include "Tasks/TasksHandle.h"

#include <QSignalSpy>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using TasksStateTest = ControllerTest;

// Views connect to the state, never the controller: each change group the controller tells
// reaches them once, and only that group.
TEST_F(TasksStateTest, TellsEachChangeGroupOnceAndOnlyThatGroup)
{
    TasksController& tasks = make();
    const TasksHandle handle(tasks);
    ASSERT_EQ(&handle.state(), &tasks.state());
    ASSERT_EQ(&handle.intents(), &tasks.intents());

    using Signal = void (TasksController::*)();
    using Told = void (TasksState::*)();
    const std::vector<std::pair<Signal, Told>> groups{
        {&TasksController::listInputsChanged, &TasksState::listInputsChanged},
        {&TasksController::selectionChanged, &TasksState::selectionChanged},
        {&TasksController::rowStateChanged, &TasksState::rowStateChanged},
        {&TasksController::cardChanged, &TasksState::cardChanged},
        {&TasksController::editorsChanged, &TasksState::editorsChanged},
        {&TasksController::detailChanged, &TasksState::detailChanged},
    };
    for (const auto& [signal, told] : groups) {
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const auto& [other, heard] : groups)
            spies.push_back(std::make_unique<QSignalSpy>(&handle.state(), heard));
        emit(tasks.*signal)();
        for (size_t i = 0; i < groups.size(); ++i)
            EXPECT_EQ(spies[i]->count(), groups[i].second == told ? 1 : 0) << i;
    }
}

// An intent changes the part it names, and the view sees the change through the state.
TEST_F(TasksStateTest, AnIntentComesBackAsStateTheViewReads)
{
    TasksController& tasks = make();
    const TasksHandle handle(tasks);
    const bool open = handle.state().focusQueue().cardOpen();
    QSignalSpy card(&handle.state(), &TasksState::cardChanged);
    handle.intents().toggleCard();
    EXPECT_EQ(handle.state().focusQueue().cardOpen(), !open);
    EXPECT_EQ(card.count(), 1);
}

}  // namespace
