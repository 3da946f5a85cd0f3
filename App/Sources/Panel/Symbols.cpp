/*
 * Turns symbol names into filled vector paths. A table maps each name to a function that builds a
 * `Shape` on the 12-unit grid. `path` looks the name up, widens the shape's lines into outlines,
 * merges them with the fills, leaves the cuts open and maps the result into the caller's box;
 * `draw` fills that path with one colour. The table is built on first use and never changed
 * afterwards, while shapes are built anew on each call. `chevron` stands apart from the table and
 * returns a bare line.
 */
#include "Panel/Symbols.h"

#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>
#include <functional>
#include <numbers>

namespace quorlen {

namespace {

// A symbol on the 12-unit grid: lines to stroke and shapes to fill, and shapes cut out of the
// result (the cross of a filled circle).
struct Shape {
    // Centre lines without width; `outlined` widens them by the weight the caller asks for.
    QPainterPath strokes;
    // Areas used as they are, so the weight does not change their size.
    QPainterPath fills;
    // Centre lines too, widened like the strokes before they are left open.
    QPainterPath cuts;
};

using Maker = std::function<Shape()>;

QPainterPath circle(double cx, double cy, double r)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

QPainterPath roundedBox(double x, double y, double w, double h, double r)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, w, h), r, r);
    return p;
}

// Joins the points in order and leaves the line open, so an outline that should close, such as
// "doc", repeats its first point at the end.
QPainterPath line(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            p.moveTo(point);
        else
            p.lineTo(point);
        first = false;
    }
    return p;
}

// Two separate diagonals, with `r` measured along each axis: `cross(6, 6, 2.1)` runs from 3.9 to
// 8.1 both ways.
QPainterPath cross(double cx, double cy, double r)
{
    QPainterPath p = line({{cx - r, cy - r}, {cx + r, cy + r}});
    p.addPath(line({{cx + r, cy - r}, {cx - r, cy + r}}));
    return p;
}

