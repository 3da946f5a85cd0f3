#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace quorlen {

// The TIFF images programs put on the clipboard, read without Qt's optional TIFF plugin:
// 8-bit grey, RGB or RGBA in strips, uncompressed or PackBits, with the resolution the file
// gives. Anything else (LZW, tiles, other depths) is none.
namespace TiffImage {

inline constexpr qint64 pixelLimit = qint64(64) * 1024 * 1024;

std::optional<QImage> read(const QByteArray& data);

}  // namespace TiffImage
}  // namespace quorlen
