#pragma once

namespace quorlen {

// The base of the type scale. Sizes are written as multiples of the body size over 13, so the
// app follows the user's text size: 12 points at the default body size of 13 is
// `scaled(12)`.
namespace SettingsType {

// The point size of the application's body font, read once on first use and kept for the life
// of the process (13 when the font is sized in pixels). Needs the application object.
double base();
// `base()` × points ÷ 13.
double scaled(double points);

}  // namespace SettingsType

}  // namespace quorlen
