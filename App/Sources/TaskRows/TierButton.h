#pragma once

#include "Tags/Priority.h"

#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// One priority button of a row's action bar, "p0" to "p4": tinted like that priority's tag
// chip when it is the item's priority, outlined and faint otherwise. Its click area reaches a
// little above and below the drawn button.
class TierButton final : public Clickable {
public:
    // Room above and below the drawn button that still takes clicks.
    static constexpr int kReach = 4;

    TierButton(Priority priority, bool on, std::function<void()> action, QWidget* parent = nullptr);

    Priority priority() const { return m_priority; }
    bool isOn() const { return m_on; }
    // The drawn button inside the widget.
    QRect drawn() const;
    // The text colour in the widget's appearance.
    QColor textColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Priority m_priority;
    bool m_on;
};

}  // namespace quorlen
