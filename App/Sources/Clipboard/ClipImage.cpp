/*
 * Turns the facts read from image data into a `ClipImage` with its starting choices, and words its
 * sizes for display. `make` does no decoding and leaves the thumbnail empty. The stored choices
 * are requests; `effective` tells which of them apply.
 */
#include "Clipboard/ClipImage.h"

#include <QLocale>

#include <cmath>

namespace quorlen {

std::optional<ClipImage> ClipImage::make(const Facts& facts, QString path, qint64 bytes,
                                         bool screenshot, std::optional<QString> source)
{
    if (facts.format.isEmpty() || facts.width <= 0 || facts.height <= 0) return std::nullopt;
    ClipImage image;
    // Orientations 5 to 8 include a quarter turn, so the sides swap: 4000 by 3000 stored with
    // orientation 6 becomes 3000 by 4000.
    const bool turned = facts.orientation >= 5 && facts.orientation <= 8;
    image.pixels = turned ? QSize(facts.height, facts.width) : QSize(facts.width, facts.height);
    // An image that declares no resolution doesn't count as Retina.
    image.retina = facts.dpiX && *facts.dpiX >= 140.0;
    image.type = facts.format == "jpeg" || facts.format == "jpg" ? QStringLiteral("jpeg")
                                                                 : QStringLiteral("png");
    if (screenshot && image.retina) {
        image.kind = QStringLiteral("Screenshot");
        image.half = true;
    } else {
        image.kind = QStringLiteral("Image");
        image.source = std::move(source);
    }
    image.path = std::move(path);
    image.bytes = bytes;
    return image;
}

ClipImage::Options ClipImage::effective() const
{
    return {half && pixels.width() >= 64 && pixels.height() >= 64, jpeg};
}

QString ClipImage::dimensions(QSize pixels)
{
    const QLocale locale;
    return locale.toString(pixels.width()) + QStringLiteral(" \u00d7 ") +
           locale.toString(pixels.height());
}

QString ClipImage::megabytes(qint64 bytes)
{
    const double value = static_cast<double>(bytes) / 1048576.0;
    if (value >= 10.0)
        return QString::number(static_cast<qint64>(std::round(value))) + QStringLiteral(" MB");
    return QString::asprintf("%.1f MB", value);
}

QString ClipImage::size(qint64 bytes)
{
    if (bytes >= 1048576) return megabytes(bytes);
    // Whole division rounds down, so 1,048,575 bytes read as 1,023 KB; anything under 1,024 bytes,
    // even 0, reads as 1 KB.
    const qint64 kilobytes = bytes < 1024 ? 1 : bytes / 1024;
    return QLocale().toString(kilobytes) + QStringLiteral(" KB");
}

}  // namespace quorlen
