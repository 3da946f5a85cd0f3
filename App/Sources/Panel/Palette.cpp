/*
 * Holds the colour table and the few colours computed outside it. Named colours are looked up by
 * their enum position, while the stripe's accents start from one dark value and are softened for
 * the light appearance.
 */
#include "Panel/Palette.h"

#include <array>
#include <cstddef>

namespace quorlen {

namespace {

// Shared by the table's first tone and by `bright`, so changing it also shifts the softened
// accents.
constexpr QRgb lightBase = 0xF6F1EA;

// In the order of `Palette::Name`. With increased contrast secondary text takes the primary
// text's values and tertiary text the secondary's.
const std::array<Tone, 15> tones{{
    {.dark = 0x292520, .light = lightBase},
    {.dark = 0x322D27, .light = 0xFFFDF9},
    {.dark = 0x3C3731, .light = 0xEBE3D8},
    {.dark = 0x3D362E, .light = 0xFFF7EA},
    {.dark = 0xE5C7A9, .light = 0x2F2A24},
    {.dark = 0xA8927C, .light = 0x7A6B5C, .contrast = Tone::Pair{0xE5C7A9, 0x2F2A24}},
    {.dark = 0x907E6C, .light = 0x8C8173, .contrast = Tone::Pair{0xA8927C, 0x7A6B5C}},
    {.dark = 0xFFEBD2, .light = 0x3C2814, .darkAlpha = 0.07, .lightAlpha = 0.09},
    {.dark = 0xFF645A, .light = 0xD63A31},
    {.dark = 0xD0633D, .light = 0xB04E2B},
    {.dark = 0xF5AE2E, .light = 0xB57609},
    {.dark = 0x85C54C, .light = 0x5C9A2A},
    {.dark = 0x509552, .light = 0x3D7A3F},
    {.dark = 0x1398B9, .light = 0x0D7895},
    {.dark = 0x98E036, .light = 0x5F9A12},
}};

}  // namespace

const Tone& Palette::tone(Name name)
{
    // The enum value is the index, so a name added or moved in `Name` needs the same change in the
    // table and its size.
    return tones[static_cast<std::size_t>(name)];
}

QColor Palette::bright(QRgb rgb, Look look)
{
    const QColor color = QColor::fromRgb(rgb);
    if (look.dark) return color;
    const QColor toward = QColor::fromRgb(lightBase);
    // For 0x85C54C, red goes from 133 toward 246: 133 + 113 × 0.15 is about 150.
    auto blend = [](float from, float to) { return from + (to - from) * 0.15f; };
    return QColor::fromRgbF(blend(color.redF(), toward.redF()),
                            blend(color.greenF(), toward.greenF()),
                            blend(color.blueF(), toward.blueF()));
}

Palette::Stripe Palette::stripe(Look look)
{
    // These repeat the dark values of the tones with the same names, so a change to one of those
    // belongs here too.
    return {.moss = bright(0x85C54C, look),
            .amber = bright(0xF5AE2E, look),
            .clay = bright(0xD0633D, look),
            .terracotta = bright(0xFF645A, look),
            .sage = bright(0x1398B9, look)};
}

QColor Palette::idleLight(Look look)
{
    return look.dark ? QColor(86, 77, 67) : QColor(220, 210, 197);
}

QColor Palette::idleLightRim(Look look)
{
    return look.dark ? QColor(105, 95, 84) : QColor(198, 185, 169);
}

}  // namespace quorlen
