#pragma once

#include "Panel/Palette.h"

#include <QColor>
#include "Panel/Clickable.h"

#include <optional>

namespace quorlen {

// A plain text button as the panel draws them: its title in one colour, no frame, the whole
// rectangle taking clicks, an optional rounded fill behind it. Hover tracking lets hosts give
// the title a second colour under the pointer.
class QuietButton : public Clickable {
public:
    explicit QuietButton(const QString& title, QWidget* parent = nullptr);
    // The panel's bordered button, for an answer that stands alone on a page ("Remove Focus"):
    // its title in the text colour on a rounded overlay.
    static QuietButton* bordered(const QString& title, QWidget* parent = nullptr);

    void setColours(Palette::Name colour, std::optional<Palette::Name> hovered = std::nullopt);
    // A rounded fill behind the title, and the room between its edge and the title.
    void setFill(std::optional<Palette::Name> fill, qreal radius, QMargins padding);
    Palette::Name shownColour() const;
    const std::optional<Palette::Name>& fill() const { return m_fill; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette::Name m_colour = Palette::Name::text;
    std::optional<Palette::Name> m_hovered;
    std::optional<Palette::Name> m_fill;
    qreal m_radius = 0;
    QMargins m_padding;
};

}  // namespace quorlen
