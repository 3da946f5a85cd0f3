#pragma once

#include <QtGlobal>

class QWidget;

namespace quorlen {

// The panel's height, carried to the views inside it that size themselves by it: the panel
// view sets it on itself, and a view reads it from the nearest widget above it that has one.
namespace PanelHeight {

inline constexpr qreal standard = 720;

// The height set on the widget or the nearest one above it; `standard` when none is set.
qreal of(const QWidget* widget);
void set(QWidget* widget, qreal height);

}  // namespace PanelHeight

}  // namespace quorlen
