/*
 * Paints a clickable row of two text lines, a title made from the kind of copy and a fixed hint,
 * and runs the read callback on a click. The text is drawn by hand, so heightForWidth() and
 * paintEvent() must agree on fonts and spacing or the lines get clipped. setWaiting() can be
 * called again to retitle the row in place.
 */
#include "Clipboard/WaitingRow.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

constexpr int kSide = 8;
constexpr int kTop = 7;
constexpr int kSpacing = 2;

}  // namespace

WaitingRow::WaitingRow(const ClipboardController::Waiting& waiting, std::function<void()> read,
                       QWidget* parent)
    : Clickable(parent, Form::view), m_read(std::move(read))
{
    setObjectName(u"waitingRow"_s);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_read) m_read();
    });
    setWaiting(waiting);
}

void WaitingRow::setWaiting(const ClipboardController::Waiting& waiting)
{
    m_title = u"New copy, "_s + waiting.kind;
    setAccessibleName(m_title);
    setAccessibleDescription(hint());
    update();
}

int WaitingRow::heightForWidth(int) const
{
    // Neither line wraps, so the width plays no part. With font heights of 16 and 14 this is 2 * 7
    // + 16 + 2 + 14 = 46.
    return 2 * kTop + QFontMetrics(Typeface::sized(13)).height() + kSpacing +
           QFontMetrics(Typeface::sized(11)).height();
}

QSize WaitingRow::sizeHint() const
{
    return {width(), heightForWidth(width())};
}

void WaitingRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = chromeLook(*this);
    const QFont title = Typeface::sized(13);
    const QFont small = Typeface::sized(11);
    const QFontMetrics titleMetrics(title);
    const QFontMetrics smallMetrics(small);
    const int room = width() - 2 * kSide;
    painter.setFont(title);
    painter.setPen(Palette::sage(look));
    // drawText() takes the baseline, not the top, so each line adds its own font's ascent to its
    // top edge.
    painter.drawText(QPoint(kSide, kTop + titleMetrics.ascent()),
                     titleMetrics.elidedText(m_title, Qt::ElideRight, room));
    painter.setFont(small);
    painter.setPen(Palette::faint(look));
    painter.drawText(QPoint(kSide, kTop + titleMetrics.height() + kSpacing + smallMetrics.ascent()),
                     smallMetrics.elidedText(hint(), Qt::ElideRight, room));
}

}  // namespace quorlen
