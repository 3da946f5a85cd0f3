#pragma once

#include <QIcon>
#include <QString>

namespace quorlen {

// The app's mark for the light and the dark appearance, drawn at any size.
namespace AppMark {

// Loaded once, on first use.
const QIcon& light();
const QIcon& dark();
const QIcon& forLook(bool dark);
// The app's SVG image of that name ("IconMark-light"); an empty icon when the app has no such
// image or it cannot be drawn here, never a failure.
QIcon load(const QString& name);

}  // namespace AppMark

}  // namespace quorlen
