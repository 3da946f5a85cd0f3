#pragma once

namespace quorlen {

// The welcome window's sizes follow the user's body text size b, given here at the standard
// 13 points. A text size s is rounded at the scale and scaled once more, so text grows a little
// faster than the frame; a frame size (the column's width, a tile's symbol) is rounded once.
namespace WelcomeType {

double text(double points, double base);
int frame(double points, double base);
// At the application's body size.
double text(double points);
int frame(double points);

}  // namespace WelcomeType

}  // namespace quorlen
