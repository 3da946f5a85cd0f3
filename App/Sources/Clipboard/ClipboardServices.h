#pragma once

#include "Clipboard/ClipboardTools.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

// The transforms as entries that work on text handed over by another app, one per transform,
// each named as the other app asks for it. The desktop here has no menu that lists them; the
// panel and the hot keys reach the same transforms.
class ClipboardServices {
public:
    static inline const QString unreadable =
        QStringLiteral("Quorlen couldn't read the selected text.");

    // The ten entries in their order, by name.
    static const std::vector<std::pair<QString, ClipTransform>>& entries();
    static std::optional<ClipTransform> transformNamed(const QString& name);

    // Replaces the text on `clipboard` with the transform's result as plain text; the error
    // text when there is nothing to read, and then the clipboard is left alone.
    std::optional<QString> perform(ClipTransform transform, Platform::Clipboard& clipboard,
                                   const ClipboardTools::Settings& settings) const;
};

}  // namespace quorlen
