#pragma once

#include "Panel/Palette.h"

#include <QAbstractButton>

#include <functional>

namespace quorlen {

// The arrow that steps back or forward through the focus queue: a chevron in a 24-point hit
// area, pointing left for back and right for forward.
class PeekButton final : public QAbstractButton {
    Q_OBJECT

public:
    PeekButton(bool back, bool enabled, std::function<void()> action, QWidget* parent = nullptr);

    bool back() const { return m_back; }
    bool hovering() const { return m_hovering; }
    // How the chevron is drawn now: text while hovered, dim while enabled, faint while
    // disabled, and a disabled arrow also at a lower opacity, so that it never reads as the
    // other arrow enabled.
    Palette::Name colour() const;
    double opacity() const { return isEnabled() ? 1.0 : disabledOpacity; }
    static constexpr double disabledOpacity = 0.4;

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_back;
    bool m_hovering = false;
};

}  // namespace quorlen
