#pragma once

#include "Panel/Palette.h"

#include <QWidget>

namespace quorlen {

// The appearance the panel's chrome draws in, read from the widget's palette at paint time so
// a change of appearance needs only a repaint.
inline Look chromeLook(const QWidget& widget)
{
    return Look::of(widget.palette(), false);
}

inline QColor chromeColor(const QWidget& widget, Palette::Name name)
{
    return Palette::color(name, chromeLook(widget));
}

}  // namespace quorlen
