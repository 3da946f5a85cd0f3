#pragma once

#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// A text link in the accent colour ("View on site"): kept at its own size, never wrapped nor
// cut, underlined at half strength under the pointer.
class LinkButton final : public Clickable {
    Q_OBJECT

public:
    LinkButton(const QString& title, const QString& help, bool mono, std::function<void()> action,
               QWidget* parent = nullptr);

    bool underlined() const { return hovering(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }

private:
    std::function<void()> m_action;
};

}  // namespace quorlen
