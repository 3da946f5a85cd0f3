#include "Panel/Metrics.h"

#include <algorithm>
#include <cmath>

namespace quorlen {

namespace {

constexpr double standardBody = 13;

}  // namespace

int Metrics::scaled(double px, double base)
{
    return int(std::round(scaledF(px, base)));
}

double Metrics::scaledF(double px, double base)
{
    // Lengths grow with a larger body size but never shrink below the standard one: the marks
    // beside them (check boxes, symbols) are drawn at a fixed size, so a smaller system font
    // squeezing the gaps would crowd its text against them.
    return px * std::max(base, standardBody) / standardBody;
}

int Metrics::rowInset(double base)
{
    return scaled(12, base);
}

QMargins Metrics::rowMargins(double base)
{
    const int side = rowInset(base);
    return {side, 0, side, 0};
}

int Metrics::cardPadding(double base)
{
    return scaled(12, base);
}

QMargins Metrics::cardMargins(double base)
{
    const int pad = cardPadding(base);
    return {pad, pad, pad, pad};
}

int Metrics::blockSpacing(double base)
{
    return scaled(12, base);
}

int Metrics::cardLineSpacing(double base)
{
    return scaled(6, base);
}

int Metrics::answerSpacing(double base)
{
    return scaled(4, base);
}

int Metrics::textLineSpacing(double base)
{
    return scaled(2, base);
}

int Metrics::itemGap(double base)
{
    return scaled(8, base);
}

int Metrics::buttonGap(double base)
{
    return scaled(2, base);
}

QMargins Metrics::groupHeadMargins(double base)
{
    const int side = rowInset(base);
    const int above = scaled(9, base);
    return {side, above, side, above};
}

QMargins Metrics::noteMargins(double base)
{
    const int side = scaled(8, base);
    return {side, scaled(4, base), side, 0};
}

double Metrics::panelRadius(double base)
{
    return scaledF(18, base);
}

double Metrics::cardRadius(double base)
{
    return scaledF(12, base);
}

double Metrics::sheetRadius(double base)
{
    return scaledF(10, base);
}

double Metrics::rowRadius(double base)
{
    return scaledF(7, base);
}

double Metrics::controlRadius(double base)
{
    return scaledF(7, base);
}

double Metrics::buttonRadius(double base)
{
    return scaledF(6, base);
}

double Metrics::fieldRadius(double base)
{
    return scaledF(6, base);
}

double Metrics::chipRadius(double base)
{
    return scaledF(5, base);
}

}  // namespace quorlen
