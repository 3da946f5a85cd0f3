/*
 * Paints a custom button as a rounded tile and reports the height it needs at a given width.
 * Measuring and painting stack the same bands from the top: symbol square, one-line title, wrapped
 * detail. Both take their numbers from the shared inset, gap, square() and font helpers, so a
 * change to one side must be made on the other or text gets cut off. Hovering is kept as a flag
 * set by the enter and leave handlers and read again when the tile repaints.
 */
#include "Welcome/AddWay.h"

#include "Panel/ChromeLook.h"
#include "Settings/SymbolMark.h"
#include "Welcome/WelcomeType.h"

#include <QPainter>

namespace quorlen {

namespace {

constexpr int inset = 12;
constexpr int gap = 6;

}  // namespace

AddWay::AddWay(const QString& symbol, const QString& title, const QString& detail, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_detail(detail)
{
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(u"Opens the folder picker"_qs);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // The width may grow with the layout, while the height follows from heightForWidth.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QFont AddWay::titleFont() const
{
    QFont font = this->font();
    font.setPointSizeF(WelcomeType::text(14));
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont AddWay::detailFont() const
{
    QFont font = this->font();
    font.setPointSizeF(WelcomeType::text(12));
    return font;
}

int AddWay::square() const
{
    return WelcomeType::frame(30);
}

QSize AddWay::sizeHint() const
{
    // The height is worked out for the same 240 pixels, so the hint agrees with what a layout gets
    // when it asks for that width.
    return {240, heightForWidth(240)};
}

int AddWay::heightForWidth(int width) const
{
    // The detail wraps between the two insets: a tile 240 wide leaves 240 - 24 = 216. At 24 or
    // less nothing would be left, so the width is held at 1.
    const int text = std::max(1, width - 2 * inset);
    const QFontMetrics title(titleFont());
    const QFontMetrics detail(detailFont());
    // The height of 10000 is just ample room, so the wrap is decided by the width alone.
    const QRect lines = detail.boundingRect(QRect(0, 0, text, 10000), Qt::TextWordWrap, m_detail);
    // The title counts as one line at any width, since paintEvent draws it without word wrap. The
    // fixed parts come to 12 + 6 + 6 + 12 = 36.
    return inset + square() + gap + title.height() + gap + lines.height() + inset;
}

void AddWay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-pixel pen is centred on its path, so half a pixel inward keeps the whole outline
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Keyboard focus lights the outline just as the pointer does, so the focused tile can be told
    // apart.
    const bool lit = m_hovering || hasFocus();
    painter.setPen(QPen(chromeColor(*this, lit ? Palette::Name::sage : Palette::Name::edge), 1));
    painter.setBrush(chromeColor(*this, Palette::Name::surface));
    painter.drawRoundedRect(box, 12, 12);

    const int side = square();
    const QRectF mark(inset, inset, side, side);
    QColor tint = chromeColor(*this, Palette::Name::sage);
    const QColor sage = tint;
    // The alpha is scaled, not replaced, so a colour that is already translucent stays in
    // proportion: 1.0 becomes 0.16 and 0.5 becomes 0.08. The copy taken before keeps full strength
    // for the symbol.
    tint.setAlphaF(tint.alphaF() * 0.16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(mark, 7, 7);
    const double symbol = WelcomeType::frame(16);
    const QRectF glyph(mark.center() - QPointF(symbol / 2, symbol / 2), QSizeF(symbol, symbol));
    if (m_symbol == u"square.stack"_qs) {
        // Two cards, one behind the other.
        QPen pen(sage, 1.6);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double s = glyph.width();
        // The parts are fractions of the symbol's side, so they scale together. At a side of 16
        // the front card runs from 1.6 to 14.4 across and 5.12 to 15.04 down; the cards behind
        // show only as two lines above it, each shorter than the one below.
        painter.drawRoundedRect(
            QRectF(glyph.left() + s * 0.1, glyph.top() + s * 0.32, s * 0.8, s * 0.62), 2, 2);
        painter.drawLine(QPointF(glyph.left() + s * 0.22, glyph.top() + s * 0.18),
                         QPointF(glyph.right() - s * 0.22, glyph.top() + s * 0.18));
        painter.drawLine(QPointF(glyph.left() + s * 0.34, glyph.top() + s * 0.05),
                         QPointF(glyph.right() - s * 0.34, glyph.top() + s * 0.05));
    } else {
        SymbolMark::draw(painter, m_symbol, glyph, sage);
    }

    int y = inset + side + gap;
    const int textWidth = width() - 2 * inset;
    painter.setFont(titleFont());
    painter.setPen(chromeColor(*this, Palette::Name::text));
    const QFontMetrics title(titleFont());
    painter.drawText(QRect(inset, y, textWidth, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
    y += title.height() + gap;
    painter.setFont(detailFont());
    painter.setPen(chromeColor(*this, Palette::Name::dim));
    // What is left after y and the bottom inset equals the measured detail height when the tile
    // has the height heightForWidth asked for.
    painter.drawText(QRect(inset, y, textWidth, height() - y - inset),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_detail);
}

void AddWay::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    update();
}

void AddWay::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

}  // namespace quorlen
