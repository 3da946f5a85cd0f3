#include "TaskRows/ProjectAllLink.h"

#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorlen {

namespace {

// `kSpacing`: written at the standard body size and scaled where used (`Metrics`).
constexpr int kSpacing = 4;
constexpr int kMinHeight = 24;
constexpr qreal kArrowSize = 11;

// The arrow of an 11-point semibold symbol: a shaft with an open head, pointing right.
QPainterPath arrowRight(const QRectF& box)
{
    const qreal y = box.center().y();
    const qreal head = box.width() * 0.38;
    QPainterPath path;
    path.moveTo(box.left() + 1, y);
    path.lineTo(box.right() - 1, y);
    path.moveTo(box.right() - 1 - head, y - head);
    path.lineTo(box.right() - 1, y);
    path.lineTo(box.right() - 1 - head, y + head);
    return path;
}

}  // namespace

ProjectAllLink::ProjectAllLink(const QString& title, const QString& help,
                               std::function<void()> action, QWidget* parent)
    : QuietButton(title, parent), m_action(std::move(action))
{
    setObjectName(QStringLiteral("projectAllLink"));
    setToolTip(help);
    setFont(Typeface::sized(12, QFont::Medium));
    setColours(Palette::Name::dim, Palette::Name::text);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

QSize ProjectAllLink::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const qreal width = metrics.horizontalAdvance(text()) + Metrics::scaled(kSpacing) + kArrowSize;
    return {int(std::ceil(width)), std::max(kMinHeight, int(std::ceil(metrics.height())))};
}

void ProjectAllLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = Palette::color(shownColour(), Look::of(palette(), false));
    painter.setPen(colour);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const qreal textWidth = metrics.horizontalAdvance(text());
    painter.drawText(QRectF(0, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
    const QRectF box(textWidth + Metrics::scaled(kSpacing), (height() - kArrowSize) / 2, kArrowSize,
                     kArrowSize);
    painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(arrowRight(box.adjusted(1, 1, -1, -1)));
}

}  // namespace quorlen
