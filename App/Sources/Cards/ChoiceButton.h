#pragma once

#include "Cards/Choice.h"
#include "Panel/Clickable.h"
#include "Panel/Palette.h"

namespace quorlen {

// One answer drawn as a plain button, or, when it carries a menu, as a drop-down whose title
// ends in "▾". Whether it is enabled and its tooltip are left to the view that places it.
class ChoiceButton final : public Clickable {
    Q_OBJECT

public:
    explicit ChoiceButton(Choice choice, QWidget* parent = nullptr);

    // The palette colour the title is drawn in; its users choose it with the font.
    Palette::Name colour() const { return m_colour; }
    void setColour(Palette::Name colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void chosen();

    Choice m_choice;
    Palette::Name m_colour = Palette::Name::dim;
};

}  // namespace quorlen