// Holds functions rather than finished shapes, so only the symbol asked for is built. The names
// are the keys other code passes in, such as those from `TabButton::symbol`; a renamed entry would
// leave its callers with an empty path.
const QHash<QString, Maker>& makers()
{
    static const QHash<QString, Maker> table{
        {QStringLiteral("sun.max"),
         [] {
             Shape s;
             s.strokes = circle(6, 6, 2.4);
             // Eight rays, 45 degrees apart. At weight 1.3 the disc's ring ends at 2.4 + 0.65 =
             // 3.05 and the rounded rays begin at 3.9 - 0.65 = 3.25, so a thin gap stays between
             // them; their tips end at 5.95, just inside the grid's 6.
             for (int i = 0; i < 8; ++i) {
                 const double a = i * std::numbers::pi / 4;
                 s.strokes.addPath(line({{6 + 3.9 * std::cos(a), 6 + 3.9 * std::sin(a)},
                                         {6 + 5.3 * std::cos(a), 6 + 5.3 * std::sin(a)}}));
             }
             return s;
         }},
        {QStringLiteral("checkmark.square"),
         [] {
             Shape s;
             s.strokes = roundedBox(1.5, 1.5, 9, 9, 2);
             s.strokes.addPath(line({{3.8, 6.2}, {5.4, 7.8}, {8.3, 4.3}}));
             return s;
         }},
        {QStringLiteral("doc"),
         [] {
             Shape s;
             s.strokes = line({{2.5, 1}, {7, 1}, {9.5, 3.5}, {9.5, 11}, {2.5, 11}, {2.5, 1}});
             return s;
         }},
        {QStringLiteral("doc.text"),
         [] {
             Shape s;
             s.strokes = line({{2.5, 1}, {7, 1}, {9.5, 3.5}, {9.5, 11}, {2.5, 11}, {2.5, 1}});
             s.strokes.addPath(line({{4.3, 5.5}, {7.7, 5.5}}));
             s.strokes.addPath(line({{4.3, 7.5}, {7.7, 7.5}}));
             s.strokes.addPath(line({{4.3, 9.3}, {6.5, 9.3}}));
             return s;
         }},
        {QStringLiteral("clipboard"),
         [] {
             Shape s;
             s.strokes = roundedBox(2, 2, 8, 9.5, 1.5);
             // The clip spans 0.8 to 3.2 and so covers the middle of the board's top edge at 2.
             s.fills = roundedBox(4, 0.8, 4, 2.4, 0.8);
             return s;
         }},
        {QStringLiteral("square.grid.2x2"),
         [] {
             Shape s;
             // The squares span 1.5 to 5.1 and 6.9 to 10.5, evenly about the centre at 6. At
             // weight 1.3 the gap of 1.8 narrows to 0.5, so heavier strokes soon close it.
             for (double x : {1.5, 6.9})
                 for (double y : {1.5, 6.9}) s.strokes.addPath(roundedBox(x, y, 3.6, 3.6, 0.9));
             return s;
         }},
        {QStringLiteral("flag"),
         [] {
             Shape s;
             s.strokes = line({{2.5, 11.2}, {2.5, 1.2}});
             s.strokes.addPath(line({{2.5, 1.8}, {9.8, 1.8}, {8, 4.3}, {9.8, 6.8}, {2.5, 6.8}}));
             return s;
         }},
        {QStringLiteral("circle"),
         [] {
             // The members are given in the order strokes, fills, cuts: a circle in first place
             // becomes a ring, in second place a disc.
             return Shape{circle(6, 6, 4.6), {}, {}};
         }},
        {QStringLiteral("play.fill"),
         [] {
             Shape s;
             QPainterPath play;
             play.moveTo(3.2, 1.6);
             play.lineTo(10.4, 6);
             play.lineTo(3.2, 10.4);
             play.closeSubpath();
             s.fills = play;
             return s;
         }},
        {QStringLiteral("stop.fill"),
         [] {
             return Shape{{}, roundedBox(2, 2, 8, 8, 1.6), {}};
         }},
        {QStringLiteral("chevron.right"),
         [] {
             Shape s;
             s.strokes = line({{4.5, 2.5}, {8, 6}, {4.5, 9.5}});
             return s;
         }},
        {QStringLiteral("circle.fill"),
         [] {
             return Shape{{}, circle(6, 6, 5.2), {}};
         }},
        {QStringLiteral("circle.bottomhalf.filled"),
         [] {
             Shape s;
             s.strokes = circle(6, 6, 4.6);
             QPainterPath half;
             half.moveTo(1.4, 6);
             // Arc angles are in degrees, counted counter-clockwise from the right. Starting at
             // 180 meets the point (1.4, 6) set above, and the sweep of 180 passes through the
             // bottom to the right side.
             half.arcTo(QRectF(1.4, 1.4, 9.2, 9.2), 180, 180);
             half.closeSubpath();
             s.fills = half;
             return s;
         }},
        {QStringLiteral("circle.lefthalf.filled"),
         [] {
             Shape s;
             s.strokes = circle(6, 6, 4.6);
             QPainterPath half;
             half.moveTo(6, 1.4);
             // Starts at the top, (6, 1.4), and sweeps through the left side to the bottom.
             half.arcTo(QRectF(1.4, 1.4, 9.2, 9.2), 90, 180);
             half.closeSubpath();
             s.fills = half;
             return s;
         }},
        {QStringLiteral("gearshape"),
         [] {
             Shape s;
             s.strokes = circle(6, 6, 3.3);
             s.strokes.addPath(circle(6, 6, 1.2));
             for (int i = 0; i < 8; ++i) {
                 // The extra eighth of pi turns the teeth by 22.5 degrees, so none points straight
                 // up or sideways. They start at 3.4, within the stroke of the 3.3 rim, and so
                 // join it, unlike the rays of the sun.
                 const double a = i * std::numbers::pi / 4 + std::numbers::pi / 8;
                 s.strokes.addPath(line({{6 + 3.4 * std::cos(a), 6 + 3.4 * std::sin(a)},
                                         {6 + 5 * std::cos(a), 6 + 5 * std::sin(a)}}));
             }
             return s;
         }},
        {QStringLiteral("arrow.up.forward.app"),
         [] {
             Shape s;
             s.strokes = roundedBox(1.5, 1.5, 9, 9, 2.2);
             s.strokes.addPath(line({{4.4, 7.6}, {7.6, 4.4}}));
             s.strokes.addPath(line({{5.1, 4.4}, {7.6, 4.4}, {7.6, 6.9}}));
             return s;
         }},
        {QStringLiteral("puzzlepiece.extension"),
         [] {
             Shape s;
             // The box spans 1.5 to 8.3 across and 4 to 10.8 down. Each knob's centre lies its
             // radius of 1.3 outside an edge, at the middle of that edge, so the circles touch the
             // box: 4 - 1.3 = 2.7 and 8.3 + 1.3 = 9.6. Moving the box means moving both knobs.
             s.strokes = roundedBox(1.5, 4, 6.8, 6.8, 1);
             s.strokes.addPath(circle(4.9, 2.7, 1.3));
             s.strokes.addPath(circle(9.6, 7.4, 1.3));
             return s;
         }},
        {QStringLiteral("checklist"),
         [] {
             Shape s;
             for (double y : {2.6, 6.0, 9.4}) {
                 s.strokes.addPath(line({{5.2, y}, {10.8, y}}));
             }
             // The first two rows get a tick and the last one a dot; the heights repeat those of
             // the loop above.
             s.strokes.addPath(line({{1.1, 2.6}, {2, 3.5}, {3.5, 1.8}}));
             s.strokes.addPath(line({{1.1, 6}, {2, 6.9}, {3.5, 5.2}}));
             s.fills = circle(2.3, 9.4, 0.9);
             return s;
         }},
        {QStringLiteral("globe"),
         [] {
             Shape s;
             s.strokes = circle(6, 6, 4.8);
             QPainterPath meridian;
             meridian.addEllipse(QPointF(6, 6), 2.1, 4.8);
             s.strokes.addPath(meridian);
             s.strokes.addPath(line({{1.2, 6}, {10.8, 6}}));
             // At 2.6 above the centre the globe reaches about 4.03 to each side, so a line
             // reaching 3.9 stays within the ring.
             s.strokes.addPath(line({{2.1, 3.4}, {9.9, 3.4}}));
             s.strokes.addPath(line({{2.1, 8.6}, {9.9, 8.6}}));
             return s;
         }},
        {QStringLiteral("slider.horizontal.3"),
         [] {
             Shape s;
             for (double y : {2.6, 6.0, 9.4}) s.strokes.addPath(line({{1.3, y}, {10.7, y}}));
             s.fills = circle(4, 2.6, 1.5);
             s.fills.addPath(circle(8, 6, 1.5));
             s.fills.addPath(circle(5.5, 9.4, 1.5));
             return s;
         }},
        {QStringLiteral("info.circle"),
         [] {
             Shape s;
             s.strokes = circle(6, 6, 4.8);
             s.strokes.addPath(line({{6, 5.6}, {6, 8.6}}));
             s.fills = circle(6, 3.7, 0.8);
             return s;
         }},
        {QStringLiteral("sparkle"),
         [] {
             Shape s;
             QPainterPath star;
             star.moveTo(6, 0.6);
             // The control points lie only 0.6 from the centre on each axis, which pulls the sides
             // inward and leaves four sharp tips.
             star.quadTo(6.6, 5.4, 11.4, 6);
             star.quadTo(6.6, 6.6, 6, 11.4);
             star.quadTo(5.4, 6.6, 0.6, 6);
             star.quadTo(5.4, 5.4, 6, 0.6);
             s.fills = star;
             return s;
         }},
        {QStringLiteral("hourglass"),
         [] {
             Shape s;
             s.strokes = line({{2.5, 1.2}, {9.5, 1.2}});
             s.strokes.addPath(line({{2.5, 10.8}, {9.5, 10.8}}));
             s.strokes.addPath(line({{3.3, 1.2}, {8.7, 10.8}}));
             s.strokes.addPath(line({{8.7, 1.2}, {3.3, 10.8}}));
             return s;
         }},
        {QStringLiteral("moon.zzz"),
         [] {
             Shape s;
             QPainterPath moon = circle(5, 7, 4.3);
             // The second circle reaches beyond the moon, to 11 against 9.3 on the right, so it is
             // subtracted here. As a cut, the part outside the moon would be filled instead of
             // left open, since cuts must lie inside the shape.
             s.fills = moon.subtracted(circle(7.4, 5, 3.6));
             s.strokes = line({{7.5, 1}, {10.5, 1}, {7.5, 4}, {10.5, 4}});
             return s;
         }},
        {QStringLiteral("lightbulb"),
         [] {
             Shape s;
             s.strokes = line({{4.4, 8.2}, {4.4, 7.2}});
             QPainterPath bulb;
             bulb.moveTo(4.4, 7.4);
             // The negative sweep runs clockwise, from the lower left over the top to the lower
             // right (235 - 290 = -55 degrees). `arcTo` first draws a line from the current point
             // to the start of the arc, which makes the left side of the neck.
             bulb.arcTo(QRectF(2.4, 1, 7.2, 7.2), 235, -290);
             bulb.lineTo(7.6, 8.2);
             bulb.lineTo(4.4, 8.2);
             s.strokes = bulb;
             s.strokes.addPath(line({{4.6, 10.3}, {7.4, 10.3}}));
             return s;
         }},
        {QStringLiteral("list.bullet"),
         [] {
             Shape s;
             for (double y : {2.5, 6.0, 9.5}) {
                 s.fills.addPath(circle(2, y, 1));
                 s.strokes.addPath(line({{4.5, y}, {11, y}}));
             }
             return s;
         }},
        {QStringLiteral("folder"),
         [] {
             Shape s;
             s.strokes = line({{1, 3}, {4.6, 3}, {5.6, 4.2}, {11, 4.2}, {11, 10}, {1, 10}, {1, 3}});
             return s;
         }},
        {QStringLiteral("scope"),
         [] {
             Shape s;
             s.strokes = circle(6, 6, 4);
             // Each mark crosses the ring, which lies at 2 on this side, and stops at 3, so the
             // middle stays open.
             s.strokes.addPath(line({{6, 0.5}, {6, 3}}));
             s.strokes.addPath(line({{6, 9}, {6, 11.5}}));
             s.strokes.addPath(line({{0.5, 6}, {3, 6}}));
             s.strokes.addPath(line({{9, 6}, {11.5, 6}}));
             return s;
         }},
        {QStringLiteral("flask"),
         [] {
             Shape s;
             s.strokes =
                 line({{4.5, 1}, {4.5, 4.8}, {1.6, 10.4}, {10.4, 10.4}, {7.5, 4.8}, {7.5, 1}});
             s.strokes.addPath(line({{3.6, 1}, {8.4, 1}}));
             s.strokes.addPath(line({{3, 7.6}, {9, 7.6}}));
             return s;
         }},
        {QStringLiteral("ladybug"),
         [] {
             Shape s;
             s.strokes = circle(6, 7, 4);
             s.strokes.addPath(line({{6, 3}, {6, 11}}));
             s.fills = circle(6, 2.4, 1.5);
             s.fills.addPath(circle(4, 6.5, 0.7));
             s.fills.addPath(circle(8, 6.5, 0.7));
             s.fills.addPath(circle(4.3, 9, 0.7));
             s.fills.addPath(circle(7.7, 9, 0.7));
             return s;
         }},
        {QStringLiteral("questionmark.bubble"),
         [] {
             Shape s;
             QPainterPath bubble;
             bubble.addRoundedRect(QRectF(1, 1.2, 10, 7.8), 2.5, 2.5);
             // The tail starts and ends on the bubble's bottom edge, 1.2 + 7.8 = 9, which closes
             // it.
             bubble.moveTo(3.2, 9);
             bubble.lineTo(2.6, 11.2);
             bubble.lineTo(5.4, 9);
             s.strokes = bubble;
             QPainterPath mark;
             mark.moveTo(4.7, 4);
             // Starts at the left, (4.7, 4), and runs clockwise over the top to the lower right,
             // from where the next line leads down to the stem's end.
             mark.arcTo(QRectF(4.7, 2.7, 2.6, 2.6), 180, -250);
             mark.lineTo(6, 6.2);
             s.strokes.addPath(mark);
             s.fills = circle(6, 7.7, 0.6);
             return s;
         }},
        {QStringLiteral("link"),
         [] {
             Shape s;
             // The call made last acts on the points first: the centre moves to the origin, the
             // links turn, then they move back. With y pointing down, -45 raises the right end.
             QTransform turn;
             turn.translate(6, 6);
             turn.rotate(-45);
             turn.translate(-6, -6);
             // The links span 0.8 to 6.8 and 5.2 to 11.2, overlapping by 1.6 about the centre of
             // the turn.
             QPainterPath links = roundedBox(0.8, 4.3, 6, 3.4, 1.7);
             links.addPath(roundedBox(5.2, 4.3, 6, 3.4, 1.7));
             s.strokes = turn.map(links);
             return s;
         }},
        {QStringLiteral("bookmark"),
         [] {
             Shape s;
             s.strokes = line({{2.8, 1}, {9.2, 1}, {9.2, 11}, {6, 8.2}, {2.8, 11}, {2.8, 1}});
             return s;
         }},
        {QStringLiteral("magnifyingglass"),
         [] {
             Shape s;
             s.strokes = circle(5, 5, 3.6);
             // At 45 degrees the lens's edge lies near 7.55, so a handle starting at 7.7 runs into
             // its stroke without a gap.
             s.strokes.addPath(line({{7.7, 7.7}, {11, 11}}));
             return s;
         }},
        {QStringLiteral("xmark.circle.fill"),
         [] {
             Shape s;
             s.fills = circle(6, 6, 5.6);
             // At weight 1.3 the arms reach about 2.97 + 0.72 = 3.69 from the centre, well inside
             // the 5.6 disc, as `path` needs.
             s.cuts = cross(6, 6, 2.1);
             return s;
         }},
        {QStringLiteral("xmark"),
         [] {
             Shape s;
             s.strokes = cross(6, 6, 3.6);
             return s;
         }},
        {QStringLiteral("plus"),
         [] {
             Shape s;
             s.strokes = line({{6, 2}, {6, 10}});
             s.strokes.addPath(line({{2, 6}, {10, 6}}));
             return s;
         }},
        {QStringLiteral("chevron.down"),
         [] {
             return Shape{line({{2.5, 4.5}, {6, 8}, {9.5, 4.5}}), {}, {}};
         }},
    };
    return table;
}

