#include "Projects/ProgressBar.h"

#include "Panel/Palette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {
constexpr int kHeight = 4;
}  // namespace

ProgressBar::ProgressBar(double fraction, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"progressBar"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFraction(fraction);
}

void ProgressBar::setFraction(double fraction)
{
    m_fraction = fraction;
    setAccessibleName(spoken(fraction));
    update();
}

double ProgressBar::filled(double fraction, double width)
{
    if (!std::isfinite(fraction)) return 0;
    return width * std::clamp(fraction, 0.0, 1.0);
}

QString ProgressBar::spoken(double fraction)
{
    const long long percent = std::isfinite(fraction) ? std::llround(fraction * 100) : 0;
    return QString::number(percent) + u" percent"_s;
}

QSize ProgressBar::sizeHint() const
{
    return {60, kHeight};
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    const qreal top = (height() - kHeight) / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(0, top, width(), kHeight), kHeight / 2.0, kHeight / 2.0);
    painter.fillPath(track, Palette::overlay(look));
    const qreal fill = filled(m_fraction, width());
    if (fill <= 0) return;
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0, top, fill, kHeight), kHeight / 2.0, kHeight / 2.0);
    painter.fillPath(bar, Palette::moss(look));
}

}  // namespace quorlen
