/*
 * Checks the small building blocks of the settings panes one at a time, with no library or
 * preferences behind them. Text helpers are called directly, while widgets are built, clicked or
 * scrolled through QTest and then read back through their accessors. The popup and the list live
 * in a shown parent window, since both checks depend on what is on screen. The list test is one
 * running sequence: each step relies on the rows and the size left by the step before.
 */
#include "Settings/CappedList.h"
#include "Settings/GroupHeading.h"
#include "Settings/InfoButton.h"
#include "Settings/KeyText.h"
#include "Settings/PlusMinus.h"
#include "Settings/StatusDot.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

TEST(BuildingBlocksTest, KeyNamesSayCtrl)
{
    EXPECT_EQ(KeyText::withKey(u"Close"_s, u"W"_s), u"Close (Ctrl+W)"_s);
    EXPECT_EQ(KeyText::withKey(u"Back"_s, u"["_s), u"Back (Ctrl+[)"_s);
}

TEST(BuildingBlocksTest, HeadingWithAndWithoutExplanation)
{
    GroupHeading plain(u"Panel"_s);
    EXPECT_EQ(plain.explanation(), nullptr);
    GroupHeading explained(u"Panel"_s, u"How the panel opens."_s);
    ASSERT_NE(explained.explanation(), nullptr);
    EXPECT_TRUE(explained.explanation()->wordWrap());
    EXPECT_EQ(explained.explanation()->text(), u"How the panel opens."_s);
}

TEST(BuildingBlocksTest, StatusDotTooltipAndHint)
{
    StatusDot detailed(StatusDot::Kind::warn, u"Old"_s, u"Version 1.2 is installed"_s);
    EXPECT_EQ(detailed.toolTip(), u"Version 1.2 is installed"_s);
    EXPECT_EQ(detailed.accessibleDescription(), u"Version 1.2 is installed"_s);
    StatusDot plain(StatusDot::Kind::off, u"Not installed"_s);
    EXPECT_EQ(plain.toolTip(), u"Not installed"_s);
    EXPECT_EQ(plain.accessibleDescription(), QString());
}

TEST(BuildingBlocksTest, PlusMinusWaitsForSomethingToRemove)
{
    int added = 0;
    int removed = 0;
    PlusMinus buttons([&] { ++added; }, [&] { ++removed; });
    buttons.setCanRemove(false);
    QTest::mouseClick(buttons.addButton(), Qt::LeftButton);
    QTest::mouseClick(buttons.removeButton(), Qt::LeftButton);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(buttons.addButton()->toolTip(), u"Add"_s);
    EXPECT_EQ(buttons.removeButton()->toolTip(), u"Remove"_s);
    buttons.setCanRemove(true);
    QTest::mouseClick(buttons.removeButton(), Qt::LeftButton);
    EXPECT_EQ(removed, 1);
}

TEST(BuildingBlocksTest, InfoButtonTogglesItsPopup)
{
    QWidget window;
    auto* info = new InfoButton(u"What this does."_s, &window);
    window.show();
    EXPECT_EQ(info->toolTip(), u"More about this"_s);
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_TRUE(info->showing());
    info->popup()->hide();
    EXPECT_FALSE(info->showing());
}

// The label starts without a parent; its fixed height lets the list test predict sums exactly.
QWidget* rowOf(int height)
{
    auto* row = new QLabel(u"row"_s);
    row->setFixedHeight(height);
    return row;
}

TEST(BuildingBlocksTest, CappedListGrowsToItsCapThenScrollsWithFades)
{
    QWidget window;
    window.resize(300, 600);
    auto* list = new CappedList(160, &window);
    // No layout manages the window, so the list's geometry is set by hand here and again once it
    // has grown.
    list->setGeometry(0, 0, 300, list->sizeHint().height());
    window.show();
    EXPECT_EQ(list->sizeHint().height(), 1);
    list->addRow(rowOf(40));
    list->addRow(rowOf(40));
    // Two rows of 40 make 80, and the list itself adds the other 8.
    EXPECT_EQ(list->sizeHint().height(), 88);
    for (int i = 0; i < 6; ++i) list->addRow(rowOf(40));
    // Eight rows need at least 320, so the hint stops at the cap of 160.
    EXPECT_EQ(list->sizeHint().height(), 160);
    list->resize(300, 160);
    // The scroll range follows from a later layout pass, so the test waits for it before reading
    // the edges.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->verticalScrollBar()->maximum() > 0; }));
    // The first flag means more rows above, the second more below.
    EXPECT_EQ(list->more(), (CappedListEdges{false, true}));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    EXPECT_EQ(list->more(), (CappedListEdges{true, true}));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    EXPECT_EQ(list->more(), (CappedListEdges{true, false}));
}

}  // namespace
}  // namespace quorlen
