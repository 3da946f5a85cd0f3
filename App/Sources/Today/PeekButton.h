#pragma once

#include "Panel/Clickable.h"
#include "Panel/Palette.h"

#include <functional>

namespace quorlen {

// The arrow that steps back or forward through the focus queue: a chevron in a 24-point hit
// area, pointing left for back and right for forward.
class PeekButton final : public Clickable {
    Q_OBJECT

public:
    PeekButton(bool back, bool enabled, std::function<void()> action, QWidget* parent = nullptr);

    bool back() const { return m_back; }
    // How the chevron is drawn now: text while hovered, dim while enabled, faint while
    // disabled, and a disabled arrow also at a lower opacity, so that it never reads as the
    // other arrow enabled.
    Palette::Name colour() const;
    double opacity() const { return isEnabled() ? 1.0 : disabledOpacity; }
    static constexpr double disabledOpacity = 0.4;

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_back;
};

}  // namespace quorlen
