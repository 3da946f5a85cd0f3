#pragma once

#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// The box of a focus that stands for several tasks (a file, section, project or failed
// tests), drawn as two stacked squares; pressing it hands the tick to its owner. Its hit area
// reaches 3 points beyond the squares on every side.
class StackBox final : public Clickable {
    Q_OBJECT

public:
    StackBox(qsizetype count, std::function<void()> action, QWidget* parent = nullptr);

    static QString help(qsizetype count);
    static QString accessibleLabel(qsizetype count);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorlen
