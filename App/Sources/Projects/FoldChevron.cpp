/*
 * Draws a fold's arrow in a fixed square whose side is scaled once, at construction; the setters
 * only store a state and ask for a repaint.
 */
#include "Projects/FoldChevron.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Symbols.h"

#include <QPainter>

namespace quorlen {

FoldChevron::FoldChevron(qreal side, qreal stroke, QWidget* parent)
    : QWidget(parent), m_stroke(stroke)
{
    const int size = Metrics::scaled(side, 13);
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FoldChevron::setOpen(bool open)
{
    m_open = open;
    update();
}

void FoldChevron::setLit(bool lit)
{
    m_lit = lit;
    update();
}

void FoldChevron::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(chromeColor(*this, m_lit ? Palette::Name::text : Palette::Name::dim), m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const qreal side = width();
    painter.translate(side / 2, height() / 2.0);
    // The origin already lies at the widget's centre, so a quarter turn back makes the downward
    // arrow point right without shifting it.
    if (!m_open) painter.rotate(-90);
    painter.drawPath(Symbols::chevron(QRectF(-side / 2, -side / 2, side, side)));
}

}  // namespace quorlen
