/*
 * Sizes and paints a copied image for a box whose height depends on its width. Layouts ask for the
 * height through `heightForWidth` and `sizeHint`, which share `heightFor`; a width change in
 * `resizeEvent` makes them ask again. Painting then fits the thumbnail into whatever size was
 * granted.
 */
#include "Clipboard/OpenThumbnail.h"

#include "Panel/ChromeLook.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace quorlen {

namespace {

constexpr double kRadius = 6;

}  // namespace

OpenThumbnail::OpenThumbnail(ClipImage image, QWidget* parent)
    : QWidget(parent), m_image(std::move(image))
{
    setObjectName(QStringLiteral("openThumbnail"));
    setAccessibleName(m_image.kind);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int OpenThumbnail::heightFor(const QSize& picture, int width)
{
    if (width <= 0) return kLowest;
    // A picture without a width counts as square. At width 240, 1600 x 400 gives 60, while 1600 x
    // 200 gives 30 and is raised to 48.
    const double ratio = picture.width() > 0 ? double(picture.height()) / picture.width() : 1.0;
    return std::clamp(int(std::lround(ratio * width)), kLowest, kHighest);
}

QRect OpenThumbnail::pictureRect(const QSize& picture, const QSize& box)
{
    // An empty picture has no shape to keep, so the outline takes the whole box.
    if (picture.isEmpty()) return QRect(QPoint(0, 0), box);
    return QRect(QPoint(0, 0), picture.scaled(box, Qt::KeepAspectRatio));
}

int OpenThumbnail::heightForWidth(int width) const
{
    return heightFor(m_image.thumbnail.size(), width);
}

QSize OpenThumbnail::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : kHighest;
    return {width, heightForWidth(width)};
}

QSize OpenThumbnail::minimumSizeHint() const
{
    return {0, kLowest};
}

void OpenThumbnail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The height follows the width: a new width is a new size to ask for.
    if (event->size().width() != event->oldSize().width()) updateGeometry();
}

void OpenThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF shown = pictureRect(m_image.thumbnail.size(), size());
    QPainterPath shape;
    // Half a pixel inwards, the one-pixel outline lies wholly inside the picture's edge.
    shape.addRoundedRect(shown.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.save();
    painter.setClipPath(shape);
    if (!m_image.thumbnail.isNull()) painter.drawImage(shown, m_image.thumbnail);
    // Drops the clip, which would otherwise cut away the outer half of the outline.
    painter.restore();
    painter.setPen(QPen(chromeColor(*this, Palette::Name::edge), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

}  // namespace quorlen
