#pragma once

#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// The icon button of the filter bar: a symbol, with its title beside it when `named`, a raised
// background while on, and the text colour while hovered.
class BarButton final : public Clickable {
    Q_OBJECT

public:
    struct Spec {
        QString symbol;
        QString title;
        bool named = false;
        bool on = false;
        bool enabled = true;
        double scale = 1;
    };

    BarButton(Spec spec, std::function<void()> action, QWidget* parent = nullptr);

    const Spec& spec() const { return m_spec; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // A filter that is on is the selected one.
    void describeState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    Spec m_spec;
};

}  // namespace quorlen
