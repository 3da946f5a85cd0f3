/*
 * Paints one offered answer as a rounded button and reports to assistive tools whether it is
 * selected. A click only runs the given action; the chip's own state changes through `setOn`.
 * Fill, border and text tone come from `chipLook`, which is asked at every paint with the on,
 * recommended and hover states.
 */
#include "Clipboard/QuestionCardChip.h"

#include "Clipboard/QuestionCardText.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QPainter>

#include <cmath>

namespace quorlen {

namespace {

// Multiplied by the colour's own alpha, so a fill of alpha 0.5 is painted at 0.07.
constexpr qreal kTint = 0.14;

}  // namespace

QuestionCardChip::QuestionCardChip(QString title, bool on, bool recommended,
                                   std::function<void()> action, QWidget* parent)
    : Clickable(parent), m_title(std::move(title)), m_on(on), m_recommended(recommended)
{
    setObjectName(QStringLiteral("answerChip"));
    setAccessibleName(m_title);
    setToolTip(QuestionCardText::chipHelp(m_title, m_recommended));
    setFont(Typeface::sized(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

void QuestionCardChip::setOn(bool on)
{
    // An unchanged state causes no repaint and no announcement, so callers may set it freely.
    if (on == m_on) return;
    m_on = on;
    update();
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // Marks which flag has changed, not its new value; that is read through `describeState`.
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

QSize QuestionCardChip::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const int side = Metrics::scaled(24);
    // Rounded up so the title is not cut at this size: a title 41.3 wide with a padding of 10 on
    // each side gives 62.
    const int width = int(std::ceil(metrics.horizontalAdvance(m_title))) + 2 * Metrics::scaled(10);
    const int height = int(std::ceil(metrics.height())) + 2 * Metrics::scaled(4);
    return {std::max(side, width), std::max(side, height)};
}

QSize QuestionCardChip::minimumSizeHint() const
{
    // Narrower than the hint on purpose of layout: a squeezed chip shortens its title when
    // painted.
    return {Metrics::scaled(24), sizeHint().height()};
}

void QuestionCardChip::describeState(QAccessible::State& state) const
{
    state.selectable = true;
    state.selected = m_on;
}

void QuestionCardChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = chromeLook(*this);
    const QuestionCardText::ChipLook chip =
        QuestionCardText::chipLook(m_on, m_recommended, hovering());
    const qreal radius = Metrics::scaledF(5);
    // Half a pixel in, so that the one-pixel border falls on whole pixels inside the widget.
    const QRectF inner = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (chip.filled) {
        QColor fill = Palette::sage(look);
        fill.setAlphaF(float(kTint * fill.alphaF()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    if (chip.border) {
        painter.setPen(QPen(Palette::color(*chip.border, look), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, radius, radius);
    }
    painter.setPen(Palette::color(chip.tone, look));
    painter.setFont(font());
    // The same side padding as in `sizeHint`, so the title is shortened only when the chip is
    // narrower than that.
    const QRectF text = QRectF(rect()).adjusted(Metrics::scaled(10), 0, -Metrics::scaled(10), 0);
    painter.drawText(text, Qt::AlignCenter,
                     QFontMetricsF(font()).elidedText(m_title, Qt::ElideMiddle, text.width()));
}

}  // namespace quorlen
