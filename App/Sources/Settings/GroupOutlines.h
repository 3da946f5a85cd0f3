#pragma once

#include <QRectF>

#include <vector>

namespace quorlen {

// The rounded outlines around a pane's groups of rows, from the rows' frames: rows less than
// 25 apart (or overlapping) share one outline; rows without height never form or widen one.
namespace GroupOutlines {

constexpr double joinGap = 25;
constexpr double margin = 10;
constexpr double radius = 10;

// The groups, top to bottom.
std::vector<QRectF> groups(std::vector<QRectF> frames);
// Where a group's outline is drawn in content `width` wide: 10 beyond the group above and
// below, centred across the content with equal margins; width 0 rather than negative.
QRectF outline(const QRectF& group, double width);

}  // namespace GroupOutlines

}  // namespace quorlen
