/*
 * Paints a named symbol at the opacity its FadeView gives, repainting on each change the fade
 * reports. The constructor, configure and showEvent all pass the period through wanted, so reduced
 * motion is respected at each of them.
 */
#include "Preview/FadingSymbol.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/Symbols.h"

#include <QPainter>

namespace quorlen {

FadingSymbol::FadingSymbol(const QString& name, int size, Palette::Name colour,
                           std::optional<double> period, QWidget* parent)
    : QWidget(parent), m_name(name), m_size(size), m_colour(colour), m_period(period)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_fade, &FadeView::changed, this, qOverload<>(&QWidget::update));
    m_fade.configure(wanted());
}

void FadingSymbol::configure(const QString& name, int size, Palette::Name colour,
                             std::optional<double> period)
{
    // Only the size affects sizeHint, so the layout is asked to measure again for that alone.
    const bool resized = size != m_size;
    m_name = name;
    m_size = size;
    m_colour = colour;
    m_period = period;
    if (resized) updateGeometry();
    m_fade.configure(wanted());
    update();
}

std::optional<double> FadingSymbol::wanted() const
{
    // The setting is read at each call, while m_period keeps the period that was asked for.
    if (MotionEnvironment::of(this).reduced) return std::nullopt;
    return m_period;
}

QSize FadingSymbol::sizeHint() const
{
    const int side = Metrics::scaled(m_size, 13);
    return QSize(side, side);
}

void FadingSymbol::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without forgetting first, configure would see the same period and return without restarting
    // the fade.
    m_fade.forget();
    m_fade.configure(wanted());
}

void FadingSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setOpacity(m_fade.opacity());
    const qreal side = Metrics::scaledF(m_size, 13);
    // The symbol stays centred when the widget is larger than its hint.
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    Symbols::draw(painter, m_name, box, chromeColor(*this, m_colour));
}

}  // namespace quorlen
