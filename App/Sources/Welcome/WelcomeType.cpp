/*
 * Scales sizes given for a 13-point body text to the user's body size.
 */
#include "Welcome/WelcomeType.h"

#include "Settings/SettingsType.h"

#include <cmath>

namespace quorlen {

double WelcomeType::text(double points, double base)
{
    if (base == 13) return points;
    // 14 at base 15: 16.15 rounds to 16, then 16 * 15 / 13 gives about 18.46.
    return std::round(points * base / 13) * base / 13;
}

int WelcomeType::frame(double points, double base)
{
    return int(std::round(points * base / 13));
}

double WelcomeType::text(double points)
{
    return text(points, SettingsType::base());
}

int WelcomeType::frame(double points)
{
    return frame(points, SettingsType::base());
}

}  // namespace quorlen
