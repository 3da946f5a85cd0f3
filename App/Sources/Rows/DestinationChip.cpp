/*
 * Shows a destination's name as a small chip that is either plain text or, given a chooser, a
 * button with a chevron. Whether a chooser was passed decides the cursor, focus, hover, width and
 * painting. The size hint and the painting add up the same paddings, so a change to one needs the
 * same change in the other.
 */
#include "Rows/DestinationChip.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Rows/Glyphs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorlen {

namespace {

// `kPad`, `kGap`: written at the standard body size and scaled where used (`Metrics`).
constexpr int kPad = 3;
constexpr int kChevron = 12;
constexpr int kGap = 2;
constexpr int kMinHeight = 20;

}  // namespace

DestinationChip::DestinationChip(const QString& text, std::function<void(QWidget*)> choose,
                                 const QString& help, QWidget* parent)
    : Clickable(parent, Form::view), m_text(text), m_choose(std::move(choose))
{
    setObjectName(QStringLiteral("destinationChip"));
    setAccessibleName(text);
    if (m_choose) {
        setToolTip(help);
        setCursor(Qt::PointingHandCursor);
        setAccessibleDescription(QStringLiteral("button"));
        // A chooser acts on the press, as a menu button does; the hover ends with it.
        setActsOnPress(true);
        connect(this, &QAbstractButton::clicked, this, [this] {
            endHover();
            m_choose(this);
        });
    } else {
        // Without a chooser there is nothing to press, so the chip is announced as text and left
        // out of the focus order.
        setAccessibleRole(QAccessible::StaticText);
        setFocusPolicy(Qt::NoFocus);
    }
}

QFont DestinationChip::chipFont() const
{
    return Typeface::sized(12, QFont::Medium);
}

QSize DestinationChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    int width = int(std::ceil(metrics.horizontalAdvance(m_text))) + 2 * Metrics::scaled(kPad);
    // The gap scales with the text but the chevron keeps its size, here as in the painting.
    if (m_choose) width += Metrics::scaled(kGap) + kChevron;
    return QSize(width, std::max(kMinHeight, int(std::ceil(metrics.height()))));
}

QSize DestinationChip::minimumSizeHint() const
{
    // The chip may be squeezed to 60, where painting shortens the text, but a chip that is
    // narrower by nature never asks for more than its own width.
    return QSize(std::min(sizeHint().width(), 60), sizeHint().height());
}

void DestinationChip::paintEvent(QPaintEvent*)
{
    const Look look = Look::of(palette(), false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const bool lit = hovering();
    if (lit) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), Metrics::scaledF(4), Metrics::scaledF(4));
        painter.fillPath(shape, Palette::overlay(look));
    }
    const QColor colour = lit ? Palette::text(look) : Palette::dim(look);
    const QFont font = chipFont();
    const int chevron = m_choose ? Metrics::scaled(kGap) + kChevron : 0;
    const QRect textArea =
        rect().adjusted(Metrics::scaled(kPad), 0, -Metrics::scaled(kPad) - chevron, 0);
    painter.setFont(font);
    painter.setPen(colour);
    // Shortening in the middle keeps both the start and the end of the name readable.
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(m_text, Qt::ElideMiddle, textArea.width()));
    if (!m_choose) return;
    // The chevron is centred on the height: in a chip 20 high it starts at (20 - 12) / 2 = 4.
    const QRectF box(textArea.right() + Metrics::scaled(kGap), (height() - kChevron) / 2.0,
                     kChevron, kChevron);
    painter.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(Glyphs::chevron(box));
}

}  // namespace quorlen
