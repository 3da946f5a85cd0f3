/*
 * Draws the moon chip of a snoozed item and plays its change into the ordinary marker. The
 * constructor prepares two animations and two timers and starts none of them; a click reaches
 * `lift`, which sets `m_lifted` and starts the moon's lift, the delay before the cross-fade and
 * the action's timer together. Each animation step writes its progress to a member and asks for a
 * repaint. `paintEvent` works out opacity and colour afresh from those members and the hover
 * state, so it keeps no drawing state of its own.
 */
#include "Rows/SnoozedMark.h"

#include "Panel/Metrics.h"
#include "Panel/Motion.h"
#include "Panel/Palette.h"
#include "Panel/PlatformWording.h"
#include "Rows/Glyphs.h"
#include "Rows/ItemMarker.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

namespace quorlen {

namespace {

// Blends each channel, alpha included, in a straight line: a `t` of 0 gives `from`, 1 gives `to`,
// and a channel going from 0.2 to 0.6 stands at 0.4 when `t` is 0.5.
QColor mix(const QColor& from, const QColor& to, qreal t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

}  // namespace

SnoozedMark::SnoozedMark(ItemKind kind, std::function<void()> action, QWidget* parent)
    : Clickable(parent, Form::view),
      m_action(std::move(action)),
      m_marker(new ItemMarker(kind, false, std::nullopt, nullptr, this))
{
    setObjectName(QStringLiteral("snoozedMark"));
    setFixedSize(sizeHint());
    setToolTip(PlatformWording::hint(QStringLiteral("Snoozed. Click to unsnooze"), Qt::Key_S) +
               u'.');
    setAccessibleName(QStringLiteral("Snoozed"));
    setAccessibleDescription(QStringLiteral("Unsnoozes it"));
    setCursor(Qt::PointingHandCursor);
    // The second press of a quick double click is a click like any other; the mark ignores it
    // once lifted.
    connect(this, &QAbstractButton::clicked, this, &SnoozedMark::lift);
    // The open marker it turns into stands centred beneath the moon, unseen until the moon goes.
    const QSize markerSize = m_marker->sizeHint();
    m_marker->move(
        (width() - markerSize.width()) / 2,
        (height() - int(ItemMarker::kSide + ItemMarker::kDrop)) / 2 - int(ItemMarker::kReach));
    auto* opacity = new QGraphicsOpacityEffect(m_marker);
    opacity->setOpacity(0);
    // The marker takes ownership of the effect, while the fade below keeps the raw pointer to
    // raise its opacity. Setting another effect on the marker would delete this one and leave that
    // pointer dangling.
    m_marker->setGraphicsEffect(opacity);

    m_lift.setObjectName(QStringLiteral("liftAnimation"));
    m_lift.setDuration(kLiftMs);
    m_lift.setEasingCurve(Motion::easeOut());
    m_lift.setStartValue(0.0);
    m_lift.setEndValue(1.0);
    connect(&m_lift, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_liftProgress = value.toReal();
        update();
    });
    m_goneDelay.setObjectName(QStringLiteral("goneDelay"));
    m_goneDelay.setSingleShot(true);
    // Counted from the click, the cross-fade runs from 200 to 800 ms, so it begins 50 ms before
    // the lift ends at 250.
    m_goneDelay.setInterval(kGoneDelayMs);
    connect(&m_goneDelay, &QTimer::timeout, this, [this] {
        // Set as the cross-fade begins, not when it ends.
        m_gone = true;
        m_goneFade.start();
    });
    m_goneFade.setObjectName(QStringLiteral("goneAnimation"));
    m_goneFade.setDuration(kGoneMs);
    m_goneFade.setEasingCurve(Motion::easeOut());
    m_goneFade.setStartValue(0.0);
    m_goneFade.setEndValue(1.0);
    connect(&m_goneFade, &QVariantAnimation::valueChanged, this,
            [this, opacity](const QVariant& value) {
                m_goneProgress = value.toReal();
                opacity->setOpacity(m_goneProgress);
                update();
            });
    m_actionTimer.setObjectName(QStringLiteral("unsnoozeTimer"));
    m_actionTimer.setSingleShot(true);
    // Also counted from the click: the action runs at 700 ms, about 100 ms before the cross-fade
    // is due to end.
    m_actionTimer.setInterval(kActionMs);
    connect(&m_actionTimer, &QTimer::timeout, this, [this] {
        if (m_action) m_action();
    });
}

QColor SnoozedMark::moonColour(Look look) const
{
    // Once lifted, the colour no longer depends on the pointer; `paintEvent` blends towards this
    // one.
    if (m_lifted) return Palette::faint(look);
    return hovering() ? Palette::text(look) : Palette::dim(look);
}

void SnoozedMark::paintEvent(QPaintEvent*)
{
    const Look look = Look::of(palette(), false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The moon's opacity and the marker's add up to 1: at progress 0.25 the moon has 0.75 and the
    // marker 0.25.
    painter.setOpacity(1 - m_goneProgress);
    const QRectF chip = QRectF(rect());
    // The chip fades out as the moon lifts.
    const qreal chipOpacity = m_lifted ? 1 - m_liftProgress : 1;
    if (chipOpacity > 0) {
        QPainterPath shape;
        shape.addRoundedRect(chip, Metrics::chipRadius(), Metrics::chipRadius());
        painter.save();
        // Multiplied rather than set, because the cross-fade overlaps the end of the lift. The
        // save and restore around it keep the chip's own fade off the moon.
        painter.setOpacity(painter.opacity() * chipOpacity);
        painter.fillPath(shape, Palette::overlay(look));
        painter.setPen(QPen(Palette::edge(look), 1));
        // Half a point in, with the radius cut to match, the 1-wide stroke stays within the chip
        // instead of being clipped at the widget's edge.
        painter.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), Metrics::chipRadius() - 0.5,
                                Metrics::chipRadius() - 0.5);
        painter.restore();
    }
    // The symbol at scaled size 10 fills about 11 points of the 18-point chip.
    const QColor colour = m_lifted ? mix(hovering() ? Palette::text(look) : Palette::dim(look),
                                         moonColour(look), m_liftProgress)
                                   : moonColour(look);
    const qreal side = 11;
    const QRectF box(chip.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.fillPath(Glyphs::moonZzz(box), colour);
}

void SnoozedMark::lift()
{
    // Without this, another click would restart both timers and so put the action off, or run it a
    // second time after it had fired.
    if (m_lifted) return;
    m_lifted = true;
    m_lift.start();
    m_goneDelay.start();
    m_actionTimer.start();
    update();
}

}  // namespace quorlen
