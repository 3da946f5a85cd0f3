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

// The settings window's sizes: points × base ÷ 13 taken to the nearest whole point, halves
// away from zero, so its lines and fonts land on whole points. A sum of sizes rounds each
// term by itself.
double rounded(double points, double base);
// `rounded` at `base()`.
double settings(double points);

}  // namespace SettingsType

}  // namespace quorlen
