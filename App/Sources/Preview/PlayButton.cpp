/*
 * Keeps a look and a broken flag, and asks PlayFace for the matching face whenever it needs one. A
 * changed look passes through follow(), which sets the texts and the fade and asks for a repaint.
 * Painting works the face out again with the current hover, so a hover change needs no more than a
 * repaint.
 */
#include "Preview/PlayButton.h"

#include "Cards/IconButton.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace quorlen {

PlayButton::PlayButton(QWidget* parent) : Clickable(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_fade, &FadeView::changed, this, qOverload<>(&QWidget::update));
    follow();
}

void PlayButton::setLook(PlayFace::Look look, bool broken)
{
    // Setting the same state again leaves the running fade alone and costs no repaint.
    if (look == m_look && broken == m_broken) return;
    m_look = look;
    m_broken = broken;
    follow();
}

void PlayButton::follow()
{
    const PlayFace shown = face();
    setToolTip(shown.label);
    setAccessibleName(shown.label);
    // Reduced motion drops the period, so the fade is configured as for a face that has none.
    m_fade.configure(MotionEnvironment::of(this).reduced ? std::nullopt : shown.period);
    update();
}

QSize PlayButton::sizeHint() const
{
    return QSize(IconButton::side(), IconButton::side());
}

// Reduced motion is read only in follow(), so each showing runs it again, after the fade has
// forgotten its past.
void PlayButton::showEvent(QShowEvent* event)
{
    Clickable::showEvent(event);
    m_fade.forget();
    follow();
}

void PlayButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal side = IconButton::side();
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    if (hovering()) {
        QPainterPath shape;
        shape.addRoundedRect(square, 6, 6);
        painter.fillPath(shape, chromeColor(*this, Palette::Name::overlay));
    }
    const PlayFace shown = face();
    const qreal symbol = Metrics::scaledF(shown.size, 13);
    const QRectF box(square.center().x() - symbol / 2, square.center().y() - symbol / 2, symbol,
                     symbol);
    // The saved state confines the fade's opacity to the symbol; the dot below is drawn at full
    // strength.
    painter.save();
    painter.setOpacity(m_fade.opacity());
    Symbols::draw(painter, shown.symbol, box, chromeColor(*this, shown.colour));
    painter.restore();
    if (shown.dot) {
        const qreal dot = Metrics::scaledF(6, 13);
        const qreal inset = Metrics::scaledF(2, 13);
        painter.setPen(Qt::NoPen);
        painter.setBrush(chromeColor(*this, Palette::Name::amber));
        // With a dot of 6 and an inset of 2, the left edge lies 8 in from the square's right.
        painter.drawEllipse(QRectF(square.right() - inset - dot, square.top() + inset, dot, dot));
    }
}

}  // namespace quorlen
