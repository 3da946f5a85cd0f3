/*
 * Drives the Today and Tasks pages through clicks, keys and menus with the focus lead, the #p0
 * card, the group lines and the progress line in place. start() fills a library and makes the
 * controller, the panel state and the row actions; page() then hands TasksView the functions that
 * build those parts. Many tests hold QPointers across a change to tell a widget drawn again in
 * place from one that was replaced. Ticks are checked through the completion hold, and written
 * actions through the fixture's records.
 */
#include "../Panel/SteppedTimers.h"
#include "../TaskRows/MenuSupport.h"
#include "../Tasks/ControllerFixture.h"
#include "../Tasks/TaskFixture.h"

#include "Cards/ChoiceRow.h"
#include "Model/JsonSettingsFormat.h"
#include "Panel/Clickable.h"
#include "Rows/ItemMarker.h"
#include "Rows/ItemRow.h"
#include "TaskRows/ProgressLine.h"
#include "TaskRows/RowViewsFactory.h"
#include "TaskRows/TaskGroupLines.h"
#include "TaskRows/TaskRow.h"
#include "TaskRows/TasksItemActions.h"
#include "Today/CardSource.h"
#include "Today/FocusCard.h"
#include "Today/FocusLead.h"
#include "Today/FocusPlacement.h"
#include "Today/FocusViewsFactory.h"
#include "Today/P0Card.h"
#include "Today/TasksView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace quorlen {
namespace {

using support::drain;
using support::task;

// The Today page with the focus lead and the #p0 card in their slots, as the panel fills them.
class FocusInPageTest : public support::ControllerTest {
protected:
    // The root and the fill function are set before the library starts. The fill function holds
    // its own copy of the items, so it stays valid after this call returns. page() needs the state
    // and the actions made here, so start() comes first.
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

    // With `withLines`, the group lines too, told of a moved selection as the panel tells them.
    std::unique_ptr<TasksView> page(TasksController& tasks, bool withLines = false)
    {
        // The functions put in here capture the fixture and the controller by reference, so a page
        // must not outlive either.
        TasksView::Slots parts;
        if (withLines) {
            parts.groupLines = [this, &tasks](const TasksView::GroupLinesArgs& args,
                                              QWidget* parent) -> QWidget* {
                TaskGroupPieces pieces;
                pieces.rowViews = RowViewsFactory::make(*actions, state.get());
                return new TaskGroupLines(state.get(), tasks, args.list, args.scope, args.selection,
                                          args.limit, {}, std::move(pieces), parent);
            };
            // A moved selection goes into the existing lines and does not build them anew. The
            // cast ignores a widget of another type.
            parts.select = [](QWidget* lines, const std::optional<TasksRow>& selection) {
                if (auto* group = qobject_cast<TaskGroupLines*>(lines))
                    group->setSelection(selection);
            };
            // Returns false when the widget is not a set of group lines or shows another scope,
            // which says that it cannot be reused; true means that the new list, selection and
            // limit were put into the same widget.
            parts.relist = [](QWidget* lines, const TasksView::GroupLinesArgs& args) {
                auto* group = qobject_cast<TaskGroupLines*>(lines);
                if (!group || !(group->scope() == args.scope)) return false;
                group->relist(args.list, args.selection, args.limit);
                return true;
            };
        }
        parts.focusLead = [this, &tasks](const TasksView::SharedList& list,
                                         QWidget* parent) -> QWidget* {
            // A null result leaves the slot without a widget, here when there is no list yet or no
            // focus to lead with.
            if (!list || !FocusLead::shows(*list, tasks)) return nullptr;
            return new FocusLead(list, tasks, {}, state.get(),
                                 FocusViewsFactory::make(tasks, *actions, state.get()), parent);
        };
        parts.p0Card = [this, &tasks](const TasksView::BlockArgs& args,
                                      QWidget* parent) -> QWidget* {
            // The same holds for the card: an empty #p0 block gives no card, so shown() finds none
            // on such a page.
            if (!args.list || args.list->p0.empty()) return nullptr;
            return new P0Card(args.list, args.selection, tasks,
                              FocusViewsFactory::make(tasks, *actions, state.get()), parent);
        };
        parts.progressLine = [](qsizetype done, qsizetype total, QWidget* parent) -> QWidget* {
            return new ProgressLine({done, total}, {}, parent);
        };
        auto made = std::make_unique<TasksView>(*state, tasks, *preferences, clock, timers,
                                                std::move(parts));
        made->resize(380, 700);
        made->show();
        return made;
    }

