#pragma once

#include "Panel/Palette.h"

#include <QLabel>

namespace quorlen {

// The line under a form that says why its last try failed: wrapping, selectable, at 12/13 of
// the body size, in a palette colour that follows the appearance.
class ProblemLine final : public QLabel {
public:
    ProblemLine(const QString& text, Palette::Name tone, QWidget* parent = nullptr);

    Palette::Name tone() const { return m_tone; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void recolour();

    Palette::Name m_tone;
};

}  // namespace quorlen
