/*
 * Paints a sorted item on one line and runs the given function on a click. Painting works inwards
 * from both ends: the number takes its width on the left, the place label keeps its width on the
 * right, and the text gets what is left between them. `sizeHint()` adds up the same pieces and
 * gaps, so at that width the text is not cut; a change to the spacing in one must be made in the
 * other.
 */
#include "TaskRows/TriageFoldedLine.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QPainter>
#include <QPainterPath>

namespace quorlen {

namespace {

// `kGap`, `kPadX`, `kPadY`: written at the standard body size and scaled where used (`Metrics`).
constexpr int kGap = 6;
constexpr int kPadX = 4;
constexpr int kPadY = 3;

}  // namespace

TriageFoldedLine::TriageFoldedLine(std::optional<int> number, const QString& text,
                                   TriageRecord record, std::function<void()> open, QWidget* parent)
    : Clickable(parent), m_number(number), m_text(text), m_record(std::move(record))
{
    setFont(Typeface::sized(11));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("Open again"));
    // Reads the member, because the `record` parameter has been moved from by now.
    setAccessibleName(text + QStringLiteral(", ") + m_record.place());
    setAccessibleDescription(QStringLiteral("Opens it again, to pick another choice"));
    connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open) open();
    });
}

QSize TriageFoldedLine::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(m_text) + Metrics::scaled(kGap) +
                metrics.horizontalAdvance(m_record.place()) + 2 * Metrics::scaled(kPadX);
    // The number brings its own gap, so a line without one starts straight with the text.
    if (m_number)
        width +=
            metrics.horizontalAdvance(QStringLiteral("%1.").arg(*m_number)) + Metrics::scaled(kGap);
    return {width, metrics.height() + 2 * Metrics::scaled(kPadY)};
}

QSize TriageFoldedLine::minimumSizeHint() const
{
    // Counts the label and the padding but not the text or the number, so a layout may squeeze the
    // line until the text is gone.
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_record.place()) + 2 * Metrics::scaled(kPadX),
            sizeHint().height()};
}

void TriageFoldedLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = chromeLook(*this);
    if (hovering()) {
        QColor fill = Palette::overlay(look);
        // Weakens the overlay to 0.6 of its own alpha, keeping the hover lighter than a full
        // overlay.
        fill.setAlphaF(float(fill.alphaF() * 0.6));
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), Metrics::scaledF(5), Metrics::scaledF(5));
        painter.fillPath(shape, fill);
    }
    const QFontMetrics metrics(font());
    QRect area = rect().adjusted(Metrics::scaled(kPadX), Metrics::scaled(kPadY),
                                 -Metrics::scaled(kPadX), -Metrics::scaled(kPadY));
    painter.setFont(font());
    painter.setPen(Palette::faint(look));
    if (m_number) {
        const QString number = QStringLiteral("%1.").arg(*m_number);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, number);
        // Moves the left edge alone; the right edge stays, so the label below still lines up with
        // the padding.
        area.setLeft(area.left() + metrics.horizontalAdvance(number) + Metrics::scaled(kGap));
    }
    // The label keeps its natural width; the text is cut before it is.
    const QString place = m_record.place();
    const int placeWidth = metrics.horizontalAdvance(place);
    painter.setPen(Palette::dim(look));
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, place);
    // With an area 200 wide, a label of 40 and a gap of 6, the text gets 154. In a line too narrow
    // for the label the result would be negative, so it stops at 0.
    const int textWidth = std::max(0, area.width() - placeWidth - Metrics::scaled(kGap));
    QFont textFont = font();
    // Set on a copy of the font, so the number and the label are not struck through.
    textFont.setStrikeOut(m_record.kind() == TriageRecord::Kind::dropped);
    painter.setFont(textFont);
    painter.setPen(Palette::faint(look));
    painter.drawText(QRect(area.left(), area.top(), textWidth, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_text, Qt::ElideRight, textWidth));
}

}  // namespace quorlen
