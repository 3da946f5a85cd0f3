#include "../Panel/SteppedTimers.h"

#include "Panel/MotionEnvironment.h"
#include "TaskRows/CardFade.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace quorlen;
using namespace std::chrono_literals;

namespace {

class CardFadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MotionEnvironment::set(&panel, timers, [this] { return reduce; });
        panel.resize(300, 200);
        panel.show();
    }

    CardFade* card(const QString& key)
    {
        auto* made = new CardFade(key, new QLabel("Focus Now"), &panel);
        made->show();
        return made;
    }

    static void turn()
    {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    support::SteppedTimers timers;
    bool reduce = false;
    QWidget panel;
};

TEST_F(CardFadeTest, aCardThatComesFadesInWithinTheListSpring)
{
    CardFade* first = card("placement\nr/web");
    EXPECT_TRUE(first->fresh());
    EXPECT_TRUE(first->fading());
    EXPECT_EQ(first->opacity(), 0);
    timers.advance(48ms);
    EXPECT_GT(first->opacity(), 0.3);
    EXPECT_LT(first->opacity(), 1);
    timers.advance(400ms);
    EXPECT_FALSE(first->fading());
    EXPECT_EQ(first->opacity(), 1);
}

TEST_F(CardFadeTest, theSameCardDrawnAgainDoesNotFadeASecondTime)
{
    CardFade* first = card("round\nr/TESTING.md");
    timers.advance(400ms);
    // Drawn again while the first view is on screen, or just after it went.
    CardFade* again = card("round\nr/TESTING.md");
    EXPECT_FALSE(again->fresh());
    EXPECT_EQ(again->opacity(), 1);
    delete first;
    delete again;
    CardFade* replaced = card("round\nr/TESTING.md");
    EXPECT_FALSE(replaced->fresh());
    delete replaced;
    turn();
    // Once it has gone for good, it comes with a fade again.
    EXPECT_TRUE(card("round\nr/TESTING.md")->fresh());
}

TEST_F(CardFadeTest, withReducedMotionTheFadeCarriesItsOwnEaseOutOfAFifthOfASecond)
{
    reduce = true;
    CardFade* fading = card("squash\nr/PLAN.md\nShip");
    ASSERT_TRUE(fading->fading());
    timers.advance(96ms);
    // Ease-out: past the middle of the way before the middle of the time.
    EXPECT_GT(fading->opacity(), 0.6);
    timers.advance(112ms);
    EXPECT_FALSE(fading->fading());
    EXPECT_EQ(fading->opacity(), 1);
}

}  // namespace
