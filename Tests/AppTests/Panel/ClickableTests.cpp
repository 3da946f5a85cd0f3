/*
 * Checks that the panel's clickable controls share one behaviour for keyboard, pointer and
 * assistive technology. A table of factories makes one control of each kind, with a callback that
 * adds to a counter the test owns, and one loop then tabs through them in a real window. The
 * remaining tests cover the exceptions: controls that take no clicks, and list rows, which can
 * have focus but leave Space and Return to the list.
 */
#include "Cards/ChoiceButton.h"
#include "Panel/BackButton.h"
#include "Panel/BarButton.h"
#include "Panel/Clickable.h"
#include "Rows/DestinationChip.h"
#include "Rows/GroupName.h"
#include "Rows/HeadingGlyph.h"
#include "Rows/ItemMarker.h"
#include "Rows/ItemRow.h"
#include "Rows/QuietButton.h"
#include "Rows/SnoozedMark.h"
#include "TaskRows/AddTaskButton.h"
#include "TaskRows/MoreLine.h"
#include "TaskRows/PlanFoldLine.h"
#include "TaskRows/TierButton.h"
#include "Today/PeekButton.h"
#include "Today/StackBox.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// The interface belongs to Qt's accessibility cache, so callers must not delete it.
QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// One control of the table: how it is made, what assistive technology is told and how often it
// has been pressed.
struct Control {
    const char* what;
    QAccessible::Role role;
    QString name;
    // The control keeps a reference to `pressed`, so the int must stay in place for as long as the
    // control can be pressed.
    std::function<Clickable*(int& pressed)> make;
};

// Builds the table anew for each call. Nothing is made until a factory is called, so the caller
// decides when the widgets exist and which counter each one gets.
std::vector<Control> controls()
{
    using R = QAccessible::Role;
    // The inner callback refers to the caller's int and not to anything local to this call, so it
    // can still be used after `count` has returned.
    auto count = [](int& pressed) { return [&pressed] { ++pressed; }; };
    return {
        {"back button", R::Button, "Back to Tasks",
         [=](int& n) { return new BackButton("Tasks", count(n)); }},
        {"bar button", R::Button, "Top",
         [=](int& n) { return new BarButton({.symbol = "flag", .title = "Top"}, count(n)); }},
        {"quiet button", R::Button, "Undo",
         [=](int& n) {
             // This button takes no callback when it is made, so the counter is connected to its
             // clicked signal instead.
             auto* made = new QuietButton("Undo");
             QObject::connect(made, &QAbstractButton::clicked, count(n));
             return made;
         }},
        {"open arrow", R::Button, "Open app/TODO.md",
         [=](int& n) { return HeadingGlyph::openArrow("app/TODO.md", count(n)); }},
        {"add button", R::Button, "New Task in web",
         [=](int& n) { return new AddTaskButton("web", false, std::nullopt, count(n)); }},
        {"more line", R::Button, "3 more",
         [=](int& n) { return new MoreLine("3 more", false, "Show them", count(n)); }},
        {"plan fold line", R::Button, "2 finished phases",
         [=](int& n) { return new PlanFoldLine(2, false, count(n)); }},
        {"tier button", R::CheckBox, "#p1",
         [=](int& n) { return new TierButton(Priority::p1, false, count(n)); }},
        {"peek arrow", R::Button, "Back in the focus queue",
         [=](int& n) { return new PeekButton(true, true, count(n)); }},
        {"stack box", R::Button, StackBox::accessibleLabel(3),
         [=](int& n) { return new StackBox(3, count(n)); }},
        {"marker", R::Button, "Complete",
         [=](int& n) { return new ItemMarker(ItemKind::todo, false, std::nullopt, count(n)); }},
        {"group link", R::Link, "web",
         [=](int& n) { return new GroupName("web", std::nullopt, count(n)); }},
        {"destination chip", R::Button, "TODO.md",
         [=](int& n) {
             return new DestinationChip(
                 "TODO.md", [&n](QWidget*) { ++n; }, "Choose");
         }},
        {"choice", R::Button, "Not Now",
         [=](int& n) {
             return new ChoiceButton(Choice{"Not Now", count(n), true, std::nullopt, {}});
         }},
        {"choice with a menu", R::ButtonMenu, "Snooze",
         [](int& n) {
             // The press is counted where the menu is asked for. No menu is returned, so no popup
             // opens in the middle of the key presses.
             return new ChoiceButton(Choice{"Snooze", {}, true, std::nullopt, [&n] {
                                                ++n;
                                                return std::unique_ptr<QMenu>();
                                            }});
         }},
    };
}

