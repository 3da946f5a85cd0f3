/*
 * Turns sizes written for a 13-point body into sizes for the application's font. At a base of 15,
 * scaled(12) is 12 × 15 ÷ 13 = 13.85, and settings(12) rounds that to 14.
 */
#include "Settings/SettingsType.h"

#include <QFont>
#include <QGuiApplication>

#include <cmath>

namespace quorlen {

namespace {

constexpr double standardBody = 13;

double readBase()
{
    const double size = QGuiApplication::font().pointSizeF();
    return size > 0 ? size : standardBody;
}

}  // namespace

double SettingsType::base()
{
    static const double value = readBase();
    return value;
}

double SettingsType::scaled(double points)
{
    return base() * points / standardBody;
}

double SettingsType::rounded(double points, double base)
{
    return std::round(points * base / standardBody);
}

double SettingsType::settings(double points)
{
    return rounded(points, base());
}

}  // namespace quorlen
