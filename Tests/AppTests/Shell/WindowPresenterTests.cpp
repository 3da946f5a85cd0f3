/*
 * Drives a window presenter through toggle, show and close on a clock that moves only when a test
 * moves it, so the delay after a close is exact to the millisecond. The content factory counts its
 * calls, which shows whether reopening builds the content again.
 */
#include "Shell/TransientWindow.h"
#include "Shell/WindowPresenter.h"
#include "Support/FixedClock.h"

#include <QLabel>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

class WindowPresenterTest : public ::testing::Test {
protected:
    support::FixedClock clock{QDateTime({2026, 5, 1}, {12, 0}, QTimeZone::utc())};
    int made = 0;
    WindowPresenter about{"About Quorlen",
                          [this] {
                              ++made;
                              return new QLabel("Quorlen");
                          },
                          true, clock};

    bool visible() const { return about.window() && about.window()->isVisible(); }
    void later(int ms) { clock.set(clock.now().addMSecs(ms)); }
};

TEST_F(WindowPresenterTest, AToggleWithinFourTenthsOfASecondOfClosingDoesNothing)
{
    about.toggle();
    ASSERT_TRUE(visible());
    static_cast<TransientWindow*>(about.window())->closeAsTransient();
    EXPECT_EQ(about.closedAt(), clock.now());
    // The delay runs from the close and includes its end: toggles at 300 and 400 ms do nothing and
    // do not restart it, and the one at 401 ms opens.
    later(300);
    about.toggle();
    EXPECT_FALSE(visible());
    later(100);
    about.toggle();
    EXPECT_FALSE(visible());
    later(1);
    about.toggle();
    EXPECT_TRUE(visible());
    EXPECT_EQ(made, 1);
}

TEST_F(WindowPresenterTest, ToggleClosesAVisibleWindowAndShowIgnoresTheGuard)
{
    about.toggle();
    about.toggle();
    EXPECT_FALSE(visible());
    // The clock has not moved since the close, so a toggle here would fall within the delay.
    about.show();
    EXPECT_TRUE(visible());
    about.show();
    EXPECT_EQ(made, 1);
}

TEST_F(WindowPresenterTest, AStayingWindowKeepsItsPlaceUntilClosed)
{
    about.show();
    auto* window = static_cast<TransientWindow*>(about.window());
    window->staying = true;
    window->stopWatching();
    // Closes the window even though it is marked as staying, and clears that mark.
    window->closeAsTransient();
    EXPECT_FALSE(window->staying);
    EXPECT_FALSE(visible());
}

}  // namespace
