/*
 * Paints the light or dark mark over the whole widget, choosing by the palette at each paint, so a
 * palette change needs only a repaint.
 */
#include "Panel/AppMarkImage.h"

#include "Panel/AppMark.h"
#include "Panel/Tone.h"

#include <QEvent>
#include <QPainter>

namespace quorlen {

AppMarkImage::AppMarkImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

bool AppMarkImage::showsDark() const
{
    return Look::of(palette(), false).dark;
}

void AppMarkImage::paintEvent(QPaintEvent*)
{
    const QIcon& mark = AppMark::forLook(showsDark());
    if (mark.isNull() || width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // QIcon may hand back a smaller pixmap than asked for; drawing it into rect() stretches it to
    // fill.
    painter.drawPixmap(rect(), mark.pixmap(size(), devicePixelRatioF()));
}

void AppMarkImage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) update();
    QWidget::changeEvent(event);
}

}  // namespace quorlen
