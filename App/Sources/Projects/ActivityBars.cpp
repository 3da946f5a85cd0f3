/*
 * Turns the slots of an activity span into bar heights and fills and draws them, either in the
 * widget here or for a caller with its own painter. The constructor lets bars() do the scaling
 * once, and paintEvent() hands the stored result to the static paint(), which the board rows call
 * too. The size hint and the right alignment both rest on barsWidth(), so it has to match the
 * steps paint() takes.
 */
#include "Projects/ActivityBars.h"

#include "Panel/Palette.h"
#include "Panel/Typeface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QFont captionFont()
{
    return Typeface::sized(11);
}

}  // namespace

std::vector<ActivityBars::Bar> ActivityBars::bars(const ActivitySpan& span, bool fillsEmpty)
{
    // Stays -1 when no slot has a count; like 0 and 1 that gives a scale of 1, so the division
    // below never meets zero.
    int largest = -1;
    for (const std::optional<int>& slot : span.slotList)
        if (slot) largest = std::max(largest, *slot);
    const double scale = largest < 2 ? 1.0 : std::sqrt(double(largest));
    std::vector<Bar> made;
    made.reserve(span.slotList.size());
    for (size_t i = 0; i < span.slotList.size(); ++i) {
        const std::optional<int>& slot = span.slotList[i];
        if (!slot) {
            made.push_back(fillsEmpty ? Bar{2, Fill::faint} : Bar{2, Fill::blank});
        } else if (*slot <= 0) {
            made.push_back({2, Fill::faint});
        } else {
            const bool last = i + 1 == span.slotList.size();
            // With a largest count of 16 the scale is 4: 16 gives 11 + 3 = 14, the whole band, 4
            // gives 5.5, rounded to 6, + 3 = 9, and 1 gives 2.75, rounded to 3, + 3 = 6. The added
            // 3 keeps a counted slot taller than an empty one's 2.
            const int height = int(std::lround(std::sqrt(double(*slot)) * 11.0 / scale)) + 3;
            made.push_back(
                {height, last && span.unit == ActivitySpan::Unit::day ? Fill::leaf : Fill::moss});
        }
    }
    return made;
}

QString ActivityBars::label(const ActivitySpan& span)
{
    return u"Activity, last "_s + span.caption();
}

QString ActivityBars::value(const ActivitySpan& span)
{
    QStringList parts;
    for (const std::optional<int>& slot : span.slotList)
        parts << (slot ? QString::number(*slot) : u"none"_s);
    return parts.join(u", "_s);
}

int ActivityBars::barsWidth(const ActivitySpan& span)
{
    const int count = int(span.slotList.size());
    // One gap fewer than bars: 8 slots take 8 * 3 + 7 * 2 = 38. Without the zero case an empty
    // span would come out as -2.
    return count == 0 ? 0 : count * barWidth + (count - 1) * gap;
}

void ActivityBars::paint(QPainter& painter, const std::vector<Bar>& bars, QPointF leftBottom,
                         const Look& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    qreal x = leftBottom.x();
    for (const Bar& bar : bars) {
        QColor colour;
        switch (bar.fill) {
            case Fill::blank:
                break;
            case Fill::faint:
                colour = Palette::faint(look);
                colour.setAlphaF(colour.alphaF() * 0.55f);
                break;
            case Fill::moss:
                colour = Palette::moss(look);
                break;
            case Fill::leaf:
                colour = Palette::leaf(look);
                break;
        }
        // A blank bar leaves the colour invalid and draws nothing, but x still moves on, so later
        // bars keep their places.
        if (colour.isValid()) {
            QPainterPath path;
            path.addRoundedRect(QRectF(x, leftBottom.y() - bar.height, barWidth, bar.height), 1, 1);
            painter.fillPath(path, colour);
        }
        x += barWidth + gap;
    }
    painter.restore();
}

// The bars are made from m_span, since the parameter has been moved from by then; this needs
// m_span declared before m_bars.
ActivityBars::ActivityBars(ActivitySpan span, bool caption, bool fillsEmpty, QWidget* parent)
    : QWidget(parent), m_span(std::move(span)), m_caption(caption), m_bars(bars(m_span, fillsEmpty))
{
    setObjectName(u"activityBars"_s);
    setToolTip(label(m_span));
    setAccessibleName(label(m_span));
    setAccessibleDescription(value(m_span));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ActivityBars::sizeHint() const
{
    int w = barsWidth(m_span);
    int h = band;
    if (m_caption) {
        const QFontMetricsF metrics(captionFont());
        w = std::max(w, int(std::ceil(metrics.horizontalAdvance(m_span.caption()))));
        h += 1 + int(std::ceil(metrics.height()));
    }
    return {w, h};
}

void ActivityBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Look look = Look::of(palette(), false);
    // A caption wider than the bars leaves spare room, which goes to their left so both end at the
    // right edge.
    const qreal left = width() - barsWidth(m_span);
    paint(painter, m_bars, QPointF(left, band), look);
    if (!m_caption) return;
    painter.setFont(captionFont());
    painter.setPen(Palette::faint(look));
    painter.drawText(QRectF(0, band + 1, width(), height() - band - 1),
                     Qt::AlignRight | Qt::AlignTop, m_span.caption());
}

}  // namespace quorlen
