#pragma once

#include <QFont>

namespace quorlen {

// The fonts of text the app draws itself.
namespace Typeface {

// The body font: the application font at `SettingsType::base()`. A rounded design is used only
// where the system names one; Linux desktops don't, so this is the plain system font.
QFont nsBody();
// The body font at a size of the type scale (`SettingsType::scaled(points)`) and weight.
QFont sized(double points, QFont::Weight weight = QFont::Normal);

}  // namespace Typeface

}  // namespace quorlen