// Every control is reached with Tab, pressed with Space and with Return, and tells assistive
// technology its role and a name; a click never takes the keyboard.
TEST(Clickable, TabReachesEachControlAndSpaceAndReturnPressIt)
{
    const std::vector<Control> table = controls();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // Sized once and never grown, because the callbacks hold references to its elements and
    // growing the vector could move them.
    std::vector<int> pressed(table.size(), 0);
    std::vector<Clickable*> made;
    for (size_t i = 0; i < table.size(); ++i) {
        made.push_back(table[i].make(pressed[i]));
        // The layout gives the window ownership of the control. Controls are added in table order,
        // which is also the order the Tab loop below expects.
        column->addWidget(made.back());
    }
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Becoming active gave the first control the keyboard, which Space and Return then leave
    // alone; Tab starts from the window here.
    EXPECT_FALSE(Clickable::takesKeysNow(QApplication::focusWidget()));
    window.setFocus();

    QWidget* from = &window;
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].what);
        Clickable* control = made[i];
        // The key goes to the control that was checked last, or to the window on the first pass,
        // so each step moves focus by exactly one control.
        QTest::keyClick(from, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control);
        EXPECT_TRUE(Clickable::takesKeysNow(control));
        from = control;
        QTest::keyClick(control, Qt::Key_Space);
        // Counts are checked after each key, so a key that presses twice or not at all is told
        // apart from one that works: Space makes it 1 and Return makes it 2.
        EXPECT_EQ(pressed[i], 1);
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_EQ(pressed[i], 2);

        QAccessibleInterface* told = accessible(control);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), table[i].role);
        EXPECT_EQ(told->text(QAccessible::Name), table[i].name);
        EXPECT_TRUE(told->state().focusable);
        EXPECT_TRUE(told->state().focused);
        ASSERT_NE(told->actionInterface(), nullptr);
        EXPECT_TRUE(told->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    // The last control still has the keyboard from the loop above. Focus goes back to the window,
    // so that a control with focus after its click must have taken it from that click.
    window.setFocus();
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].what);
        QTest::mouseClick(made[i], Qt::LeftButton, {}, made[i]->rect().center());
        // The third press, after the two made with keys.
        EXPECT_EQ(pressed[i], 3);
        EXPECT_FALSE(made[i]->hasFocus());
    }
}

// The pointer lights a control up only where it takes clicks; the base follows the pointer for
// every control.
TEST(Clickable, HoveringFollowsThePointerWhereTheControlTakesClicks)
{
    // The events go straight to the widget, so the result does not depend on where the real
    // pointer is, and the controls need not be on screen.
    const auto enter = [](QWidget* widget) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(widget, &event);
    };
    const auto leave = [](QWidget* widget) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    };
    BackButton back("Tasks", {});
    GroupName link("web", std::nullopt, [] {});
    // This one has a callback just as the link above does. Only the name differs, so it is the
    // name "#p0" that makes it take no clicks.
    GroupName plain("#p0", std::nullopt, [] {});
    ItemMarker idea(ItemKind::idea, false, std::nullopt, [] {});
    for (Clickable* control : std::initializer_list<Clickable*>{&back, &link}) {
        enter(control);
        EXPECT_TRUE(control->hovering());
        leave(control);
        EXPECT_FALSE(control->hovering());
    }
    for (Clickable* control : std::initializer_list<Clickable*>{&plain, &idea}) {
        enter(control);
        EXPECT_FALSE(control->hovering());
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
    }
    // An open idea's marker only shows a picture: screen readers pass over it, and not over a
    // task's marker beside it.
    QWidget host;
    auto* shownIdea = new ItemMarker(
        ItemKind::idea, false, std::nullopt, [] {}, &host);
    auto* shownTask = new ItemMarker(
        ItemKind::todo, false, std::nullopt, [] {}, &host);
    // Qt also reports a widget that is not on screen as invisible, so the host must be shown for
    // the two markers to differ.
    host.show();
    EXPECT_TRUE(accessible(shownIdea)->state().invisible);
    EXPECT_FALSE(accessible(shownTask)->state().invisible);
}

