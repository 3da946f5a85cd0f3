#include "Posts/PostRowChip.h"

#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace quorlen {

PostRowChip::PostRowChip(QString text, Palette::Name colour, Palette::Name fill, double fillAlpha,
                         QWidget* parent)
    : QWidget(parent),
      m_text(std::move(text)),
      m_colour(colour),
      m_fill(fill),
      m_fillAlpha(fillAlpha)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
    setFont(Typeface::sized(11, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int PostRowChip::baseline() const
{
    return QFontMetrics(font()).ascent();
}

QSize PostRowChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text) + 2 * Metrics::scaled(5), metrics.height()};
}

void PostRowChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    QColor fill = Palette::color(m_fill, look);
    fill.setAlphaF(float(fill.alphaF() * m_fillAlpha));
    QPainterPath back;
    back.addRoundedRect(QRectF(rect()), Metrics::scaledF(4), Metrics::scaledF(4));
    painter.fillPath(back, fill);
    painter.setFont(font());
    painter.setPen(Palette::color(m_colour, look));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}

}  // namespace quorlen