QPainterPath outlined(const QPainterPath& lines, double weight)
{
    // A symbol made only of fills has no lines and adds nothing here.
    if (lines.isEmpty()) return {};
    QPainterPathStroker stroker;
    stroker.setWidth(weight);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(lines);
}

// Maps the 12-unit grid onto the largest square centred in `box`.
QTransform fitted(const QRectF& box)
{
    // The scale is applied to the points before the move. A box of 24 by 18 at the origin gives
    // side 18, scale 1.5 and an offset of 3 across, so the grid's centre (6, 6) lands on (12, 9).
    const double side = std::min(box.width(), box.height());
    QTransform t;
    t.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    t.scale(side / 12, side / 12);
    return t;
}

}  // namespace

namespace Symbols {

QPainterPath path(const QString& name, const QRectF& box, double weight)
{
    const auto found = makers().constFind(name);
    if (found == makers().constEnd()) return {};
    const Shape shape = (*found)();
    // Merging everything into one outline removes overlaps; under odd and even filling, strokes
    // that cross would otherwise blank each other out.
    QPainterPath whole = outlined(shape.strokes, weight).united(shape.fills).simplified();
    if (!shape.cuts.isEmpty()) {
        // Cuts lie inside the filled shape, so filling odd and even leaves them open.
        whole.addPath(outlined(shape.cuts, weight * 1.1).simplified());
        // A point in a cut is enclosed twice, by the shape and by the cut, and stays open. The cut
        // is simplified first because the middle of a cross, covered by both arms, would otherwise
        // count three times and be filled.
        whole.setFillRule(Qt::OddEvenFill);
    }
    // Mapping comes last, so the weight grows with the box: 1.3 units in a box of 15 are 1.3 * 15
    // / 12 = 1.625 wide.
    return fitted(box).map(whole);
}

void draw(QPainter& painter, const QString& name, const QRectF& box, const QColor& color,
          double weight)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The path already contains the width of its lines, so a pen would thicken the symbol.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path(name, box, weight));
    painter.restore();
}

QPainterPath chevron(const QRectF& box)
{
    // Measures from the box's top left corner, where `fitted` centres, so in a box that is not
    // square the "v" keeps to the top left. The points are those of "chevron.down", but without
    // any weight applied.
    const double u = std::min(box.width(), box.height()) / 12;
    QPainterPath p;
    p.moveTo(box.left() + 2.5 * u, box.top() + 4.5 * u);
    p.lineTo(box.left() + 6 * u, box.top() + 8 * u);
    p.lineTo(box.left() + 9.5 * u, box.top() + 4.5 * u);
    return p;
}

bool known(const QString& name)
{
    return makers().contains(name);
}

}  // namespace Symbols

}  // namespace quorlen
