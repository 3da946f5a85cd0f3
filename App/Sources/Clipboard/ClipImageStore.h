#pragma once

#include "Clipboard/ClipImage.h"

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>

#include <optional>

namespace quorlen {

// The folder of kept copied images, emptied at every launch, and the reading of image data.
// Everything here touches the disk or decodes, so it runs off the interface thread.
class ClipImageStore {
public:
    explicit ClipImageStore(QString folder) : m_folder(std::move(folder)) {}
    // "Clipboard Images" in the user's cache folder for Quorlen.
    static QString defaultFolder();

    const QString& folder() const { return m_folder; }
    // "image:" and the first 24 hex digits of the data's SHA-256.
    static QString key(const QByteArray& data);
    std::optional<QString> keep(const QByteArray& data, const QString& ext) const;
    void clear() const;
    void prune(const QSet<QString>& keeping) const;

    // PNG and JPEG as they are; TIFF re-encoded as PNG at its own resolution.
    struct Data {
        QByteArray bytes;
        QByteArray format;  // "png" or "jpeg"
    };
    static std::optional<Data> normalised(const QByteArray& bytes, const QString& type);
    // The size, orientation and resolution the data declares, read with a bounded allocation.
    static std::optional<ClipImage::Facts> facts(const QByteArray& bytes);
    // The image at most `longest` pixels on its longer side, turned as its file says; empty
    // when it cannot be read.
    static QImage thumbnail(const QByteArray& bytes, int longest = 600);

private:
    QString m_folder;
};

}  // namespace quorlen
