/*
 * Chooses the colour value that suits a look.
 */
#include "Panel/Tone.h"

namespace quorlen {

Look Look::of(const QPalette& palette, bool increasedContrast)
{
    return {.dark = palette.color(QPalette::Window).lightnessF() < 0.5,
            .increasedContrast = increasedContrast};
}

QColor Tone::resolve(Look look) const
{
    // The contrast pair skips the opacities and stays opaque; a tone without one keeps its normal
    // colour.
    if (look.increasedContrast && contrast)
        return QColor::fromRgb(look.dark ? contrast->dark : contrast->light);
    QColor color = QColor::fromRgb(look.dark ? dark : light);
    color.setAlphaF(static_cast<float>(look.dark ? darkAlpha : lightAlpha));
    return color;
}

}  // namespace quorlen
