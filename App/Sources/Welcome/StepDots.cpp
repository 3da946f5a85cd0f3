/*
 * Paints a centred row of dots, one per welcome step, and keeps the accessible name in step with
 * the highlighted one. setStep() is the way in: it stores the step, renames the widget and asks
 * for a repaint.
 */
#include "Welcome/StepDots.h"

#include "Panel/ChromeLook.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

constexpr int dot = 6;
constexpr int gap = 6;

}  // namespace

StepDots::StepDots(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Needed here because setStep() returns early for the step the widget starts with.
    setAccessibleName(label(m_step));
}

QString StepDots::label(WelcomeFlow::Step step)
{
    // Step values count from 0 and the label from 1.
    return u"Step %1 of %2"_s.arg(int(step) + 1).arg(WelcomeFlow::stepCount);
}

void StepDots::setStep(WelcomeFlow::Step step)
{
    if (m_step == step) return;
    m_step = step;
    setAccessibleName(label(step));
    update();
}

QSize StepDots::sizeHint() const
{
    // Gaps lie only between dots: four steps give 4 * 6 + 3 * 6 = 42 wide.
    return {WelcomeFlow::stepCount * dot + (WelcomeFlow::stepCount - 1) * gap, dot};
}

void StepDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int total = sizeHint().width();
    double x = (width() - total) / 2.0;
    for (int i = 0; i < WelcomeFlow::stepCount; ++i) {
        QColor colour = chromeColor(*this, Palette::Name::sage);
        if (i != int(m_step)) {
            colour = chromeColor(*this, Palette::Name::faint);
            colour.setAlphaF(colour.alphaF() * 0.5);
        }
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(x, (height() - dot) / 2.0, dot, dot));
        x += dot + gap;
    }
}

}  // namespace quorlen
