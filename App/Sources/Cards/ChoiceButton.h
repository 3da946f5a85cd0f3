#pragma once

#include "Cards/Choice.h"
#include "Panel/Clickable.h"

namespace quorlen {

// One answer drawn as a plain button, or, when it carries a menu, as a drop-down whose title
// ends in "▾". Whether it is enabled and its tooltip are left to the view that places it.
class ChoiceButton final : public Clickable {
    Q_OBJECT

public:
    explicit ChoiceButton(Choice choice, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void chosen();

    Choice m_choice;
};

}  // namespace quorlen
