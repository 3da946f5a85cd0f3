/*
 * Follows a test round's card from opening to the end of its fade. Opening a round puts a card
 * under both sections of the test file; clearing it swaps those cards for leaving views, which
 * shrink and fade as the test steps the timers. Each change is followed by a drain before the
 * widgets are looked at.
 */
#include "GroupLinesFixture.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"
#include "TaskRows/CardFade.h"
#include "TaskRows/CardLeave.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace std::chrono_literals;

namespace {

class LeavingCardsTest : public GroupLinesTest {
protected:
    // Runs before the base fixture's members are destroyed, so fades are finished while the timers
    // still exist.
    ~LeavingCardsTest() override { CardFade::finishAll(); }

    static QList<QWidget*> leaving(const QWidget& drawn)
    {
        QList<QWidget*> shown;
        // Asks isHidden rather than isVisible, so a view counts unless it was itself hidden,
        // whatever its parents' state.
        for (QWidget* view : drawn.findChildren<QWidget*>(QStringLiteral("leavingCard")))
            if (!view->isHidden()) shown << view;
        return shown;
    }
};

TEST_F(LeavingCardsTest, TheTestRoundCardFadesOutOfTheSectionsItStoodIn)
{
    auto drawn = lines(fixture());
    MotionEnvironment::set(drawn.get(), timers, [] { return false; });
    controller->editors().openRound({"r", "app/TESTING.md"});
    answered();
    drain();
    ASSERT_TRUE(controller->editors().round());
    // Under both sections of the test file.
    ASSERT_EQ(drawn->findChildren<CardFade*>().size(), 2);
    timers.advance(400ms);
    const int height = drawn->findChildren<CardFade*>().at(0)->height();
    ASSERT_GT(height, 0);

    controller->editors().setRound(std::nullopt);
    drain();
    EXPECT_TRUE(drawn->findChildren<CardFade*>().isEmpty());
    // The key joins the folder "r" and the file's path, not a section, so one CardLeave serves
    // both leaving views.
    const QString key = QStringLiteral("round\nr/app/TESTING.md");
    ASSERT_NE(CardLeave::find(key), nullptr);
    ASSERT_EQ(leaving(*drawn).size(), 2);
    EXPECT_EQ(leaving(*drawn).at(0)->height(), height);
    timers.advance(Tween::frame * 3);
    EXPECT_LT(leaving(*drawn).at(0)->height(), height);
    EXPECT_LT(CardLeave::find(key)->opacity(), 1);
    timers.advance(Tween::springDuration);
    drain();
    EXPECT_EQ(CardLeave::find(key), nullptr);
    EXPECT_TRUE(leaving(*drawn).isEmpty());
}

}  // namespace
