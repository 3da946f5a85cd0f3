/*
 * Draws the clickable line that folds and unfolds quiet projects. The count is fixed at
 * construction, while the open state comes from the owner through setOpen(). describe() sets the
 * text that sizeHint() measures and paintEvent() draws, so it must run whenever that state
 * changes.
 */
#include "Projects/QuietFold.h"

#include "Panel/Palette.h"
#include "Panel/Symbols.h"
#include "Panel/Typeface.h"
#include "Settings/SettingsType.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {
constexpr int kMinHeight = 28;
constexpr int kGap = 6;
constexpr qreal kChevron = 12;
}  // namespace

QuietFold::QuietFold(int count, bool open, QWidget* parent)
    : Clickable(parent, Form::view), m_count(count), m_open(open)
{
    setObjectName(u"quietFold"_s);
    setFont(Typeface::sized(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    describe();
}

QString QuietFold::title(int count)
{
    return u"Quiet ("_s + QString::number(count) + u')';
}

QString QuietFold::spoken(int count)
{
    return QString::number(count) + u" quiet "_s + (count == 1 ? u"project"_s : u"projects"_s);
}

void QuietFold::setOpen(bool open)
{
    // An unchanged state costs no new texts and no repaint.
    if (m_open == open) return;
    m_open = open;
    describe();
    update();
}

void QuietFold::describe()
{
    setText(title(m_count));
    setAccessibleName(spoken(m_count));
    // The chevron is only painted, so the state is also given in words for screen readers.
    setAccessibleDescription(m_open ? u"Shown"_s : u"Folded"_s);
    setToolTip(m_open ? u"Fold the quiet projects"_s : u"Show the quiet projects"_s);
}

QSize QuietFold::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Room for the text, the gap and the chevron, rounded up so that a fraction of a pixel isn't
    // cut off; the height is at least 28.
    return {int(std::ceil(metrics.horizontalAdvance(text()) + kGap + kChevron)),
            std::max(kMinHeight, int(std::ceil(metrics.height())))};
}

void QuietFold::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    const QColor colour = hovering() ? Palette::text(look) : Palette::dim(look);
    const QFontMetricsF metrics(font());
    const qreal textWidth = metrics.horizontalAdvance(text());
    painter.setFont(font());
    painter.setPen(colour);
    // The extra pixel keeps rounding from clipping the last letter.
    painter.drawText(QRectF(0, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
    // The chevron points right while folded and turns a quarter clockwise to point down.
    const qreal side = SettingsType::scaled(kChevron) * 12.0 / 13.0;
    const QPointF centre(textWidth + kGap + side / 2, height() / 2.0);
    // With the origin at the chevron's centre, the rotation turns it in place and the rectangle
    // below can be laid out around zero.
    painter.translate(centre);
    if (!m_open) painter.rotate(-90);
    QPen pen(colour, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Symbols::chevron(QRectF(-side / 2, -side / 2, side, side)));
}

}  // namespace quorlen
