#pragma once

#include "Panel/Clickable.h"

#include <optional>

namespace quorlen {

// One button of a year row: a year, "…" or "less", in monospaced figures, in the text colour
// while it stands for the picked year or the pointer is over it.
class YearButton final : public Clickable {
    Q_OBJECT

public:
    YearButton(const QString& year, const std::optional<QString>& help, bool current,
               QWidget* parent = nullptr);

    bool current() const { return m_current; }
    void setCurrent(bool current);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }

private:
    bool m_current = false;
};

}  // namespace quorlen
