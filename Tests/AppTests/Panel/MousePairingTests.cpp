/*
 * Feeds mouse event types and buttons to a MousePairing and checks which it lets through. Each
 * test starts with a fresh object, because the answer to a release depends on the presses seen
 * before.
 */
#include "Panel/MousePairing.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

constexpr auto press = QEvent::MouseButtonPress;
constexpr auto release = QEvent::MouseButtonRelease;

TEST(MousePairing, AReleaseWithoutItsPressIsDropped)
{
    MousePairing pairing;
    EXPECT_FALSE(pairing.paired(release, Qt::LeftButton));
    EXPECT_TRUE(pairing.paired(press, Qt::LeftButton));
    // The left press doesn't vouch for the right button, and this refusal leaves the left pairing
    // intact.
    EXPECT_FALSE(pairing.paired(release, Qt::RightButton));
    EXPECT_TRUE(pairing.paired(release, Qt::LeftButton));
    EXPECT_FALSE(pairing.paired(release, Qt::LeftButton));
}

TEST(MousePairing, OtherEventsAndButtonsPass)
{
    MousePairing pairing;
    EXPECT_TRUE(pairing.paired(QEvent::MouseMove, Qt::NoButton));
    // A middle release passes without a press, unlike a left one.
    EXPECT_TRUE(pairing.paired(release, Qt::MiddleButton));
    EXPECT_TRUE(pairing.paired(press, Qt::RightButton));
    EXPECT_TRUE(pairing.paired(release, Qt::RightButton));
}

}  // namespace
