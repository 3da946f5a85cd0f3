/*
 * Transforms a clipboard's text outside the panel. transformClipboard chains the steps: text reads
 * the clipboard, apply runs the transform with the given settings, and the result goes back in the
 * form the controller uses for its own copies. Nothing is kept between calls, so the caller
 * collects the settings with Settings::of beforehand.
 */
#include "Clipboard/ClipboardTools.h"

#include "Clipboard.h"
#include "Clipboard/ClipAnalysis.h"
#include "Clipboard/ClipKind.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/RichText.h"
#include "Model/Preferences.h"

#include <QSettings>

namespace quorlen::ClipboardTools {

// `defaults` may be null, and the style then stays standard; the preferences are required.
Settings Settings::of(const Preferences& preferences, const QSettings* defaults)
{
    Settings settings;
    if (defaults)
        settings.style = MarkdownStyle::fromRaw(
                             defaults->value(QStringLiteral("clipboard.markdownStyle")).toString())
                             .value_or(MarkdownStyle::standard);
    settings.unindentMode = preferences.unindentMode();
    settings.linkParameters = preferences.linkParameters();
    return settings;
}

std::optional<QString> text(const Platform::Clipboard& clipboard, bool markdown)
{
    const QStringList types = clipboard.types();
    // Tested on the types alone, before any data is read, so the content of a skipped copy is
    // never fetched.
    if (ClipTypes::skipped(types)) return std::nullopt;
    if (markdown) {
        std::optional<std::vector<ClipFormats::Run>> runs;
        // RTF is preferred to HTML, and the first type that parses wins. When none does, or the
        // runs are empty, the plain text below is used.
        for (const QString& type : {ClipTypes::rtf, ClipTypes::applicationRtf})
            if (!runs && types.contains(type)) runs = RichText::fromRtf(clipboard.data(type));
        if (!runs && types.contains(ClipTypes::html))
            runs = RichText::fromHtml(QString::fromUtf8(clipboard.data(ClipTypes::html)));
        if (runs && !runs->empty()) return ClipFormats::markdown(*runs);
    }
    for (const QString& type : {ClipTypes::plainUtf8, ClipTypes::plain})
        if (types.contains(type)) return QString::fromUtf8(clipboard.data(type));
    return std::nullopt;
}

// Only the unindent mode is taken from the analysis, which sees the same text and settings;
// transforms other than unindent get it passed along too.
QString apply(ClipTransform transform, const QString& text, const Settings& settings)
{
    const UnindentMode unindent =
        ClipAnalysis::of(text, false, false, true, settings.unindentMode, settings.linkParameters)
            .unindent;
    return ClipTransforms::apply(transform, text, settings.style, unindent,
                                 settings.linkParameters);
}

bool transformClipboard(Platform::Clipboard& clipboard, ClipTransform transform,
                        const Settings& settings, const std::function<void()>& beep)
{
    const auto read = text(clipboard, transform == ClipTransform::markdown);
    // The clipboard is left as it was, and `beep` may be empty.
    if (!read) {
        if (beep) beep();
        return false;
    }
    clipboard.put(ClipboardController::item(apply(transform, *read, settings), std::nullopt));
    return true;
}

}  // namespace quorlen::ClipboardTools
