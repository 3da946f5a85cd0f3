/*
 * Checks the small parts around the lists: text capped to the panel's height, slices of a card,
 * the pinned card and the link to all tasks. CappedText is tested through a fixture whose panel
 * carries both a PanelHeight and a MotionEnvironment, which the text finds by way of its parent.
 * Both have to be set before the text is made and shown. Wheel events then drive its scrolling,
 * and SteppedTimers move its bounce forward without real waiting.
 */
#include "../Panel/SteppedTimers.h"

#include "Panel/MotionEnvironment.h"
#include "Settings/SettingsType.h"
#include "TaskRows/CappedText.h"
#include "TaskRows/CardSlice.h"
#include "TaskRows/PanelHeight.h"
#include "TaskRows/PinnedCard.h"
#include "TaskRows/ProjectAllLink.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quorlen {
namespace {

TEST(CappedText, theCapFollowsThePanelAndNeverFallsBelowItsFloor)
{
    // These rows fit half the panel less 96, with the 96 growing in step with the base size. 720
    // at 13 gives 360 - 96 = 264, and at 26 it gives 360 - 192 = 168. 300 at 13 gives 150 - 96 =
    // 54, which is raised to the floor of 60.
    for (const auto& [panel, base, cap] : std::vector<std::tuple<qreal, qreal, qreal>>{
             {720, 13, 264}, {400, 13, 104}, {300, 13, 60}, {100, 13, 60}, {720, 26, 168}})
        EXPECT_DOUBLE_EQ(CappedText::cap(panel, base), cap) << panel << " " << base;
}

TEST(CappedText, thePanelHeightComesFromTheNearestWidgetAbove)
{
    QWidget panel;
    QWidget middle(&panel);
    QWidget inner(&middle);
    // No widget above has a height yet, so the standard one is used.
    EXPECT_EQ(PanelHeight::of(&inner), PanelHeight::standard);
    PanelHeight::set(&panel, 400);
    // The middle widget has none of its own, so the search goes on up to the panel. Once the
    // middle one gets 500, the nearer value wins.
    EXPECT_EQ(PanelHeight::of(&inner), 400);
    PanelHeight::set(&middle, 500);
    EXPECT_EQ(PanelHeight::of(&inner), 500);
}

// A block of fixed height standing for the text.
QWidget* block(int height)
{
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    return widget;
}

class CappedTextTest : public ::testing::Test {
protected:
    QWidget panel;
    qreal cap = 0;
    support::SteppedTimers timers;
    bool reduce = false;

    void SetUp() override
    {
        // The flag is read through the fixture at each call, so a test can switch reduced motion
        // on after this.
        MotionEnvironment::set(&panel, timers, [this] { return reduce; });
        // The cap follows this 400, not the 800 the panel is resized to below.
        PanelHeight::set(&panel, 400);
        cap = CappedText::cap(400, SettingsType::base());
        panel.resize(300, 800);
    }

    CappedText& show(bool open, int height)
    {
        // The panel is its parent and deletes it, so the reference handed back lives as long as
        // the fixture's panel.
        auto* text = new CappedText(open, block(height), &panel);
        text->setGeometry(0, 0, 300, text->sizeHint().height());
        panel.show();
        // An ASSERT can't be used here, because it returns without a value and this method has to
        // return a text.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
        text->adjustSize();
        return *text;
    }

