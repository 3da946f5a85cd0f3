#pragma once

#include <QColor>

namespace quorlen {

// The named colours row text draws with, resolved once for the appearance a row is painted in
// (the palette resolves them; tests give them directly).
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

    // The highlight of every search mark: sage at 0.32 opacity.
    QColor found() const
    {
        QColor c = sage;
        c.setAlphaF(0.32f);
        return c;
    }
};

}  // namespace quorlen
