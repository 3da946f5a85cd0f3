#pragma once

#include "Clipboard/ClipImage.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorlen {

// The bytes of a copied image as it is saved into a post, and the extension that matches
// them: the copied bytes when no choice changes them, else encoded anew at 72 DPI (JPEG at
// quality 85 when asked, PNG otherwise), halved when Half Size counts.
namespace PostImageBytes {

QString extension(const ClipImage& image);
std::optional<QByteArray> render(const ClipImage& image);

}  // namespace PostImageBytes

}  // namespace quorlen
