#pragma once

#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// The line that folds a plan's finished phases: "✓ 3 phases done", the whole width taking
// clicks, brighter while hovered.
class PlanFoldLine final : public Clickable {
    Q_OBJECT

public:
    PlanFoldLine(qsizetype count, bool open, std::function<void()> toggle,
                 QWidget* parent = nullptr);

    static QString title(qsizetype count);
    bool isOpen() const { return m_open; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_open;
};

}  // namespace quorlen
