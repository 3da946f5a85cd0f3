/*
 * Paints a mirrored colour band and hands a left press to the window system as a window move.
 */
#include "Welcome/AboutStripe.h"

#include "Panel/ChromeLook.h"
#include "Panel/Palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <array>

namespace quorlen {

AboutStripe::AboutStripe(int height, int block, QWidget* parent) : QWidget(parent), m_block(block)
{
    setFixedHeight(height);
    // Qt does not clear the background for an opaque widget, so paintEvent has to cover every
    // pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AboutStripe::paintEvent(QPaintEvent*)
{
    const auto stripe = Palette::stripe(chromeLook(*this));
    const std::array<QColor, 4> ends{stripe.moss, stripe.amber, stripe.clay, stripe.terracotta};
    QPainter painter(this);
    const int h = height();
    for (int i = 0; i < 4; ++i) {
        painter.fillRect(QRect(i * m_block, 0, m_block, h), ends[size_t(i)]);
        // Counted from the right edge inwards: at width 500 and block 24, the blocks start at 476,
        // 452, 428 and 404, leaving 308 for the middle.
        painter.fillRect(QRect(width() - (i + 1) * m_block, 0, m_block, h), ends[size_t(i)]);
    }
    painter.fillRect(QRect(4 * m_block, 0, std::max(0, width() - 8 * m_block), h), stripe.sage);
}

void AboutStripe::mousePressEvent(QMouseEvent* event)
{
    // windowHandle is null until the native window exists.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    event->accept();
}

}  // namespace quorlen
