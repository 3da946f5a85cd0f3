/*
 * Checks the fade at a scroll area's cut-off edges in two steps: first the static rules on plain
 * numbers, then a fade attached to a real area, where scrolling has to give the same answers. The
 * fixture's viewport is 100 points high, so the content height passed to build alone decides how
 * far the area can scroll.
 */
#include "Rows/CutOffFade.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

TEST(CutOffFade, moreIsOnlyForMoreThanOnePointBelow)
{
    // What is left below is content minus offset minus viewport: 102 - 0 - 100 = 2 counts as more,
    // while 101 leaves exactly 1 and does not.
    EXPECT_FALSE(CutOffFade::more(0, 100, 100));
    EXPECT_FALSE(CutOffFade::more(0, 100, 101));
    EXPECT_TRUE(CutOffFade::more(0, 100, 102));
    EXPECT_FALSE(CutOffFade::more(2, 100, 102));
}

TEST(CutOffFade, theTopFadesOverTheFirstEightPoints)
{
    EXPECT_EQ(CutOffFade::scrolled(-30), 0);
    EXPECT_EQ(CutOffFade::topOpacity(CutOffFade::scrolled(0)), 1);
    // The fade is linear over eight points, so 4 gives 1 - 4/8 = 0.5, which a floating-point
    // number holds exactly.
    EXPECT_EQ(CutOffFade::topOpacity(CutOffFade::scrolled(4)), 0.5);
    EXPECT_EQ(CutOffFade::topOpacity(CutOffFade::scrolled(8)), 0);
    EXPECT_EQ(CutOffFade::topOpacity(CutOffFade::scrolled(300)), 0);
}

class CutOffFadeArea : public ::testing::Test {
protected:
    // Each test must call this first, since the pointers below are null until then.
    void build(int contentHeight)
    {
        area.setFrameShape(QFrame::NoFrame);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        content = new QWidget;
        content->setFixedSize(200, contentHeight);
        button = new QPushButton(QStringLiteral("Row"), content);
        // The button fills y 90 to 99, the last ten points of the unscrolled viewport, so it lies
        // under the bottom band.
        button->setGeometry(0, 90, 200, 10);
        area.setWidget(content);
        area.resize(200, 100);
        fade = fadesWhereCutOff(&area);
        area.show();
    }

    QScrollArea area;
    QWidget* content = nullptr;
    QPushButton* button = nullptr;
    CutOffFade* fade = nullptr;
};

TEST_F(CutOffFadeArea, contentOnePointTallerShowsNoBand)
{
    build(101);
    EXPECT_FALSE(fade->more());
    EXPECT_EQ(fade->scrolled(), 0);
}

TEST_F(CutOffFadeArea, contentTwoPointsTallerShowsTheBandUntilTheEnd)
{
    build(102);
    EXPECT_TRUE(fade->more());
    auto* band = fade->findChild<QVariantAnimation*>(QStringLiteral("bandAnimation"));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->duration(), 150);
    EXPECT_EQ(band->endValue().toReal(), 1.0);
    // The scroll range is 102 - 100 = 2, so this is the very end. The animation's target is
    // checked, not its current value, so the test needn't wait out the 150 ms.
    area.verticalScrollBar()->setValue(2);
    EXPECT_FALSE(fade->more());
    EXPECT_EQ(band->endValue().toReal(), 0.0);
    EXPECT_EQ(fade->scrolled(), 2);
}

TEST_F(CutOffFadeArea, theBandsLetClicksThrough)
{
    build(400);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    ASSERT_TRUE(fade->more());
    EXPECT_TRUE(fade->bottomBand()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(fade->bottomBand()->geometry().contains(QPoint(100, 95)));
    // The click goes to the window, so Qt's hit testing picks the receiver. Sent straight to the
    // button, it would arrive even if the band blocked the pointer.
    QTest::mouseClick(area.windowHandle(), Qt::LeftButton, {}, QPoint(100, 95));
    EXPECT_EQ(clicks, 1);
    area.verticalScrollBar()->setValue(300);
    EXPECT_EQ(fade->scrolled(), 8);
}

}  // namespace
