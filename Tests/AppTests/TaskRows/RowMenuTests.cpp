#include "../Tasks/ControllerFixture.h"
#include "../Tasks/TaskFixture.h"
#include "FakeItemActions.h"
#include "MenuSupport.h"

#include "Panel/Clickable.h"
#include "Rows/ItemMarker.h"
#include "Rows/ItemRow.h"
#include "TaskRows/RowViewsFactory.h"
#include "TaskRows/TaskRow.h"
#include "TaskRows/TriageLine.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// The menus of real rows, made by the real factory over recorded item actions. A row's menu
// opens without waiting; the row may be rebuilt or deleted while the menu is open, and the
// entries then still act on the item or do nothing, never on a gone row.
class RowMenuTest : public ControllerTest {
protected:
    void SetUp() override
    {
        startLibrary();
        settle([this] { return library->snapshot() != nullptr; });
        make();
        views = RowViewsFactory::make(itemActions, nullptr);
        actions.finishRow = [this](const IndexedItem& item, const TaskList::Group& home,
                                   const TaskList&) {
            ticked << item.item.text + " in " + home.title;
        };
    }

    void list(std::vector<IndexedItem> rows)
    {
        auto made = std::make_shared<TaskList>();
        made->groups.push_back(group("app", {section("Now", "TODO.md", std::move(rows))}));
        shown = controller->shownState().wrapped(made);
    }

    TaskRow* row(const IndexedItem& item)
    {
        auto* made = new TaskRow(item, *controller, shown, "r/app", false, std::nullopt, actions,
                                 views, &host);
        made->resize(360, made->sizeHint().height());
        host.show();
        made->show();
        return made;
    }

    // Right-clicks `at` and gives back the menu that opened.
    static QMenu* rightClick(QWidget* at)
    {
        const QPoint inside = at->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, inside, at->mapToGlobal(inside));
        QApplication::sendEvent(at, &click);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Chooses the entry titled `title` of the open menu with the mouse.
    static void chooseOpen(QMenu* menu, const QString& title)
    {
        QAction* action = menuEntry(*menu, title);
        ASSERT_NE(action, nullptr) << title.toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QPoint at = menu->actionGeometry(action).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    }

    QWidget host;
    FakeItemActions itemActions;
    std::shared_ptr<const ShownList> shown;
    TaskRowActions actions;
    TaskRowViews views;
    QStringList ticked;
};

TEST_F(RowMenuTest, TheItemMenuOutlivesTheRowItOpenedOn)
{
    const IndexedItem item = task("TODO.md", 0, "a task");
    list({item});
    for (const bool deleteRow : {false, true}) {
        SCOPED_TRACE(deleteRow ? "the row is deleted" : "the row builds its line again");
        ticked.clear();
        QPointer<TaskRow> shownRow = row(item);
        QPointer<ItemRow> line = shownRow->itemRow();
        QPointer<QMenu> menu = rightClick(line);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), "itemMenu");

        // The pick of a focus builds the row's line again: the row the menu opened on goes.
        controller->focusQueue().setPicking(QString("today"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return line.isNull(); }));
        if (deleteRow) delete shownRow.data();
        ASSERT_FALSE(menu.isNull());

        // "Complete" still ticks the item in its home group, the menu closes and goes.
        chooseOpen(menu, "Complete");
        EXPECT_EQ(ticked, QStringList{"a task in app"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }));
        controller->focusQueue().setPicking(std::nullopt);
        delete shownRow.data();
    }
}

TEST_F(RowMenuTest, EveryEntryOfAMenuWhoseRowIsGoneActsOnTheItemOrNothing)
{
    const IndexedItem item = task("TODO.md", 0, "copy me #p1", {"p1"});
    list({item});
    const QStringList titles{"Open", "Copy", "Show in Folder"};
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        itemActions.calls.clear();
        QPointer<TaskRow> shownRow = row(item);
        QPointer<QMenu> menu = rightClick(shownRow->itemRow());
        ASSERT_NE(menu, nullptr);
        delete shownRow.data();
        chooseOpen(menu, title);
        EXPECT_EQ(itemActions.calls.size(), 1) << itemActions.calls.join(", ").toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }));
    }
    // Closing the menu of a gone row only closes it.
    QPointer<TaskRow> shownRow = row(item);
    QPointer<QMenu> menu = rightClick(shownRow->itemRow());
    ASSERT_NE(menu, nullptr);
    delete shownRow.data();
    menu->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }));
}

TEST_F(RowMenuTest, ATriageLinesMenuOpensTheFileAfterTheLineIsGone)
{
    const IndexedItem idea = task("TODO.md", 0, "- [ ] sort me", {}, {}, ItemKind::triage);
    list({idea});
    QPointer<TaskRow> shownRow = row(idea);
    ASSERT_NE(shownRow->triageLine(), nullptr);
    QPointer<QMenu> menu = rightClick(shownRow->triageLine());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuTitles(*menu).first(), "Open");
    delete shownRow.data();
    chooseOpen(menu, "Open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].second, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }));
}

// The keyboard that Tab brought to a row's marker stays on the marker when the row builds its
// line again, rather than going to whatever follows the old one.
TEST_F(RowMenuTest, TheKeyboardStaysOnTheMarkerWhenTheLineIsBuiltAgain)
{
    const IndexedItem item = task("TODO.md", 0, "a task");
    list({item});
    TaskRow* shownRow = row(item);
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    host.setFocus();
    QTest::keyClick(&host, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), shownRow->itemRow());
    QTest::keyClick(shownRow->itemRow(), Qt::Key_Tab);
    QPointer<ItemMarker> marker = shownRow->itemRow()->marker();
    ASSERT_EQ(QApplication::focusWidget(), marker.data());

    controller->focusQueue().setPicking(QString("today"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return marker.isNull(); }));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == shownRow->itemRow()->marker(); }));
    EXPECT_TRUE(Clickable::takesKeysNow(shownRow->itemRow()->marker()));
    controller->focusQueue().setPicking(std::nullopt);
}

}  // namespace
