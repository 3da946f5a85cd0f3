/*
 * Paints a title with a chevron after it and runs the given callback on a click. The open state is
 * fixed at construction, so a click does not turn the chevron by itself; the new state needs a new
 * line. `sizeHint` and `paintEvent` measure the title with the same font, gap and chevron size,
 * and must change together.
 */
#include "TaskRows/MoreLine.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QPainter>
#include <QPainterPath>

namespace quorlen {

namespace {

// `kGap`: written at the standard body size and scaled where used (`Metrics`).
constexpr int kGap = 6;
constexpr int kMinHeight = 24;
constexpr qreal kChevron = 9;  // the chevron's box, about a 12-point symbol

}  // namespace

MoreLine::MoreLine(const QString& title, bool open, const QString& help,
                   std::function<void()> toggle, QWidget* parent)
    : Clickable(parent), m_open(open)
{
    setText(title);
    setToolTip(help);
    setFont(Typeface::sized(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    setAccessibleDescription(accessibilityValue());
    // The callback lives in the connection and may be empty, in which case a click does nothing.
    connect(this, &QAbstractButton::clicked, this, [toggle = std::move(toggle)] {
        if (toggle) toggle();
    });
}

QString MoreLine::accessibilityValue() const
{
    return m_open ? QStringLiteral("Shown") : QStringLiteral("Folded");
}

QSize MoreLine::sizeHint() const
{
    const QFontMetrics metrics(font());
    // With an 80-pixel title and an unscaled gap of 6, the width is 80 + 6 + 9 = 95.
    return {metrics.horizontalAdvance(text()) + Metrics::scaled(kGap) + int(kChevron),
            std::max(kMinHeight, metrics.height())};
}

QSize MoreLine::minimumSizeHint() const
{
    return sizeHint();
}

void MoreLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = chromeColor(*this, hovering() ? Palette::Name::text : Palette::Name::dim);
    painter.setPen(colour);
    painter.setFont(font());
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());

    // A chevron pointing right, turned a quarter about its centre when open.
    const QPointF centre(textWidth + Metrics::scaled(kGap) + kChevron / 2, height() / 2.0);
    painter.translate(centre);
    painter.rotate(chevronAngle());
    QPainterPath chevron;
    // Points are relative to the centre: the tip lies 1.62 to the right, the ends 3.24 above and
    // below. Turned by 90 degrees, the tip points down, since y grows downwards.
    chevron.moveTo(-kChevron * 0.18, -kChevron * 0.36);
    chevron.lineTo(kChevron * 0.18, 0);
    chevron.lineTo(-kChevron * 0.18, kChevron * 0.36);
    QPen pen(colour, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(chevron, pen);
}

}  // namespace quorlen