    // Gives the first child of the type that is not hidden itself, or null. The page can hold
    // hidden widgets of the same type, so taking the first one found would not do.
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
    // Declared after the state and the timers, so the actions go first and the state goes before
    // the timers it was given.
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
    // Checked with an assertion because the lines below read the card, which belongs to this form
    // of the lead.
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
    // Triggering the entry only opens the question. The other task already holds the focus, so the
    // user must say which comes first.
    menu->actions().front()->trigger();
    ASSERT_TRUE(tasks.focusQueue().confirmingBlock());
    drain();
    // The card is looked up again, since showing the question may have replaced the widget found
    // earlier.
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

// The texts of the task rows drawn selected, wherever they stand on the page.
QStringList drawnSelected(const QWidget& page)
{
    QStringList found;
    // Hidden rows are passed over, so a row that was replaced but not yet deleted does not count
    // as drawn.
    for (const TaskRow* row : page.findChildren<TaskRow*>())
        if (row->isVisible() && row->itemRow() && row->itemRow()->selected())
            found << row->item().item.text;
    return found;
}

TEST_F(FocusInPageTest, TheKeyboardSelectionIsDrawnOnTheP0CardAsItMovesAndSpaceTicksThatRow)
{
    TasksController& tasks =
        start({task("TODO.md", 1, "fix the crash #p0", {"p0"}),
               task("TODO.md", 2, "renew the cert #p0", {"p0"}), task("TODO.md", 3, "write docs")});
    state->setTab(PanelState::Tab::today);
    auto today = page(tasks, true);
    ASSERT_NE(shown<P0Card>(*today), nullptr);
    ASSERT_NE(today->findChild<TaskGroupLines*>(), nullptr);
    // Hands the key to the page directly, so the test does not depend on which widget has the
    // keyboard. Space carries its text as a real key press would; the other keys carry none.
    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "");
        EXPECT_TRUE(today->keyPressed(event));
        drain();
    };
    // With nothing selected yet, the first Down selects the first row, which stands on the card
    // and not in the group lines.
    press(Qt::Key_Down);
    EXPECT_EQ(drawnSelected(*today), QStringList{"fix the crash #p0"});
    press(Qt::Key_Down);
    // The card still stands, and only the newly selected row is drawn selected.
    P0Card* card = shown<P0Card>(*today);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(drawnSelected(*today), QStringList{"renew the cert #p0"});
    ASSERT_EQ(card->rows().size(), 2u);
    EXPECT_FALSE(qobject_cast<TaskRow*>(card->rows()[0])->itemRow()->selected());
    EXPECT_TRUE(qobject_cast<TaskRow*>(card->rows()[1])->itemRow()->selected());

    // Space ticks the row drawn selected.
    press(Qt::Key_Space);
    ASSERT_TRUE(tasks.completion().hold());
    // One item in the hold shows that the key ticked the selected row alone and not the card's
    // whole block.
    ASSERT_EQ(tasks.completion().hold()->items.size(), 1u);
    EXPECT_EQ(tasks.completion().hold()->items.front().text, "renew the cert #p0");
}

