#pragma once

#include <QRectF>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// A rectangle as the text "{{x, y}, {w, h}}", the form the panel's floating frame is stored in.
// The numbers are the rectangle's own, in whatever space it is given.
namespace RectText {

// Numbers are written as the shortest decimals that read back exactly: "{{10, 20.5}, {420, 900}}".
QString write(const QRectF& rect);
// The rectangle of such a text, spaces allowed around every number and brace; none when the
// text has another shape or a number is not finite.
std::optional<QRectF> read(QStringView text);

}  // namespace RectText

}  // namespace quorlen
