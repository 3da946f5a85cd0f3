/*
 * Checks what a screen reader is told about task rows, using a shown panel window. Setup writes a
 * note, gives the engine matching items, then waits until rows are visible and the window is
 * active. Tests look a row up by its accessible name and query its QAccessible interface. Focus
 * events are caught by replacing the function behind TaskRowAccessible::tell() with a listener
 * that keeps the event's object in a pointer outside the fixture, and the test that does so
 * restores Qt's function as its last step.
 */
#include "Shell/DockPanelFixture.h"

#include "Panel/PanelWindow.h"
#include "TaskRows/TaskRow.h"
#include "TaskRows/TaskRowAccessible.h"
#include "Tasks/TasksController.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonValue>
#include <QTest>

using namespace quorlen;
using namespace Qt::StringLiterals;
using quorlen::support::DockPanelTest;
using quorlen::support::TestItem;

namespace {

// The rows a screen reader sees on the Tasks page over a few tasks with tags, one done.
class TaskRowAccessibleTest : public DockPanelTest {
protected:
    void SetUp() override
    {
        DockPanelTest::SetUp();
        write("notes/app/TODO.md",
              "# Todo\n\n- [ ] ship it #p1\n- [ ] test it #bug\n- [x] plan it\n");
        engine->items = {
            TestItem("R1", "app/TODO.md", "ship it #p1").line(2).tagsOf("#p1").project(app),
            TestItem("R1", "app/TODO.md", "test it #bug").line(3).tagsOf("#bug").project(app),
            TestItem("R1", "app/TODO.md", "plan it").line(4).status(ItemStatus::done).project(app)};
        for (IndexedItem& item : engine->items) item.item.form = ItemForm::checkbox;
        engine->announce("R1");
        // The snapshot must hold all three items, the done one included, before the tab and scope
        // are chosen.
        support::settle([this] { return library->snapshot()->items().size() == 3; });
        PanelState& state = panel->state();
        state.setTab(PanelState::Tab::tasks);
        state.setScope(u"App"_s);
        panel->show();
        QApplication::setActiveWindow(&panel->window());
        // Rows and window activation both arrive through the event loop, so both are awaited
        // before a test counts rows or sends keys.
        support::settle([this] { return !rows().empty() && panel->window().isActiveWindow(); });
    }

    // Hidden rows are also children of the window, so they are filtered out here and a count of
    // rows is what the user sees.
    std::vector<TaskRow*> rows() const
    {
        std::vector<TaskRow*> shown;
        for (TaskRow* row : panel->window().findChildren<TaskRow*>())
            if (row->isVisible()) shown.push_back(row);
        return shown;
    }

    // Looks up by accessible name, which leaves the tag out: "ship it #p1" is found as "ship it".
    // The answer is null when no visible row matches.
    TaskRow* row(const QString& name) const
    {
        for (TaskRow* shown : rows())
            if (QAccessible::queryAccessibleInterface(shown)->text(QAccessible::Name) == name)
                return shown;
        return nullptr;
    }
};

// What a focus event was last told about, while a test listens.
QObject* told = nullptr;

// Other kinds of event are passed over, so a state change cannot overwrite the last focused
// object.
void listen(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus) told = event->object();
}

}  // namespace

TEST_F(TaskRowAccessibleTest, aRowIsAListItemNamedByItsShownTextWithItsCheckedState)
{
    struct Case {
        QString name;
        bool checked;
    };
    // The done task is folded away; its checked state shows once a row is ticked (below).
    const Case cases[] = {{"ship it", false}, {"test it", false}};
    ASSERT_EQ(rows().size(), std::size(cases));
    for (const Case& c : cases) {
        TaskRow* shown = row(c.name);
        ASSERT_TRUE(shown) << c.name.toStdString();
        EXPECT_EQ(shown->item().item.text, c.name + (c.name == "ship it" ? " #p1" : " #bug"));
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(shown);
        EXPECT_EQ(seen->role(), QAccessible::ListItem) << c.name.toStdString();
        EXPECT_TRUE(seen->state().checkable) << c.name.toStdString();
        // Qt keeps the checked flag as a one-bit integer field, so it is turned into a bool before
        // the comparison.
        EXPECT_EQ(bool(seen->state().checked), c.checked) << c.name.toStdString();
        EXPECT_TRUE(seen->state().selectable);
        EXPECT_FALSE(seen->state().selected);
        // Its toggle ticks the task as Space would.
        EXPECT_TRUE(seen->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
    }
}

TEST_F(TaskRowAccessibleTest, downMovesTheAccessibleFocusWithTheSelectionAndSpaceChecksTheRow)
{
    TaskRowAccessible::tell() = listen;
    told = nullptr;
    QWindow* window = panel->window().windowHandle();
    for (const QString& expected : {u"ship it"_s, u"test it"_s}) {
        QTest::keyClick(window, Qt::Key_Down);
        // A non-null pointer is not enough: on the second pass it still holds the first row, so
        // the wait compares the name too.
        support::settle([&] {
            auto* focused = qobject_cast<TaskRow*>(told);
            return focused && QAccessible::queryAccessibleInterface(focused)->text(
                                  QAccessible::Name) == expected;
        });
        auto* focused = qobject_cast<TaskRow*>(told);
        ASSERT_TRUE(focused) << expected.toStdString();
        EXPECT_TRUE(focused->selected());
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(focused);
        EXPECT_TRUE(interface->state().focused);
        EXPECT_TRUE(interface->state().selected);
        ASSERT_TRUE(panel->tasks().selecting().selected());
        EXPECT_EQ(focused->item().item.line, panel->tasks().selecting().selected()->line);
    }
    // The row the selection left says so.
    QAccessibleInterface* left = QAccessible::queryAccessibleInterface(row(u"ship it"_s));
    EXPECT_FALSE(left->state().selected);
    EXPECT_FALSE(left->state().focused);
    // Space ticks the selected row, and it says it is checked; so does the status answer,
    // which tells the selected row as drawn.
    EXPECT_EQ(panel->status()["selectedDone"], QJsonValue(false));
    // Two presses of Down have left "test it" selected, so that is the task Space acts on.
    QTest::keyClick(window, Qt::Key_Space, Qt::NoModifier);
    support::settle([&] {
        // The row is looked up again on each poll, so the wait does not depend on one widget
        // outliving the tick.
        TaskRow* ticked = row(u"test it"_s);
        return ticked && QAccessible::queryAccessibleInterface(ticked)->state().checked;
    });
    EXPECT_EQ(panel->status()["selectedDone"], QJsonValue(true));
    // The replacement would outlast this test, so Qt's own function goes back in.
    TaskRowAccessible::tell() = &QAccessible::updateAccessibility;
}