// A row is a check box named by its words as shown, without tag syntax, checked when done; its
// marker is named for that row. An idea's row is a list item.
TEST(Clickable, ARowIsACheckBoxNamedByItsWordsAndItsMarkerByTheRow)
{
    struct Case {
        const char* text;
        ItemKind kind;
        bool done;
        QAccessible::Role role;
        QString name;
        QString marker;
    };
    // In the first case the asterisks and both tags go, which leaves "Buy milk", and the marker
    // puts its action in front: "Complete" for an open task, "Reopen" for a done one. An idea's
    // marker does nothing, so its name is empty.
    const Case cases[] = {
        {"Buy **milk** #p1 #errand", ItemKind::todo, false, QAccessible::CheckBox, "Buy milk",
         "Complete Buy milk"},
        {"Buy milk #p1", ItemKind::todo, true, QAccessible::CheckBox, "Buy milk",
         "Reopen Buy milk"},
        {"Try a new font #idea", ItemKind::idea, false, QAccessible::ListItem, "Try a new font",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int toggled = 0;
        Item item;
        item.kind = c.kind;
        item.status = c.done ? ItemStatus::done : ItemStatus::open;
        item.text = c.text;
        ItemRow row(item, {.onToggle = [&toggled] { ++toggled; }});
        // The row is never shown or put in a layout, so it gets its size by hand: a fixed width
        // and the height it asks for.
        row.resize(320, row.sizeHint().height());
        QAccessibleInterface* told = accessible(&row);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), c.role);
        EXPECT_EQ(told->text(QAccessible::Name), c.name);
        EXPECT_EQ(told->state().checkable, c.role == QAccessible::CheckBox);
        EXPECT_EQ(told->state().checked, c.done);
        EXPECT_EQ(row.marker()->accessibleName(), c.marker);
        // An idea's row is no check box, so there is no toggle to try.
        if (c.role != QAccessible::CheckBox) continue;
        // Assistive technology's toggle ticks the row, as Space does on the selected row.
        told->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(toggled, 1);
    }
}

// Tab onto a row selects it, so that the list's keys act on it; Space and Return are left to
// the list.
TEST(Clickable, TabOntoARowSelectsItAndLeavesItsKeysToTheList)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    int selected = 0;
    Item item;
    item.text = "Buy milk";
    auto* row = new ItemRow(item, {.onToggle = [] {}, .onSelect = [&selected] { ++selected; }});
    column->addWidget(row);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), row);
    // Counted rather than flagged, so that a row that selects itself twice for one Tab press
    // fails.
    EXPECT_EQ(selected, 1);
    // The row has focus but does not claim the keys. Were this true, Space and Return would be
    // kept from the list that acts on the selected row.
    EXPECT_FALSE(Clickable::takesKeysNow(row));
    QTest::keyClick(row, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), row->marker());
    // The marker inside the row is the opposite case: once a second Tab has reached it, Space and
    // Return press it.
    EXPECT_TRUE(Clickable::takesKeysNow(row->marker()));
}

}  // namespace
