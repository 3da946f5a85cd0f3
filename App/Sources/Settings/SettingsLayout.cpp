/*
 * Computes the settings window's lengths from one base size, passing the design lengths through
 * the same rounding.
 */
#include "Settings/SettingsLayout.h"

#include "Settings/SettingsType.h"

#include <algorithm>

namespace quorlen {

double SettingsLayout::sidebarWidth() const
{
    return SettingsType::rounded(216, base);
}

double SettingsLayout::paneMinimumWidth() const
{
    return SettingsType::rounded(560, base);
}

double SettingsLayout::minimumWidth() const
{
    return sidebarWidth() + paneMinimumWidth();
}

double SettingsLayout::defaultHeight(std::optional<double> screenHeight, double sidebarHeight) const
{
    const double room = screenHeight ? *screenHeight - 80 : 820;
    // At base 13, a screen of 900 leaves room for 820, so 660 is used. The sidebar has the last
    // word: a height of 700 there gives 716, even on a smaller screen.
    return std::max(sidebarHeight + 16, std::min(room, SettingsType::rounded(660, base)));
}

SettingsLayout::Icon SettingsLayout::paneIcon(double size) const
{
    const double side = SettingsType::rounded(size, base);
    return Icon{side, 0.54 * side, 0.26 * side};
}

}  // namespace quorlen
