#pragma once

#include <QColor>
#include <QPalette>
#include <QRgb>

#include <optional>

namespace quorlen {

// The appearance a colour is drawn in: light or dark, with or without increased contrast.
struct Look {
    bool dark = false;
    bool increasedContrast = false;

    // Qt 6.4 cannot tell the colour scheme, so a dark window colour is taken as the dark
    // appearance. The contrast setting comes from the accessibility settings.
    static Look of(const QPalette& palette, bool increasedContrast);

    friend bool operator==(const Look&, const Look&) = default;
};

// One named colour of the palette: a value for the dark and one for the light appearance, each
// with its opacity, and optionally a stronger opaque pair used when contrast is increased.
// Colours are 24-bit RGB values (0xRRGGBB) in sRGB.
struct Tone {
    struct Pair {
        QRgb dark = 0;
        QRgb light = 0;
    };

    QRgb dark = 0;
    QRgb light = 0;
    double darkAlpha = 1;
    double lightAlpha = 1;
    std::optional<Pair> contrast = std::nullopt;

    QColor resolve(Look look) const;
};

}  // namespace quorlen
