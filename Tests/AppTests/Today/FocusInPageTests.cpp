#include "../Panel/SteppedTimers.h"
#include "../Tasks/ControllerFixture.h"
#include "../Tasks/TaskFixture.h"

#include "Cards/ChoiceRow.h"
#include "Model/JsonSettingsFormat.h"
#include "Rows/ItemRow.h"
#include "TaskRows/TaskRow.h"
#include "TaskRows/TasksItemActions.h"
#include "Today/CardSource.h"
#include "Today/FocusCard.h"
#include "Today/FocusLead.h"
#include "Today/FocusPlacement.h"
#include "Today/FocusViewsFactory.h"
#include "Today/P0Card.h"
#include "Today/TasksView.h"

#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace quorlen {
namespace {

using support::drain;
using support::task;

// The Today page with the focus lead and the #p0 card in their slots, as the panel fills them.
class FocusInPageTest : public support::ControllerTest {
protected:
    TasksController& start(std::vector<IndexedItem> items)
    {
        RootInfo root;
        root.id = "r";
        root.url = QUrl::fromLocalFile(folder.path());
        root.givenName = QString("Notes");
        roots = {root};
        fill = [items](IndexSnapshot& snapshot) { snapshot.setItems(items); };
        startLibrary();
        TasksController& tasks = make();
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))),
            timers);
        actions = std::make_unique<TasksItemActions>(tasks, *preferences, clock, nullptr,
                                                     OpenWithApps::Installed{}, nullptr);
        return tasks;
    }

    std::unique_ptr<TasksView> page(TasksController& tasks)
    {
        TasksView::Slots parts;
        parts.focusLead = [this, &tasks](const TasksView::SharedList& list,
                                         QWidget* parent) -> QWidget* {
            if (!list || !FocusLead::shows(*list, tasks)) return nullptr;
            return new FocusLead(list, tasks, {}, state.get(),
                                 FocusViewsFactory::make(tasks, *actions, state.get()), parent);
        };
        parts.p0Card = [this, &tasks](const TasksView::BlockArgs& args,
                                      QWidget* parent) -> QWidget* {
            if (!args.list || args.list->p0.empty()) return nullptr;
            return new P0Card(args.list, args.selection, tasks,
                              FocusViewsFactory::make(tasks, *actions, state.get()), parent);
        };
        auto made = std::make_unique<TasksView>(*state, tasks, *preferences, clock, timers,
                                                std::move(parts));
        made->resize(380, 700);
        made->show();
        return made;
    }

    template <class T>
    static T* shown(const QWidget& page)
    {
        for (T* child : page.findChildren<T*>())
            if (!child->isHidden()) return child;
        return nullptr;
    }

    QTemporaryDir folder;
    support::SteppedTimers timers;
    std::unique_ptr<PanelState> state;
    std::unique_ptr<TasksItemActions> actions;
};

TEST_F(FocusInPageTest, AFocusTaskLeadsToday)
{
    TasksController& tasks = start({task("TODO.md", 1, "ship it #focus", {"focus"}),
                                    task("TODO.md", 2, "write docs", {"p1"})});
    state->setTab(PanelState::Tab::today);
    auto today = page(tasks);
    FocusLead* lead = shown<FocusLead>(*today);
    ASSERT_NE(lead, nullptr);
    ASSERT_EQ(lead->shown(), FocusLeadModel::Shown::card);
    EXPECT_TRUE(lead->card()->item().item.text.contains("ship it"));
    EXPECT_EQ(lead->card()->toolTip(), "Open the focus's detail");
}

TEST_F(FocusInPageTest, FocusOnTheP0CardAsksWhereWhileAnotherFocusLeads)
{
    TasksController& tasks = start({task("TODO.md", 1, "ship it #focus", {"focus"}),
                                    task("TODO.md", 2, "fix the crash #p0", {"p0"})});
    state->setTab(PanelState::Tab::today);
    auto today = page(tasks);
    P0Card* card = shown<P0Card>(*today);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->rows().size(), 1u);
    auto* row = qobject_cast<TaskRow*>(card->rows().front());
    ASSERT_NE(row, nullptr);
    // The row's source line shows with its detail.
    QTest::mouseClick(row->itemRow(), Qt::LeftButton, {}, row->itemRow()->rect().center());
    ASSERT_NE(row->findChild<CardSource*>(), nullptr);
    EXPECT_EQ(row->findChild<CardSource*>()->text(), "Notes · TODO.md:3");
    const auto menu = card->menu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), "Focus");
    menu->actions().front()->trigger();
    ASSERT_TRUE(tasks.confirmingBlock());
    drain();
    card = shown<P0Card>(*today);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->placement(), nullptr);
    auto* placement = card->placement()->findChild<FocusPlacement*>();
    ASSERT_NE(placement, nullptr);
    // Under the card's header nothing says what the answers place: the question does.
    ASSERT_NE(placement->questionLabel(), nullptr);
    EXPECT_TRUE(placement->questionLabel()->isVisibleTo(card));
    EXPECT_EQ(placement->questionLabel()->text(),
              "Focus the #p0s now, ahead of \u201Cship it\u201D, or next, behind it?");
    EXPECT_LT(placement->questionLabel()->geometry().bottom(),
              placement->choiceRow()->geometry().top());
    EXPECT_TRUE(performed().isEmpty());  // it only asks
}

}  // namespace
}  // namespace quorlen
