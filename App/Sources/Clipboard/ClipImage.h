#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace quorlen {

// A copied image kept in the image cache (or a copied image file), with the two choices the
// user makes before copying it out again: Half Size and JPEG.
struct ClipImage {
    // What the image data says about itself, read without decoding its pixels.
    struct Facts {
        QByteArray format;  // "png", "jpeg", "tiff", … as the reader names it
        int width = 0;
        int height = 0;
        int orientation = 1;  // EXIF orientation, 1 to 8
        std::optional<double> dpiX;
    };

    QString path;
    QString type;  // "png" or "jpeg" for a kept pasteboard image
    QSize pixels;  // with the orientation applied
    qint64 bytes = 0;
    QImage thumbnail;  // at most 600 pixels on its longer side; empty when none could be made
    QString kind;      // "Screenshot" or "Image"
    std::optional<QString> source;
    bool retina = false;
    bool half = false;
    bool jpeg = false;

    struct Options {
        bool half = false;
        bool jpeg = false;
        bool operator==(const Options&) const = default;
    };

    // A screenshot looks like one when the copy came without HTML; a Retina one starts halved.
    static std::optional<ClipImage> make(const Facts& facts, QString path, qint64 bytes,
                                         bool screenshot, std::optional<QString> source);
    // Half Size counts only when both sides are 64 pixels or more.
    Options effective() const;

    // "1,234 × 567" in the user's locale.
    static QString dimensions(QSize pixels);
    // "10 MB" at ten or more, else "1.5 MB".
    static QString megabytes(qint64 bytes);
    // `megabytes` from 1,048,576 bytes, else whole kilobytes ("1 KB" at least).
    static QString size(qint64 bytes);

    bool operator==(const ClipImage&) const = default;
};

}  // namespace quorlen