    // One notch of the wheel per step; down for negative steps.
    void wheel(CappedText& text, int steps)
    {
        // The viewport is the widget inside a scroll area that receives the wheel, so the events
        // are sent straight to it.
        QWidget* viewport = text.scroller()->viewport();
        const QPointF at(10, 10);
        for (int step = 0; step < std::abs(steps); ++step) {
            QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(),
                              QPoint(0, steps < 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
        }
    }
};

TEST_F(CappedTextTest, closedItDrawsItsContentUnchangedHoweverLong)
{
    CappedText& text = show(false, 2000);
    // Without a scroller nothing limits the height, so all 2000 pixels are drawn.
    EXPECT_FALSE(text.scroller());
    EXPECT_EQ(text.height(), 2000);
    EXPECT_FALSE(text.fading());
}

TEST_F(CappedTextTest, openedAndShortItIsAsHighAsItsContentAndDoesNotFade)
{
    CappedText& text = show(true, 40);
    ASSERT_TRUE(text.scroller());
    // The cap never falls below 60, so 40 always fits; the scroller shrinks to its content and is
    // at its end from the start.
    EXPECT_EQ(text.scroller()->height(), 40);
    EXPECT_TRUE(text.atEnd());
    EXPECT_FALSE(text.fading());
}

TEST_F(CappedTextTest, openedAndTallItIsCapHighAndFadesUntilScrolledToTheEnd)
{
    CappedText& text = show(true, 600);
    ASSERT_TRUE(text.scroller());
    // The cap may be a fraction while widget heights are whole pixels, so it is rounded up.
    EXPECT_EQ(text.scroller()->height(), int(std::ceil(cap)));
    EXPECT_TRUE(text.fading());
    wheel(text, -20);
    EXPECT_TRUE(text.atEnd());
    EXPECT_FALSE(text.fading());
    // One notch back from the end brings the fade in again, so it follows the position and is not
    // switched off for good.
    wheel(text, 1);
    EXPECT_TRUE(text.fading());
}

TEST_F(CappedTextTest, tallTextGivesPastItsEndAndSpringsBackOnThePanelsTimers)
{
    using namespace std::chrono_literals;
    CappedText& text = show(true, 600);
    wheel(text, -40);  // to the end, and past it
    ASSERT_TRUE(text.atEnd());
    // Negative values lift the text up past its end, positive ones push it down past its top. The
    // amount is limited by bounceReach, however many notches are left over.
    EXPECT_LT(text.bounce(), 0);  // lifted past its end
    EXPECT_GE(text.bounce(), -CappedText::bounceReach);
    EXPECT_TRUE(text.bouncing());
    // Part of the way back: after 64 ms the text is still lifted, and after 464 ms in all it rests
    // at exactly 0.
    timers.advance(64ms);
    EXPECT_LT(text.bounce(), 0);
    timers.advance(400ms);
    EXPECT_FALSE(text.bouncing());
    EXPECT_EQ(text.bounce(), 0);
    // Past the top it gives downwards.
    wheel(text, 60);
    EXPECT_GT(text.bounce(), 0);
    timers.advance(400ms);
    EXPECT_EQ(text.bounce(), 0);
}

TEST_F(CappedTextTest, textThatFitsOrReducedMotionNeverBounces)
{
    CappedText& fits = show(true, 40);
    wheel(fits, -5);
    wheel(fits, 5);
    EXPECT_EQ(fits.bounce(), 0);
    EXPECT_FALSE(fits.bouncing());

    // Changed between the two texts on the same panel. The tall one must still scroll to its end
    // and leave out only the bounce.
    reduce = true;
    CappedText& tall = show(true, 600);
    wheel(tall, -40);
    EXPECT_TRUE(tall.atEnd());
    EXPECT_EQ(tall.bounce(), 0);
    EXPECT_FALSE(tall.bouncing());
}

TEST(CardSlice, fillsRoundedOnlyWhereTheCardBeginsOrEnds)
{
    const QRectF rect(0, 0, 100, 40);
    // A point just inside each corner is filled only when that corner is square.
    for (const auto& [top, bottom] : std::vector<std::pair<bool, bool>>{
             {false, false}, {true, false}, {false, true}, {true, true}}) {
        const QPainterPath fill = CardSlice::fill(rect, top, bottom);
        EXPECT_EQ(fill.contains(QPointF(1, 1)), !top);
        EXPECT_EQ(fill.contains(QPointF(99, 1)), !top);
        EXPECT_EQ(fill.contains(QPointF(1, 39)), !bottom);
        EXPECT_EQ(fill.contains(QPointF(99, 39)), !bottom);
        // The middle is filled in all four cases, so an empty path can't pass for a rounded one.
        EXPECT_TRUE(fill.contains(QPointF(50, 20)));
    }
}

TEST(CardSlice, stretchesItsLineAcrossAndLetsClicksThroughTheEdge)
{
    auto* line = new QPushButton(QStringLiteral("Line"));
    int clicks = 0;
    QObject::connect(line, &QPushButton::clicked, [&] { ++clicks; });
    CardSlice slice(line, true, false);
    slice.resize(300, 40);
    slice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slice));
    EXPECT_EQ(line->width(), 300);
    // The press has to reach the line through whatever the slice draws around it; an edge that
    // kept the mouse for itself would leave the count at 0.
    QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
    EXPECT_EQ(clicks, 1);
}

TEST(PinnedCard, holdsItsContentUnchanged)
{
    auto* content = new QLabel(QStringLiteral("Project"));
    PinnedCard card(content);
    card.resize(200, 60);
    card.show();
    EXPECT_EQ(card.content(), content);
    // The content fills the whole card, with no margin taken from it.
    EXPECT_EQ(content->geometry(), card.rect());
}

TEST(ProjectAllLink, turnsFromDimToTextUnderThePointerAndRunsItsAction)
{
    QWidget window;
    window.resize(300, 100);
    int runs = 0;
    auto* link = new ProjectAllLink(
        QStringLiteral("All tasks"), QStringLiteral("Show all tasks"), [&] { ++runs; }, &window);
    link->move(10, 10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(link->toolTip(), QStringLiteral("Show all tasks"));
    EXPECT_GE(link->height(), 24);
    EXPECT_EQ(link->shownColour(), Palette::Name::dim);
    QTest::mouseMove(link, link->rect().center());
    // Enter and Leave are sent by hand, so the colour check does not depend on where the platform
    // has the real pointer.
    QEnterEvent enter(link->rect().center(), link->mapToGlobal(link->rect().center()),
                      link->mapToGlobal(link->rect().center()));
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->shownColour(), Palette::Name::text);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_EQ(link->shownColour(), Palette::Name::dim);
    // The arrow's end of the rectangle takes clicks as well as the title.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 2, link->height() / 2));
    // The click two pixels from the right edge ran the action once, and the hover events before it
    // ran nothing.
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace quorlen
