#include "Panel/DockedFrame.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// The cases are written as the window system of the original design gives them: origin at the
// bottom left, y growing upward. They are turned into our y-down space on a screen this tall.
constexpr double screenHeight = 1000;

QRectF down(double x, double y, double w, double h)
{
    return {x, screenHeight - (y + h), w, h};
}

// A visible frame with a 25 pt bar on top and a 40 pt dock below, y-up.
const QRectF visible = down(0, 40, 1440, 935);

TEST(DockedFrame, dockedFrameTakesTheEdgeAndTheFullHeight)
{
    EXPECT_EQ(DockedFrame::frame(visible, true, 420), down(0, 40, 420, 935));
    EXPECT_EQ(DockedFrame::frame(visible, false, 420), down(1020, 40, 420, 935));
    EXPECT_EQ(DockedFrame::frame(visible, true, 2000), visible);
    EXPECT_EQ(DockedFrame::frame(visible, false, 2000), visible);
}

TEST(DockedFrame, staysDockedWithinHalfAPoint)
{
    struct Case {
        QRectF frame;
        bool left;
        bool docked;
    };
    const Case cases[] = {
        {down(0, 40, 420, 935), true, true},
        {down(0, 40, 420, 934.51), true, true},  // top 0.49 pt low
        {down(0, 40, 420, 934.5), true, false},  // top 0.5 pt low
        {down(0, 40, 420, 935.5), true, false},  // top 0.5 pt high
        {down(0, 40.49, 420, 934.51), true, true},
        {down(0, 40.5, 420, 934.5), true, false},  // bottom 0.5 pt high
        {down(0.49, 40, 600, 935), true, true},    // another width at the same edge
        {down(0.5, 40, 600, 935), true, false},
        {down(0, 40, 420, 935), false, false},  // at the left edge, asked about the right
        {down(1020, 40, 420, 935), false, true},
        {down(840, 40, 600.4, 935), false, true},
        {down(840, 40, 599.5, 935), false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DockedFrame::staysDocked(c.frame, visible, c.left), c.docked) << c.frame.y();
}

TEST(DockedFrame, shortenedKeepsTheBottomOnTheVisibleFrame)
{
    const QRectF inside = down(100, 40, 400, 600);
    EXPECT_EQ(DockedFrame::shortened(inside, visible), inside);
    const QRectF above = down(100, 300, 400, 600);
    EXPECT_EQ(DockedFrame::shortened(above, visible), above);
    // 900 pt tall, the top 100 pt above the visible bottom: 320 pt from the visible bottom.
    EXPECT_EQ(DockedFrame::shortened(down(100, 40 + 100 - 900, 400, 900), visible),
              down(100, 40, 400, 320));
    // The top 500 pt above the visible bottom stays where it is.
    EXPECT_EQ(DockedFrame::shortened(down(100, 40 + 500 - 900, 400, 900), visible),
              down(100, 40, 400, 500));
    // 200 pt wholly below the visible frame.
    EXPECT_EQ(DockedFrame::shortened(down(100, -300, 400, 200), visible), down(100, 40, 400, 200));
    // 2000 pt on a 900 pt visible frame.
    const QRectF small = down(0, 40, 1440, 900);
    const QRectF tall = DockedFrame::shortened(down(0, -100, 400, 2000), small);
    EXPECT_EQ(tall, small.adjusted(0, 0, 400 - 1440, 0));
    EXPECT_LE(tall.height(), 900);
}

TEST(DockedFrame, topAtMovesTheTopAndKeepsTheBottom)
{
    const QRectF frame = down(100, 200, 400, 500);  // top at y-up 700
    EXPECT_EQ(DockedFrame::frame(frame, screenHeight - 800, visible), down(100, 200, 400, 600));
    // Above the visible top (y-up 975): stops there.
    EXPECT_EQ(DockedFrame::frame(frame, screenHeight - 2000, visible), down(100, 200, 400, 775));
    // Below the bottom: min(height, 320) tall.
    EXPECT_EQ(DockedFrame::frame(frame, screenHeight - 0, visible), down(100, 200, 400, 320));
    // A frame shorter than 320 pt grows but does not shrink.
    const QRectF low = down(100, 200, 400, 100);
    EXPECT_EQ(DockedFrame::frame(low, screenHeight - 250, visible), low);
    EXPECT_EQ(DockedFrame::frame(low, screenHeight - 450, visible), down(100, 200, 400, 250));
}

TEST(DockedFrame, squareCornersAreOnTheScreenEdge)
{
    const DockedFrame::Corners full{.topLeft = true,
                                    .topRight = false,
                                    .bottomLeft = true,
                                    .bottomRight = false,
                                    .flushTop = true,
                                    .flushBottom = true};
    EXPECT_EQ(DockedFrame::squareCorners(down(0, 40, 420, 935), visible, true), full);
    DockedFrame::Corners shorter = full;
    shorter.flushTop = false;
    EXPECT_EQ(DockedFrame::squareCorners(down(0, 40, 420, 925), visible, true), shorter);
    EXPECT_EQ(DockedFrame::squareCorners(down(1020, 40.5, 420, 934.5), visible, false),
              (DockedFrame::Corners{
                  .topRight = true, .bottomRight = true, .flushTop = true, .flushBottom = true}));
    EXPECT_FALSE(DockedFrame::squareCorners(down(0, 40.6, 420, 900), visible, true).flushBottom);
    EXPECT_EQ(DockedFrame::Corners::rounded(), DockedFrame::Corners{});
}

}  // namespace
