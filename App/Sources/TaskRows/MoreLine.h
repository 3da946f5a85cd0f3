#pragma once

#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// The clickable line that opens or folds the rest of a group: its title, a chevron pointing
// right when folded and down when open, and the rest of the width, all taking clicks.
class MoreLine final : public Clickable {
public:
    MoreLine(const QString& title, bool open, const QString& help, std::function<void()> toggle,
             QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    // "Shown" when open, "Folded" when not; also the accessible description.
    QString accessibilityValue() const;
    // The chevron's turn in degrees: 90 (pointing down) when open, 0 when folded.
    qreal chevronAngle() const { return m_open ? 90 : 0; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_open;
};

}  // namespace quorlen
