#include "TaskRows/CardEdge.h"

#include <gtest/gtest.h>

namespace quorlen {
namespace {

// The path's elements as "M x,y", "L x,y" and "C x,y" (the end point of each curve).
std::vector<std::string> outline(const QPainterPath& path)
{
    std::vector<std::string> steps;
    for (int index = 0; index < path.elementCount(); ++index) {
        const QPainterPath::Element element = path.elementAt(index);
        if (element.type == QPainterPath::CurveToDataElement) continue;
        // A curve's end point is its last data element.
        QPointF point(element.x, element.y);
        if (element.isCurveTo()) point = path.elementAt(index + 2);
        const char* kind = element.isMoveTo() ? "M" : element.isLineTo() ? "L" : "C";
        steps.push_back(QStringLiteral("%1 %2,%3")
                            .arg(QString::fromLatin1(kind))
                            .arg(point.x())
                            .arg(point.y())
                            .toStdString());
    }
    return steps;
}

TEST(CardEdge, topOnlyDrawsTheSidesAndTheRoundedTopButNoBottom)
{
    const QPainterPath path = CardEdge{true, false}.path(QRectF(0, 0, 100, 40));
    const std::vector<std::string> expected{
        "M 99.5,12", "L 99.5,40",  // the right side, from under the corner to the bottom
        "M 0.5,40",  "L 0.5,12",   // no bottom edge; the left side up to its corner
        "C 12,0.5",                // the top-left corner
        "L 88,0.5",  "C 99.5,12",  // the top edge and the top-right corner, back at the start
    };
    EXPECT_EQ(outline(path), expected);
}

TEST(CardEdge, slicesOfOneCardJoinWithoutInnerLines)
{
    EXPECT_EQ(outline(CardEdge{false, false}.path(QRectF(0, 0, 100, 40))),
              (std::vector<std::string>{"M 99.5,0", "L 99.5,40", "M 0.5,40", "L 0.5,0"}));
    const std::vector<std::string> whole =
        outline(CardEdge{true, true}.path(QRectF(0, 0, 100, 40)));
    const std::vector<std::string> expected{"M 99.5,12", "L 99.5,28", "C 88,39.5",
                                            "L 12,39.5", "C 0.5,28",  "L 0.5,12",
                                            "C 12,0.5",  "L 88,0.5",  "C 99.5,12"};
    EXPECT_EQ(whole, expected);
}

}  // namespace
}  // namespace quorlen
