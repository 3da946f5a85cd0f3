#pragma once

#include "Clipboard/ClipImage.h"

#include <QStringList>

#include <optional>
#include <variant>

namespace quorlen {

// Files copied in a file manager, with the image of a single image file.
struct ClipFiles {
    QStringList paths;
    std::optional<ClipImage> image;

    // "A file", the one file's name, or "a.txt and 2 more".
    QString name() const;
    bool operator==(const ClipFiles&) const = default;
};

// An image too large to keep, with its byte count for the message.
struct ClipTooLarge {
    qint64 bytes = 0;
    bool operator==(const ClipTooLarge&) const = default;
};

// The media of a copy: a kept image, copied files, or an image that was not kept.
using ClipMedia = std::variant<ClipImage, ClipFiles, ClipTooLarge>;

// "Image, 40 × 200", the files' name, or "Too large to keep (21 MB)".
QString summary(const ClipMedia& media);
// The words a search of the history matches for a media copy, joined by spaces.
QString searchText(const ClipMedia& media);
// The kept image file of a pasteboard image (not the user's own files).
std::optional<QString> keptImagePath(const ClipMedia& media);

}  // namespace quorlen
