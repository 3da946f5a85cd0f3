/*
 * Turns one note string into a bordered pencil button. The constructor and setNote() both pass
 * through named(), so the tooltip and the accessible name follow the stored note. Painting reads
 * that note again: notePresent() decides the background tint, and tone(), which also looks at
 * hovering, decides the stroke colour.
 */
#include "Clipboard/QuestionCardPencil.h"

#include "Clipboard/QuestionCardText.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"

#include <QPainter>
#include <QPainterPath>

namespace quorlen {

namespace {

// The symbol keeps its size whatever the body size: it is a mark, not text.
constexpr qreal kSymbol = 13;
constexpr qreal kTint = 0.08;

}  // namespace

QuestionCardPencil::QuestionCardPencil(QString note, std::function<void()> open, QWidget* parent)
    : Clickable(parent), m_note(std::move(note))
{
    setObjectName(QStringLiteral("notePencil"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty std::function throws when called, hence the test before the call.
    connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open) open();
    });
    named();
}

void QuestionCardPencil::setNote(QString note)
{
    if (note == m_note) return;
    m_note = std::move(note);
    named();
    update();
}

void QuestionCardPencil::named()
{
    setToolTip(QuestionCardText::pencilHelp(m_note));
    setAccessibleName(QuestionCardText::pencilName(m_note));
}

// Hovering brightens the pencil even without a note, while the tint in paintEvent() depends on the
// note alone.
Palette::Name QuestionCardPencil::tone() const
{
    return QuestionCardText::notePresent(m_note) || hovering() ? Palette::Name::text
                                                               : Palette::Name::dim;
}

// The second operand keeps room for the unscaled symbol when the type scale is small. If
// scaled(36) gave 18 and scaled(10) gave 5, the width would be 13 + 10 = 23.
QSize QuestionCardPencil::sizeHint() const
{
    return {std::max(Metrics::scaled(36), int(kSymbol) + 2 * Metrics::scaled(10)),
            std::max(Metrics::scaled(24), int(kSymbol) + 2 * Metrics::scaled(4))};
}

void QuestionCardPencil::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = chromeLook(*this);
    const qreal radius = Metrics::scaledF(5);
    if (QuestionCardText::notePresent(m_note)) {
        QColor fill = Palette::text(look);
        // Multiplies the colour's own alpha, so a translucent text colour gives a proportionally
        // fainter tint.
        fill.setAlphaF(float(kTint * fill.alphaF()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    painter.setPen(QPen(Palette::overlay(look), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1-wide pen inside the edge pixels; on the bare rectangle,
    // half the line would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    // A pencil drawn on the diagonal: its body, and the tip at the lower left.
    const QRectF box((width() - kSymbol) / 2, (height() - kSymbol) / 2, kSymbol, kSymbol);
    QPen stroke(Palette::color(tone(), look), 1.3);
    stroke.setCapStyle(Qt::RoundCap);
    stroke.setJoinStyle(Qt::RoundJoin);
    painter.setPen(stroke);
    const qreal w = box.width();
    const QPointF a = box.topLeft();
    QPainterPath pencil;
    pencil.moveTo(a + QPointF(w * 0.70, w * 0.10));
    pencil.lineTo(a + QPointF(w * 0.90, w * 0.30));
    pencil.lineTo(a + QPointF(w * 0.30, w * 0.90));
    pencil.lineTo(a + QPointF(w * 0.08, w * 0.92));
    pencil.lineTo(a + QPointF(w * 0.10, w * 0.70));
    pencil.closeSubpath();
    pencil.moveTo(a + QPointF(w * 0.58, w * 0.22));
    pencil.lineTo(a + QPointF(w * 0.78, w * 0.42));
    painter.drawPath(pencil);
}

}  // namespace quorlen
