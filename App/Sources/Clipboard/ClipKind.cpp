/*
 * Turns the list of types a clipboard change offers into one kind of copy, or into nothing. kindOf
 * does the sorting with the help of the small tests in ClipTypes. It does not consult skipped, so
 * a caller that must leave out marked copies has to ask that separately.
 */
#include "Clipboard/ClipKind.h"

namespace quorlen {

const QStringList& ClipTypes::images()
{
    static const QStringList types{QStringLiteral("image/png"), QStringLiteral("image/tiff"),
                                   QStringLiteral("image/jpeg")};
    return types;
}

bool ClipTypes::isText(const QString& type)
{
    return type == plainUtf8 || type == plain || type == html || type == rtf ||
           type == applicationRtf;
}

bool ClipTypes::hasPlainText(const QStringList& types)
{
    return types.contains(plainUtf8) || types.contains(plain);
}

bool ClipTypes::skipped(const QStringList& types)
{
    static const QStringList marks{QStringLiteral("org.nspasteboard.ConcealedType"),
                                   QStringLiteral("org.nspasteboard.TransientType"), passwordHint,
                                   QStringLiteral("application/x-kde-passwordManagerHint")};
    return std::ranges::any_of(types, [](const QString& type) { return marks.contains(type); });
}

std::optional<ClipKind> kindOf(const QStringList& types, bool keepImages)
{
    const bool text = std::ranges::any_of(types, ClipTypes::isText);
    const auto orText = [&]() -> std::optional<ClipKind> {
        return text ? std::optional(ClipKind::text) : std::nullopt;
    };
    // With images off, files are not reported either: text/uri-list beside text/plain gives text,
    // and text/uri-list alone gives nothing.
    if (!keepImages) return orText();
    if (types.contains(ClipTypes::uriList) || types.contains(ClipTypes::gnomeFiles))
        return ClipKind::files;
    // HTML does not count as text here: image/png with text/html is an image, while image/png with
    // text/plain is text.
    if (std::ranges::any_of(types,
                            [](const QString& type) { return ClipTypes::images().contains(type); }))
        return ClipTypes::hasPlainText(types) || types.contains(ClipTypes::rtf) ||
                       types.contains(ClipTypes::applicationRtf)
                   ? ClipKind::text
                   : ClipKind::image;
    return orText();
}

}  // namespace quorlen
