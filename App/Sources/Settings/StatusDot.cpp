/*
 * Paints a small state dot with a word beside it, sized to fit exactly that content. The kind,
 * fixed at construction, picks the colour and whether the dot is filled. The size hint and the
 * painting both build on the same scaled dot size and gap, so they have to change together.
 */
#include "Settings/StatusDot.h"

#include "Panel/ChromeLook.h"
#include "Settings/SettingsType.h"

#include <QPainter>

namespace quorlen {

namespace {

constexpr int gap = 5;

}  // namespace

StatusDot::StatusDot(Kind kind, const QString& word, std::optional<QString> detail, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_word(word)
{
    // Without a detail the tooltip repeats the word, while the accessible description stays empty
    // so a screen reader doesn't say it twice.
    setToolTip(detail.value_or(word));
    setAccessibleName(word);
    setAccessibleDescription(detail.value_or(QString()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StatusDot::sizeHint() const
{
    const int dot = int(SettingsType::settings(7));
    return {dot + gap + fontMetrics().horizontalAdvance(m_word) + 1,
            std::max(dot, fontMetrics().height())};
}

void StatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double dot = SettingsType::settings(7);
    const QColor colour = chromeColor(*this, m_kind == Kind::on     ? Palette::Name::sage
                                             : m_kind == Kind::warn ? Palette::Name::amber
                                                                    : Palette::Name::dim);
    // The half pixel inset leaves room for the outline of a hollow dot. With a dot of 7 in a
    // height of 16, the circle runs from 0.5 to 6.5 across and 4.5 to 10.5 down.
    const QRectF circle(0.5, (height() - dot) / 2, dot - 1, dot - 1);
    if (m_kind == Kind::off) {
        painter.setPen(QPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
    }
    painter.drawEllipse(circle);
    // The word in the secondary text colour, amber for a warning.
    painter.setPen(m_kind == Kind::warn ? colour : chromeColor(*this, Palette::Name::dim));
    painter.drawText(QRectF(dot + gap, 0, width() - dot - gap, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_word);
}

}  // namespace quorlen
