/*
 * Draws one line of the project picker and tells its layout how tall it is. Name, detail, depth
 * and the mark for the scope in force arrive with the line and stay as given; setSelected and
 * hovering decide whether it is lit, and both ask for a repaint. paintEvent works inwards from the
 * two edges: the mark at the left, then the bars and the detail from the right, and the name gets
 * the room that remains.
 */
#include "Projects/PickerLine.h"

#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Projects/ActivityBars.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {
constexpr int kMark = 12;
constexpr int kTrailing = 12;
constexpr int kBars = 38;
constexpr int kMinHeight = 26;
}  // namespace

PickerLine::PickerLine(ProjectPicker::Line line, std::optional<QIcon> image, QWidget* parent)
    : Clickable(parent, Form::view), m_line(std::move(line)), m_image(std::move(image))
{
    setObjectName(u"pickerLine"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(m_line.name);
    setAccessibleName(m_line.name);
    if (!m_line.detail.isEmpty()) setAccessibleDescription(m_line.detail);
    // sizeHint and paintEvent both measure with font(), so the weight set here also decides the
    // height and where the name is cut.
    setFont(Typeface::sized(13, m_line.current ? QFont::DemiBold : QFont::Normal));
    // The list's own keys move the highlight; a line is not a Tab stop of its own.
    setFocusPolicy(Qt::NoFocus);
}

void PickerLine::setSelected(bool selected)
{
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

void PickerLine::describeState(QAccessible::State& state) const
{
    // Assistive technology hears the scope in force as selected; the moving highlight in
    // m_selected is not reported here.
    if (m_line.current) state.selected = true;
}

QSize PickerLine::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The text height is rounded up and given 8 points of air, but the line is at least 26 high: a
    // height of 17 gives 25 and so 26, one of 18.4 gives 19 + 8 = 27.
    return {300, std::max(kMinHeight, int(std::ceil(metrics.height())) + 8)};
}

void PickerLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    if (m_selected || hovering()) {
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()).adjusted(4, 0, -4, 0), 6, 6);
        painter.fillPath(back, Palette::overlay(look));
    }
    const qreal left = ProjectPicker::inset(m_line.depth);
    const QRectF mark(left, (height() - kMark) / 2.0, kMark, kMark);
    if (m_line.current) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::sage(look));
        painter.drawEllipse(mark);
        QPen tick(Palette::base(look), 1.6);
        tick.setCapStyle(Qt::RoundCap);
        painter.setPen(tick);
        // The offsets fit the 12-point mark: measured from its top left corner the tick runs
        // through (3.2, 6), (5.3, 8.6) and (9, 3.6).
        QPainterPath check;
        check.moveTo(mark.left() + 3.2, mark.center().y());
        check.lineTo(mark.left() + 5.3, mark.bottom() - 3.4);
        check.lineTo(mark.right() - 3, mark.top() + 3.6);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    } else if (m_image) {
        m_image->paint(&painter, mark.toRect());
    } else {
        painter.setPen(QPen(Palette::faint(look), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(mark.center(), 3, 3);
    }

    qreal right = width() - kTrailing;
    if (m_line.span && !m_line.span->slotList.empty()) {
        const std::vector<ActivityBars::Bar> bars = ActivityBars::bars(*m_line.span, true);
        const int barsWidth = ActivityBars::barsWidth(*m_line.span);
        ActivityBars::paint(
            painter, bars, QPointF(right - barsWidth, (height() + ActivityBars::band) / 2.0), look);
        right -= kBars + 8;
    }
    const qreal nameLeft = left + kMark + 8;
    QFont detailFont = Typeface::sized(11);
    const QFontMetricsF detailMetrics(detailFont);
    if (!m_line.detail.isEmpty()) {
        // The detail may take half of the free room at most, so a long one cannot push the name
        // out.
        const QString detail =
            detailMetrics.elidedText(m_line.detail, Qt::ElideRight, (right - nameLeft) / 2);
        const qreal detailWidth = detailMetrics.horizontalAdvance(detail);
        painter.setFont(detailFont);
        painter.setPen(Palette::faint(look));
        painter.drawText(QRectF(right - detailWidth, 0, detailWidth + 1, height()),
                         Qt::AlignRight | Qt::AlignVCenter, detail);
        right -= detailWidth + 8;
    }
    const QFontMetricsF metrics(font());
    painter.setFont(font());
    painter.setPen(Palette::text(look));
    painter.drawText(QRectF(nameLeft, 0, std::max<qreal>(0, right - nameLeft), height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_line.name, Qt::ElideRight, right - nameLeft));
}

}  // namespace quorlen
