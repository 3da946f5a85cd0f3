/*
 * Reads the nine row colours from the palette for one look, so that drawing code can hold them as
 * plain values.
 */
#include "RowColours.h"

#include "Panel/Palette.h"

namespace quorlen {

RowColours RowColours::of(Look look)
{
    RowColours c;
    c.text = Palette::text(look);
    c.dim = Palette::dim(look);
    c.faint = Palette::faint(look);
    c.overlay = Palette::overlay(look);
    c.sage = Palette::sage(look);
    c.terracotta = Palette::terracotta(look);
    c.clay = Palette::clay(look);
    c.amber = Palette::amber(look);
    c.oak = Palette::oak(look);
    return c;
}

}  // namespace quorlen