// Space shows the row's new state before the write is answered; a refused write draws the row
// as the file has it again, with the refusal under it.
TEST_F(FocusInPageTest, SpaceDrawsTheRowDoneAtOnceAndARefusedWritePutsItBack)
{
    TasksController& tasks =
        start({task("TODO.md", 1, "write docs"), task("TODO.md", 2, "fix the build")});
    state->setTab(PanelState::Tab::tasks);
    // The local variable takes the name of the method, so the call has to go through this.
    auto page = this->page(tasks, true);
    const auto drawn = [&](const QString& text) -> TaskRow* {
        for (TaskRow* row : page->findChildren<TaskRow*>())
            if (row->isVisibleTo(page.get()) && row->item().item.text == text) return row;
        return nullptr;
    };
    ASSERT_NE(drawn("write docs"), nullptr);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    ASSERT_TRUE(page->keyPressed(down));
    drain();
    ASSERT_EQ(drawnSelected(*page), QStringList{"write docs"});
    // What the page is given to draw while the hold stands: the row flipped.
    QStringList doneWhileHeld;
    // The page serves as the connection's context, so the connection ends with the page that the
    // function reads.
    QObject::connect(&tasks.completion(), &TasksCompletion::holdChanged, page.get(),
                     [&](std::optional<qint64> hold) {
                         // The signal also comes without a value; then no hold stands and there is
                         // nothing to collect.
                         if (!hold) return;
                         // The displayed list is kept in a local variable so that it stays alive
                         // through the nested loops and can be passed to held().
                         const auto held = tasks.displayed(page->list());
                         for (const TaskList::Group& group : held->groups)
                             for (const TaskList::Section& section : group.sections)
                                 for (const TaskList::SharedItem& row : section.rows)
                                     if (tasks.completion().held(row, held.get()).item.isDone())
                                         doneWhileHeld << row->item.text;
                     });
    // The refusal is queued before the key is pressed, so the write that follows finds it waiting.
    engine->refusals.push_back(WriteRefusal::failed(QString("disk full")));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    ASSERT_TRUE(page->keyPressed(space));
    // Read straight after the key press, with no events processed between, so the flipped row must
    // already be there when the signal is sent.
    EXPECT_EQ(doneWhileHeld, QStringList{"write docs"});

    ASSERT_TRUE(QTest::qWaitFor([&] { return tasks.writer().refusal().has_value(); }));
    drain();
    // The row is looked up by its text again, because the refusal may have brought another widget.
    ASSERT_NE(drawn("write docs"), nullptr);
    EXPECT_FALSE(drawn("write docs")->item().item.isDone());
    ASSERT_NE(drawn("write docs")->refusalLine(), nullptr);
    EXPECT_TRUE(drawn("write docs")->refusalLine()->isVisibleTo(page.get()));
}

TEST_F(FocusInPageTest, AClickedRowIsDrawnSelectedAndKeepsTheDetailItUnfolded)
{
    TasksController& tasks =
        start({task("TODO.md", 1, "fix the crash #p0", {"p0"}), task("TODO.md", 3, "write docs")});
    state->setTab(PanelState::Tab::today);
    auto today = page(tasks, true);
    const auto drawn = [&](const QString& text) -> TaskRow* {
        for (TaskRow* row : today->findChildren<TaskRow*>())
            if (row->isVisible() && row->item().item.text == text) return row;
        return nullptr;
    };
    // The assertion leaves only this function, not the test, so each use is followed by checks of
    // its own.
    const auto click = [&](TaskRow* row) {
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row->itemRow(), Qt::LeftButton, {}, row->itemRow()->rect().center());
        drain();
    };
    // A row of the group lines.
    click(drawn("write docs"));
    ASSERT_NE(drawn("write docs"), nullptr);
    EXPECT_TRUE(drawn("write docs")->itemRow()->expanded());
    EXPECT_NE(drawn("write docs")->rowActions(), nullptr);
    EXPECT_EQ(drawnSelected(*today), QStringList{"write docs"});
    // A row of the #p0 card: the other row folds as the selection leaves it.
    P0Card* card = shown<P0Card>(*today);
    ASSERT_NE(card, nullptr);
    auto* urgent = qobject_cast<TaskRow*>(card->rows().front());
    // The same pointer is read after the click, so the card's row must survive the change of
    // selection.
    click(urgent);
    EXPECT_TRUE(urgent->itemRow()->expanded());
    EXPECT_EQ(drawnSelected(*today), QStringList{"fix the crash #p0"});
    // One row is unfolded at a time across the card and the group lines: the row clicked first
    // folds although it stands in another part of the page.
    EXPECT_FALSE(drawn("write docs")->itemRow()->expanded());
}

