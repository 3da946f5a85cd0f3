#pragma once

#include "Clipboard/ClipTransform.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QSettings;

namespace quorlen {

class Preferences;
namespace Platform {
class Clipboard;
}

// The clipboard's transforms for use outside the panel, on whatever clipboard they are given:
// reading its text, applying one transform with the user's settings, and transforming the
// clipboard in place for a hot key.
namespace ClipboardTools {

// The user's settings a transform reads.
struct Settings {
    MarkdownStyle style = MarkdownStyle::standard;
    UnindentMode unindentMode = UnindentMode::flush;
    QStringList linkParameters;

    // The Markdown style stored under "clipboard.markdownStyle" in `defaults` (standard when
    // absent or unknown), the rest from the preferences store.
    static Settings of(const Preferences& preferences, const QSettings* defaults);
};

// None for a secret or passing copy, and when the clipboard holds no plain text (with
// `markdown`, no rich text either). Rich text is read as Markdown only with `markdown`.
std::optional<QString> text(const Platform::Clipboard& clipboard, bool markdown);
// The transform on the text, unindenting as a copy's analysis would pick for it.
QString apply(ClipTransform transform, const QString& text, const Settings& settings);
// Puts the transformed text back as plain text, HTML and RTF, unmarked, so that the clipboard
// history takes it in as a new copy. With nothing to read it beeps and changes nothing; false.
bool transformClipboard(Platform::Clipboard& clipboard, ClipTransform transform,
                        const Settings& settings, const std::function<void()>& beep);

}  // namespace ClipboardTools
}  // namespace quorlen
