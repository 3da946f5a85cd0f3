/*
 * Draws a named symbol, centred and scaled to a square, in a palette colour. paintEvent finds the
 * square and hands it to the static draw, which can also paint into another widget's painter. draw
 * tries three sources in turn: the panel's vector symbols, the strokes below, and last a text
 * character from sign.
 */
#include "Settings/SymbolMark.h"

#include "Panel/ChromeLook.h"
#include "Panel/Symbols.h"
#include "Settings/SettingsType.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorlen {

SymbolMark::SymbolMark(const QString& symbol, double points, Palette::Name colour, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_points(points), m_colour(colour)
{
    // The fixed policy makes sizeHint the exact size a layout gives the mark.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolMark::setColour(Palette::Name colour)
{
    m_colour = colour;
    update();
}

QSize SymbolMark::sizeHint() const
{
    const int side = int(SettingsType::settings(m_points));
    return {side, side};
}

// A name missing from the table gets a bullet, so the result is never empty.
QString SymbolMark::sign(const QString& symbol)
{
    static const QHash<QString, QString> signs = {
        {u"pencil"_s, u"\u270E"_s},        {u"eye.slash"_s, u"\u2298"_s},
        {u"chevron.right"_s, u"\u203A"_s}, {u"minus"_s, u"\u2212"_s},
        {u"globe"_s, u"\u25CD"_s},         {u"arrow.triangle.branch"_s, u"\u2442"_s},
        {u"shippingbox"_s, u"\u25A3"_s},   {u"folder.fill"_s, u"\u25A0"_s},
    };
    return signs.value(symbol, u"\u2022"_s);
}

namespace {

// Strokes for the few symbols the settings rows need and the panel's set lacks, on the box's
// square.
bool stroke(QPainter& painter, const QString& symbol, const QRectF& box, const QColor& colour)
{
    // The largest square centred in the box: a box 24 wide and 18 high gives a side of 18,
    // starting 3 from the left.
    const double side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    // Maps a 12 by 12 grid onto the square, so the shapes scale with it. With a side of 24, at(6,
    // 6) is 12 right and 12 down, the centre.
    const auto at = [&](double x, double y) {
        return QPointF(square.left() + x * side / 12, square.top() + y * side / 12);
    };
    QPainterPath path;
    if (symbol == u"arrow.triangle.branch"_s) {
        // The circles have a radius of 1.4 grid units, so the left two end at 3.9 and 8.1, and the
        // line from 4 to 8 just fills the gap between them.
        path.addEllipse(at(3.5, 2.5), side / 12 * 1.4, side / 12 * 1.4);
        path.addEllipse(at(3.5, 9.5), side / 12 * 1.4, side / 12 * 1.4);
        path.addEllipse(at(8.5, 4), side / 12 * 1.4, side / 12 * 1.4);
        path.moveTo(at(3.5, 4));
        path.lineTo(at(3.5, 8));
        path.moveTo(at(8.5, 5.4));
        path.cubicTo(at(8.5, 7.5), at(3.5, 6.5), at(3.5, 8));
    } else if (symbol == u"globe"_s) {
        // The inset of a tenth of the side is 1.2 grid units, so the line from 1.2 to 10.8 ends on
        // the circle.
        path.addEllipse(square.adjusted(side * 0.1, side * 0.1, -side * 0.1, -side * 0.1));
        path.addEllipse(QRectF(at(4, 1.2), at(8, 10.8)));
        path.moveTo(at(1.2, 6));
        path.lineTo(at(10.8, 6));
    } else if (symbol == u"shippingbox"_s) {
        path.addRect(QRectF(at(1.5, 3), at(10.5, 10.5)));
        path.moveTo(at(1.5, 3));
        path.lineTo(at(3, 1.5));
        path.lineTo(at(9, 1.5));
        path.lineTo(at(10.5, 3));
        path.moveTo(at(6, 1.5));
        path.lineTo(at(6, 6));
    } else if (symbol == u"pencil"_s) {
        path.moveTo(at(2, 10));
        path.lineTo(at(2.5, 7.5));
        path.lineTo(at(8.5, 1.5));
        path.lineTo(at(10.5, 3.5));
        path.lineTo(at(4.5, 9.5));
        path.closeSubpath();
    } else if (symbol == u"eye.slash"_s) {
        path.moveTo(at(1, 6));
        path.quadTo(at(6, 0.5), at(11, 6));
        path.quadTo(at(6, 11.5), at(1, 6));
        path.addEllipse(at(6, 6), side / 12 * 1.6, side / 12 * 1.6);
        path.moveTo(at(2, 11));
        path.lineTo(at(10, 1));
    } else if (symbol == u"chevron.right"_s) {
        path.moveTo(at(4.5, 2));
        path.lineTo(at(8.5, 6));
        path.lineTo(at(4.5, 10));
    } else if (symbol == u"minus"_s) {
        path.moveTo(at(2, 6));
        path.lineTo(at(10, 6));
    } else {
        // An unknown name returns before the painter is touched, leaving the caller free to draw
        // something else.
        return false;
    }
    painter.save();
    // The pen is a tenth of the side but at least 1: a side of 20 gives 2, a side of 8 gives 1
    // instead of 0.8.
    QPen pen(colour, std::max(1.0, side / 12 * 1.2));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
    return true;
}

}  // namespace

void SymbolMark::draw(QPainter& painter, const QString& symbol, const QRectF& box,
                      const QColor& colour)
{
    // The filled folder borrows the plain folder's drawing. The text fallback below still looks up
    // the original symbol, since the sign table lists folder.fill and not folder.
    const QString name = symbol == u"folder.fill"_s ? u"folder"_s : symbol;
    if (Symbols::known(name)) {
        Symbols::draw(painter, name, box, colour);
        return;
    }
    if (stroke(painter, name, box, colour)) return;
    QFont font = painter.font();
    font.setPointSizeF(box.height() * 0.8);
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, sign(symbol));
    painter.restore();
}

void SymbolMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    // A tenth is left free on each side, so a mark of 20 draws into a box of 16.
    draw(painter, m_symbol, box.adjusted(side * 0.1, side * 0.1, -side * 0.1, -side * 0.1),
         chromeColor(*this, m_colour));
}

}  // namespace quorlen