// The focus card's menu opens without waiting: the page may be built again, or go, while it is
// open, and its entries then act on the item or do nothing.
TEST_F(FocusInPageTest, TheFocusCardsMenuOutlivesThePage)
{
    TasksController& tasks = start({task("TODO.md", 1, "ship it #focus", {"focus"})});
    state->setTab(PanelState::Tab::today);
    // Sends the context menu event to the middle of the card and takes the menu from the active
    // popup. That works because sendEvent() returns while the menu is still open.
    const auto openMenu = [&](TasksView& today) -> QMenu* {
        FocusLead* lead = shown<FocusLead>(today);
        if (!lead || !lead->card()) return nullptr;
        FocusCard* card = lead->card();
        const QPoint at = card->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, card->mapToGlobal(at));
        QApplication::sendEvent(card, &click);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    const auto choose = [](QMenu* menu, const QString& title) {
        QAction* action = support::menuEntry(*menu, title);
        ASSERT_NE(action, nullptr) << title.toStdString();
        // The menu must be on screen before its entries can be clicked. The pointer is then moved
        // onto the entry first, as a real click would do.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QPoint at = menu->actionGeometry(action).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    };

    auto today = page(tasks);
    QPointer<QMenu> menu = openMenu(*today);
    ASSERT_NE(menu, nullptr);
    // The page and its card go while the menu stays open, which would crash here if the menu
    // belonged to the card or held a bare pointer to it.
    today.reset();
    choose(menu, "Copy");
    ASSERT_EQ(copied.size(), 1);
    // Copying needs just the item, so it still works; the copied text ends without the focus tag.
    EXPECT_TRUE(copied.front().endsWith("ship it")) << copied.front().toStdString();
    // The menu deletes itself after the choice, and the QPointer turning null shows it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }));

    // Finishing goes through the card: with the card gone it does nothing.
    today = page(tasks);
    menu = openMenu(*today);
    ASSERT_NE(menu, nullptr);
    today.reset();
    choose(menu, "Complete");
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }));
    drain();
    EXPECT_TRUE(performed().isEmpty());
}

