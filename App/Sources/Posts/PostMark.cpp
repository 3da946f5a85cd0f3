#include "Posts/PostMark.h"

#include "Panel/Metrics.h"
#include "Panel/Symbols.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString PostMark::symbol(bool draft, bool live)
{
    if (!draft) return u"circle.fill"_s;
    return live ? u"circle.bottomhalf.filled"_s : u"circle"_s;
}

Palette::Name PostMark::colour(bool draft)
{
    return draft ? Palette::Name::sage : Palette::Name::oak;
}

void PostMark::draw(QPainter& painter, const QPointF& at, bool draft, bool live, Look look)
{
    // Set a little lower than the title's top and off the edge, so it sits on the first line.
    const QRectF box(at.x() + 1, at.y() + Metrics::scaledF(2), kSize, kSize);
    // A bold stroke: the outline reads at the size of small print.
    Symbols::draw(painter, symbol(draft, live), box, Palette::color(colour(draft), look), 1.7);
}

}  // namespace quorlen
