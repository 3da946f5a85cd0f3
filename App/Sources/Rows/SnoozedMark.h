#pragma once

#include "Model/ItemKind.h"
#include "Panel/Clickable.h"
#include "Panel/Tone.h"

#include <QTimer>
#include <QVariantAnimation>

#include <functional>

namespace quorlen {

class ItemMarker;

// The moon chip that takes the marker's place on a snoozed item. A click lifts the moon off
// its chip, lets the item's ordinary open marker fade in where it was, and then asks the host to
// unsnooze the item. It goes one way only: a second click does nothing.
class SnoozedMark : public Clickable {
public:
    static constexpr qreal kSide = 18;
    static constexpr int kLiftMs = 250;
    static constexpr int kGoneDelayMs = 200;
    static constexpr int kGoneMs = 600;
    static constexpr int kActionMs = 700;

    SnoozedMark(ItemKind kind, std::function<void()> action, QWidget* parent = nullptr);

    bool lifted() const { return m_lifted; }
    bool gone() const { return m_gone; }
    // The colour of the moon in an appearance.
    QColor moonColour(Look look) const;
    // The open marker beneath the moon.
    const ItemMarker& marker() const { return *m_marker; }

    QSize sizeHint() const override { return QSize(int(kSide), int(kSide)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void lift();

    std::function<void()> m_action;
    ItemMarker* m_marker;
    bool m_lifted = false;
    bool m_gone = false;
    // 0 while the moon shows; 1 once the open marker has taken its place.
    qreal m_goneProgress = 0;
    qreal m_liftProgress = 0;
    QVariantAnimation m_lift{this};
    QTimer m_goneDelay{this};
    QVariantAnimation m_goneFade{this};
    QTimer m_actionTimer{this};
};

}  // namespace quorlen