// A tick draws its row in its new state, in place; that row, every other row, the lines and the
// page's other parts stay the same widgets.
TEST_F(FocusInPageTest, ATickDrawsOnlyItsRowInPlace)
{
    TasksController& tasks =
        start({task("TODO.md", 1, "fix the crash #p0", {"p0"}), task("TODO.md", 2, "write docs"),
               task("TODO.md", 3, "renew the cert"), task("TODO.md", 4, "call the bank")});
    state->setTab(PanelState::Tab::today);
    auto today = page(tasks, true);
    drain();
    const auto drawn = [&](const QString& text) -> QPointer<TaskRow> {
        for (TaskRow* row : today->findChildren<TaskRow*>())
            if (row->isVisible() && row->item().item.text == text) return row;
        return nullptr;
    };
    const QPointer<QWidget> lines = today->findChild<TaskGroupLines*>();
    const QPointer<QWidget> card = shown<P0Card>(*today);
    const QPointer<QWidget> content = today->bodyContent();
    const QStringList others{"fix the crash #p0", "write docs", "call the bank"};
    // The kept pointers turn null if a row is deleted, so the loop below can tell a kept row from
    // a new one with the same text.
    std::vector<QPointer<TaskRow>> before;
    for (const QString& text : others) before.push_back(drawn(text));
    const QPointer<TaskRow> ticked = drawn("renew the cert");
    ASSERT_NE(ticked, nullptr);
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(card, nullptr);

    // The click goes to the marker, which ticks; a click on the middle of the row would unfold its
    // detail.
    QTest::mouseClick(ticked->itemRow()->marker(), Qt::LeftButton);
    drain();
    ASSERT_TRUE(tasks.completion().hold());
    EXPECT_EQ(today->findChild<TaskGroupLines*>(), lines.data());
    EXPECT_EQ(shown<P0Card>(*today), card.data());
    EXPECT_EQ(today->bodyContent(), content.data());
    for (qsizetype at = 0; at < others.size(); ++at) {
        // Null here would mean that the old row was deleted, and the next check that another
        // widget now shows its text.
        EXPECT_NE(before[size_t(at)], nullptr) << others[at].toStdString();
        EXPECT_EQ(drawn(others[at]), before[size_t(at)]) << others[at].toStdString();
    }
    const QPointer<TaskRow> now = drawn("renew the cert");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now, ticked);
    EXPECT_TRUE(now->item().item.isDone());
    // The form must follow the item: the same widget switches to its done look.
    EXPECT_EQ(now->form(), TaskRowForm::done);
}

TEST_F(FocusInPageTest, ATickDrawsItsNumbersIntoTheSameProgressLine)
{
    TasksController& tasks =
        start({task("TODO.md", 1, "write docs"), task("TODO.md", 2, "renew the cert"),
               task("TODO.md", 3, "call the bank")});
    state->setTab(PanelState::Tab::today);
    auto today = page(tasks, true);
    drain();
    const QPointer<ProgressLine> line = shown<ProgressLine>(*today);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->progress().done, 0);
    EXPECT_EQ(line->progress().total, 3);
    TaskRow* ticked = nullptr;
    for (TaskRow* row : today->findChildren<TaskRow*>())
        if (row->isVisible() && row->item().item.text == "renew the cert") ticked = row;
    ASSERT_NE(ticked, nullptr);

    // The row pointer is used up to this click and not after it, so a plain pointer is enough.
    QTest::mouseClick(ticked->itemRow()->marker(), Qt::LeftButton);
    drain();
    ASSERT_TRUE(tasks.completion().hold());
    EXPECT_EQ(shown<ProgressLine>(*today), line.data());
    // The total stays at 3 while the tick is held, as the ticked task still counts; the done
    // number goes from 0 to 1 in the label and in the accessible name alike.
    EXPECT_EQ(line->progress().done, 1);
    EXPECT_EQ(line->progress().total, 3);
    EXPECT_EQ(line->countLabel()->text(), "1 / 3");
    EXPECT_EQ(line->accessibleName(), "1 of 3 done");
}

// A tick in the #p0 card draws only its row again, in place; the card and its other rows stay.
TEST_F(FocusInPageTest, ATickInTheP0CardDrawsOnlyItsRowAnew)
{
    TasksController& tasks =
        start({task("TODO.md", 1, "fix the crash #p0", {"p0"}),
               task("TODO.md", 2, "renew the cert #p0", {"p0"}), task("TODO.md", 3, "write docs")});
    state->setTab(PanelState::Tab::today);
    auto today = page(tasks, true);
    drain();
    const QPointer<P0Card> card = shown<P0Card>(*today);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->rows().size(), 2u);
    const QPointer<QWidget> ticked = card->rows()[0];
    const QPointer<QWidget> other = card->rows()[1];
    QTest::mouseClick(qobject_cast<TaskRow*>(ticked.data())->itemRow()->marker(), Qt::LeftButton);
    drain();
    ASSERT_TRUE(tasks.completion().hold());
    ASSERT_EQ(shown<P0Card>(*today), card.data());
    ASSERT_EQ(card->rows().size(), 2u);
    // The ticked row keeps its first place in the card during the hold and is not moved behind the
    // open one.
    EXPECT_EQ(card->rows()[0], ticked.data());
    EXPECT_TRUE(qobject_cast<TaskRow*>(card->rows()[0])->item().item.isDone());
    EXPECT_EQ(card->rows()[1], other.data());
}

