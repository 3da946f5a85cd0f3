/*
 * Draws a full-width text line that calls `toggle` when clicked. The click doesn't change m_open:
 * the tooltip, description and isOpen() keep the state given at construction, so showing another
 * state takes a new line.
 */
#include "TaskRows/PlanFoldLine.h"

#include "Panel/ChromeLook.h"
#include "Panel/Typeface.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace quorlen {

PlanFoldLine::PlanFoldLine(qsizetype count, bool open, std::function<void()> toggle,
                           QWidget* parent)
    : Clickable(parent), m_open(open)
{
    setText(title(count));
    setFont(Typeface::sized(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(open ? u"Fold the finished phases"_s : u"Show the finished phases"_s);
    setAccessibleName(QString::number(count) + u" finished "_s +
                      (count == 1 ? u"phase"_s : u"phases"_s));
    setAccessibleDescription(open ? u"Shown"_s : u"Folded"_s);
    connect(this, &QAbstractButton::clicked, this, [toggle = std::move(toggle)] {
        if (toggle) toggle();
    });
}

QString PlanFoldLine::title(qsizetype count)
{
    // A count of 1 gives "✓ 1 phase done"; 3 gives "✓ 3 phases done".
    return u"\u2713 "_s + QString::number(count) + u' ' + (count == 1 ? u"phase"_s : u"phases"_s) +
           u" done"_s;
}

QSize PlanFoldLine::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The line is at least 24 high and grows with a taller font. minimumSizeHint() returns the
    // same size, so the layout doesn't squeeze the text.
    return {metrics.horizontalAdvance(text()), std::max(24, metrics.height())};
}

void PlanFoldLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(chromeColor(*this, hovering() ? Palette::Name::text : Palette::Name::dim));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, text());
}

}  // namespace quorlen
