#pragma once

#include "Panel/Clickable.h"
#include "Panel/Palette.h"

#include <functional>

namespace quorlen {

// The small trash button over a copy's tile: a bin, brighter while the pointer is anywhere over
// its square, that removes the copy on a click.
class RemoveButton final : public Clickable {
    Q_OBJECT

public:
    explicit RemoveButton(std::function<void()> action, QWidget* parent = nullptr);

    Palette::Name tone() const { return hovering() ? Palette::Name::text : Palette::Name::dim; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }
};

}  // namespace quorlen