// A control the page keeps keeps the keyboard as it had it: one that Tab put the keyboard on
// still takes the keys after the page is built again, one focused by the window's activation
// does not start taking them.
TEST_F(FocusInPageTest, AKeptControlKeepsTheKeyboardAsItHadIt)
{
    TasksController& tasks = start({task("TODO.md", 1, "write docs")});
    state->setTab(PanelState::Tab::today);
    auto today = page(tasks, true);
    QApplication::setActiveWindow(today.get());
    // Focus is given to a widget only while its window is active, so the test waits for that
    // before it sets any.
    ASSERT_TRUE(QTest::qWaitForWindowActive(today.get()));
    drain();
    TaskRow* row = today->findChild<TaskRow*>();
    ASSERT_NE(row, nullptr);
    const QPointer<ItemMarker> marker = row->itemRow()->marker();
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::TabFocusReason}) {
        SCOPED_TRACE(int(reason));
        // Setting the focus on a widget that already has it does nothing in Qt, so it is cleared
        // first; otherwise the second reason would not reach the marker.
        marker->clearFocus();
        marker->setFocus(reason);
        const bool takes = Clickable::takesKeysNow(marker);
        EXPECT_EQ(takes, reason == Qt::TabFocusReason);
        // The rebuild must bring back both facts: the marker has the focus, and it takes keys or
        // not as before. Restoring the focus with one fixed reason would make one of the two
        // rounds fail.
        today->rebuildNow();
        drain();
        ASSERT_FALSE(marker.isNull());
        EXPECT_EQ(QApplication::focusWidget(), marker.data());
        EXPECT_EQ(Clickable::takesKeysNow(marker), takes);
    }
}

// A row's menu opens without waiting: the row may take a new state under it, and its entries
// still act on the item.
TEST_F(FocusInPageTest, ARowsMenuOutlivesItsRowsChange)
{
    TasksController& tasks =
        start({task("TODO.md", 1, "write docs"), task("TODO.md", 2, "renew the cert")});
    state->setTab(PanelState::Tab::today);
    auto today = page(tasks, true);
    drain();
    // A QPointer, because the test goes on to check that the row itself outlives the change made
    // under its menu.
    QPointer<TaskRow> row;
    for (TaskRow* drawn : today->findChildren<TaskRow*>())
        if (drawn->isVisible() && drawn->item().item.text == "write docs") row = drawn;
    ASSERT_NE(row, nullptr);
    const QPoint at = row->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, row->mapToGlobal(at));
    QApplication::sendEvent(row, &click);
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);

    // The row's state changes while its menu is open: the row draws it in place.
    QTest::mouseClick(row->itemRow()->marker(), Qt::LeftButton);
    drain();
    ASSERT_TRUE(tasks.completion().hold());
    // The row stays the same widget and is already done, while the menu opened for its earlier
    // state is still there.
    ASSERT_FALSE(row.isNull());
    EXPECT_TRUE(row->item().item.isDone());
    ASSERT_FALSE(menu.isNull());
    QAction* copy = support::menuEntry(*menu, "Copy");
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QPoint entry = menu->actionGeometry(copy).center();
    QTest::mouseMove(menu, entry);
    QTest::mouseClick(menu, Qt::LeftButton, {}, entry);
    // Choosing the entry closes and deletes the menu, and the copy has been made exactly once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }));
    ASSERT_EQ(copied.size(), 1);
    EXPECT_TRUE(copied.front().endsWith("write docs")) << copied.front().toStdString();
}

}  // namespace
}  // namespace quorlen
