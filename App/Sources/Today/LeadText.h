#pragma once

#include "Panel/Palette.h"

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace quorlen {

// The plain labels of the focus lead's cards: a size of the type scale, a weight and a named
// colour read from the host's appearance.
namespace LeadText {

QLabel* label(const QString& text, double points, QFont::Weight weight, Palette::Name colour,
              QWidget* parent);
// Sets a label's text colour from a named colour in the label's own appearance.
void tint(QLabel& label, Palette::Name colour);

}  // namespace LeadText

}  // namespace quorlen
