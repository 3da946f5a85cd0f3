#include "../Panel/SteppedTimers.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"
#include "TaskRows/CardFade.h"
#include "TaskRows/CardLeave.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A card's place in the panel, drawn with the card or, without it, with what leaves from
    // there; the place drawn before goes once the new one is made, as when a line is redrawn.
    QWidget* place(const QString& key, bool withCard)
    {
        auto* made = new QWidget(&panel);
        auto* column = new QVBoxLayout(made);
        column->setContentsMargins(0, 0, 0, 0);
        column->setAlignment(Qt::AlignTop);
        if (withCard) {
            auto* label = new QLabel("Focus Now");
            label->setFixedHeight(40);
            column->addWidget(new CardFade(key, label));
        } else if (QWidget* leaving = CardFade::leaving(key)) {
            column->addWidget(leaving);
        }
        delete m_place;
        m_place = made;
        made->setGeometry(0, 0, 300, 100);
        made->show();
        turn();
        return made;
    }

    static QWidget* leavingIn(QWidget* place) { return place->findChild<QWidget*>("leavingCard"); }

    QWidget* m_place = nullptr;

    support::SteppedTimers timers;
    bool reduce = false;
    QWidget panel;
};

TEST_F(CardFadeTest, aCardThatLeavesFadesOutWhereItStoodAndGoesWhenDone)
{
    const QString key = "placement\nr/web";
    struct Case {
        bool reduce;
        // The fade's length, and whether its room closes with it.
        std::chrono::milliseconds length;
        bool closes;
    };
    for (const Case c : {Case{false, Tween::springDuration, true}, Case{true, 200ms, false}}) {
        SCOPED_TRACE(c.reduce ? "reduced motion" : "motion");
        reduce = c.reduce;
        place(key, true);
        timers.advance(400ms);
        QWidget* drawn = place(key, false);
        CardLeave* leave = CardLeave::find(key);
        ASSERT_NE(leave, nullptr);
        ASSERT_NE(leavingIn(drawn), nullptr);
        EXPECT_EQ(leavingIn(drawn)->height(), 40);
        EXPECT_EQ(leave->opacity(), 1);

        timers.advance(48ms);
        EXPECT_GT(leave->opacity(), 0);
        EXPECT_LT(leave->opacity(), 1);
        const int room = leavingIn(drawn)->height();
        if (c.closes) {
            EXPECT_LT(room, 40);
            EXPECT_GT(room, 0);
        } else {
            EXPECT_EQ(room, 40);
        }
        // Its place drawn again while it leaves: it goes on from where it stood.
        const double opacity = leave->opacity();
        drawn = place(key, false);
        EXPECT_EQ(CardLeave::find(key), leave);
        ASSERT_NE(leavingIn(drawn), nullptr);
        EXPECT_EQ(leavingIn(drawn)->height(), room);
        timers.advance(Tween::frame);
        EXPECT_LT(leave->opacity(), opacity);

        timers.advance(c.length);
        EXPECT_EQ(CardLeave::find(key), nullptr);
        turn();
        EXPECT_EQ(leavingIn(drawn), nullptr);
        // Gone for good: its place drawn again draws nothing.
        EXPECT_EQ(leavingIn(place(key, false)), nullptr);
    }
}

TEST_F(CardFadeTest, aCardBackWhileLeavingIsWholeAtOnceAndEndingAllLeavesNothing)
{
    const QString key = "round\nr/TESTING.md";
    place(key, true);
    timers.advance(400ms);
    place(key, false);
    timers.advance(48ms);
    ASSERT_NE(CardLeave::find(key), nullptr);
    QWidget* back = place(key, true);
    EXPECT_EQ(CardLeave::find(key), nullptr);
    auto* whole = back->findChild<CardFade*>();
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->fresh());
    EXPECT_EQ(whole->opacity(), 1);
    turn();
    EXPECT_EQ(leavingIn(back), nullptr);

    // Ended early, as when the app quits or the panel is reset: nothing stays drawn, nothing
    // fades on.
    QWidget* drawn = place(key, false);
    ASSERT_NE(leavingIn(drawn), nullptr);
    CardFade* coming = card("squash\nr/PLAN.md\nShip");
    ASSERT_TRUE(coming->fading());
    CardFade::finishAll();
    EXPECT_EQ(CardLeave::find(key), nullptr);
    EXPECT_FALSE(coming->fading());
    EXPECT_EQ(coming->opacity(), 1);
    turn();
    EXPECT_EQ(leavingIn(drawn), nullptr);
}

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
