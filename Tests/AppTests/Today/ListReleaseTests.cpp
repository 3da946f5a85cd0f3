#include "../Tasks/ListFixture.h"
#include "../Tasks/TaskFixture.h"

#include "TaskRows/TaskRow.h"
#include "Tasks/ShownList.h"
#include "Today/FocusCard.h"
#include "Today/FocusLead.h"
#include "Today/FocusOffer.h"
#include "Today/FocusPrompt.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Where the last hold of a list was let go of.
struct Freed {
    std::atomic<bool> done = false;
    std::atomic<QThread*> on = nullptr;
};

std::shared_ptr<const TaskList> tracked(TaskList list, const std::shared_ptr<Freed>& freed)
{
    return std::shared_ptr<const TaskList>(new TaskList(std::move(list)),
                                           [freed](const TaskList* made) {
                                               delete made;
                                               freed->on = QThread::currentThread();
                                               freed->done = true;
                                           });
}

// A Today list led by a queue of two focus tasks.
TaskList queued(const QString& first)
{
    TaskList list;
    list.promptID = "today";
    list.queue = {task("TODO.md", 0, first), task("TODO.md", 1, "second")};
    list.focus = list.queue.front();
    list.queued = 2;
    list.groups.push_back(
        group("web", {section("TODO", "web/TODO.md", {list.queue.begin(), list.queue.end()})}));
    return list;
}

class ListReleaseTest : public ListTest {
protected:
    ListReleaseTest()
    {
        clock.set(at(10, 0));
        open();
        make();
    }
};

// A view of the Today page that holds the list it was drawn from, and the step after which it
// holds it no more: let go of, or given a newer list.
struct Holder {
    const char* name;
    std::function<std::unique_ptr<QWidget>(TasksController& tasks,
                                           std::shared_ptr<const TaskList> list)>
        make;
    // Given a newer list in place; empty: the view is let go of.
    std::function<void(QWidget& view, TasksController& tasks)> newer = {};
};

std::unique_ptr<QWidget> focusLead(TasksController& tasks, std::shared_ptr<const TaskList> list)
{
    return std::make_unique<FocusLead>(std::move(list), tasks, nullptr, nullptr, FocusViews{});
}

std::unique_ptr<QWidget> taskRow(TasksController& tasks, std::shared_ptr<const TaskList> list)
{
    const IndexedItem item = list->queue.front();
    return std::make_unique<TaskRow>(item, tasks, std::make_shared<const ShownList>(list), "r/web",
                                     false, std::nullopt, TaskRowActions{}, TaskRowViews{});
}

// After a change the Today page's views let go of the list they were drawn from, and with it,
// often, the last hold of the snapshot before: tens of thousands of rows. That is freed on the
// pool; freed here it held up the tab being shown.
TEST_F(ListReleaseTest, TheLastHoldOfAListAViewLetsGoOfIsFreedOnThePool)
{
    const Holder holders[] = {
        {"focus card",
         [](TasksController& tasks, std::shared_ptr<const TaskList> list) {
             const IndexedItem item = *list->focus;
             return std::make_unique<FocusCard>(item, std::move(list), tasks, nullptr,
                                                FocusViews{});
         }},
        {"focus offer",
         [](TasksController& tasks, std::shared_ptr<const TaskList> list) {
             TaskList::Offer offer;
             offer.candidate = list->queue.back();
             return std::make_unique<FocusOffer>(std::move(list), offer, tasks);
         }},
        {"focus prompt",
         [](TasksController& tasks, std::shared_ptr<const TaskList> list) {
             return std::make_unique<FocusPrompt>(std::move(list), tasks.focusQueue(),
                                                  tasks.intents(), nullptr);
         }},
        {"focus lead", focusLead},
        // Another focus leads the newer list: the card drawn for the first one goes.
        {"focus lead given a newer list", focusLead,
         [](QWidget& view, TasksController&) {
             auto next = std::make_shared<const TaskList>(queued("another"));
             static_cast<FocusLead&>(view).setList(next);
         }},
        {"task row", taskRow},
        {"task row given a newer list", taskRow,
         [](QWidget& view, TasksController&) {
             auto& row = static_cast<TaskRow&>(view);
             auto next = std::make_shared<const TaskList>(queued("first"));
             EXPECT_TRUE(row.setShown(std::make_shared<const ShownList>(next)));
         }},
    };
    for (const Holder& holder : holders) {
        SCOPED_TRACE(holder.name);
        auto freed = std::make_shared<Freed>();
        std::unique_ptr<QWidget> view = holder.make(*controller, tracked(queued("first"), freed));
        view->resize(420, 200);
        view->show();
        if (holder.newer)
            holder.newer(*view, *controller);
        else
            view.reset();
        // Views let go of by the one given the newer list go on the next turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(QTest::qWaitFor([&] { return freed->done.load(); }));
        EXPECT_NE(freed->on.load(), QThread::currentThread());
    }
}

}  // namespace
