#pragma once

#include "Panel/Palette.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace quorlen {

// The state mark of a post: an open circle for a draft, a half-filled one for a draft whose
// page is already built (a live draft), a filled one in the published colour for a published
// post. Drawn in an 18-point-wide frame at the leading edge of a post's line.
struct PostMark {
    static constexpr int kFrame = 18;
    static constexpr int kSize = 12;

    static QString symbol(bool draft, bool live);
    static Palette::Name colour(bool draft);
    // Draws the mark in the frame whose top-left corner is `at`.
    static void draw(QPainter& painter, const QPointF& at, bool draft, bool live, Look look);
};

}  // namespace quorlen
