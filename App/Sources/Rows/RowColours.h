#pragma once

#include "Panel/Tone.h"

#include <QColor>

namespace quorlen {

// The named colours row text draws with, resolved once for the appearance a row is painted in.
struct RowColours {
    QColor text;
    QColor dim;
    QColor faint;
    QColor overlay;
    QColor sage;
    QColor terracotta;
    QColor clay;
    QColor amber;
    QColor oak;

    // The palette's colours for an appearance.
    static RowColours of(Look look);

    // The highlight of every search mark: sage at 0.32 opacity.
    QColor found() const
    {
        QColor c = sage;
        c.setAlphaF(0.32f);
        return c;
    }
};

}  // namespace quorlen
