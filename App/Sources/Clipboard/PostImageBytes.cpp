/*
 * Turns a copied image file into the bytes to save and names their extension. Both functions start
 * from `effective()` and the image's type, and their choices must stay in step: a format changed
 * in `render` needs the same change in `extension`. A file that cannot be opened, decoded or
 * encoded gives no bytes.
 */
#include "Clipboard/PostImageBytes.h"

#include "Clipboard/TiffImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

namespace quorlen {

namespace {

bool isJpeg(const ClipImage& image)
{
    return image.type == u"jpeg" || image.type == u"jpg";
}

}  // namespace

QString PostImageBytes::extension(const ClipImage& image)
{
    const ClipImage::Options options = image.effective();
    if (options.jpeg) return QStringLiteral("jpg");
    // Halving encodes anew, and without the JPEG choice that means PNG, even for a copied JPEG.
    if (options.half) return QStringLiteral("png");
    return isJpeg(image) ? QStringLiteral("jpg") : QStringLiteral("png");
}

std::optional<QByteArray> PostImageBytes::render(const ClipImage& image)
{
    QFile file(image.path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    const ClipImage::Options options = image.effective();
    const bool jpeg = isJpeg(image);
    const bool png = image.type == u"png";
    // Copied bytes pass through only at full size and in a format that already fits; a PNG with
    // JPEG chosen goes on to be decoded.
    if (!options.half && (options.jpeg ? jpeg : (jpeg || png))) return data;
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage decoded = reader.read();
    // Qt's TIFF plugin is optional; the TIFFs programs copy are read without it.
    if (decoded.isNull()) decoded = TiffImage::read(data).value_or(QImage());
    if (decoded.isNull()) return std::nullopt;
    if (options.half) {
        const int longer = std::max(decoded.width(), decoded.height());
        // The longer side sets a square box that the picture fits into: 1000 x 600 becomes 500 x
        // 300. At least 1 keeps a one-pixel image from vanishing.
        const int half = std::max(1, longer / 2);
        decoded = decoded.scaled(half, half, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    const int dotsPerMetre = 2835;  // 72 dots per inch
    decoded.setDotsPerMeterX(dotsPerMetre);
    decoded.setDotsPerMeterY(dotsPerMetre);
    QByteArray out;
    QBuffer target(&out);
    target.open(QIODevice::WriteOnly);
    QImageWriter writer(&target, options.jpeg ? "jpeg" : "png");
    if (options.jpeg) writer.setQuality(85);
    if (!writer.write(decoded)) return std::nullopt;
    return out;
}

}  // namespace quorlen
