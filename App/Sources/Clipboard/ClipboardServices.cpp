/*
 * Runs a transform asked for by name on a clipboard that the caller supplies. A caller finds the
 * transform with transformNamed and passes it to perform, which reads the text, applies the
 * transform and puts the result back. An empty optional from perform means success, while a value
 * is the error text to show.
 */
#include "Clipboard/ClipboardServices.h"

#include "Clipboard.h"
#include "Clipboard/ClipKind.h"

#include <QMimeData>

using namespace Qt::StringLiterals;

namespace quorlen {

const std::vector<std::pair<QString, ClipTransform>>& ClipboardServices::entries()
{
    using T = ClipTransform;
    // The names are what callers ask for, so changing one breaks their requests. The table is
    // built once, at the first call.
    static const std::vector<std::pair<QString, ClipTransform>> table{
        {u"unwrap"_s, T::unwrap},
        {u"unindent"_s, T::unindent},
        {u"stripPrompts"_s, T::stripPrompts},
        {u"markdown"_s, T::markdown},
        {u"plain"_s, T::plain},
        {u"typography"_s, T::typography},
        {u"verbatim"_s, T::verbatim},
        {u"slack"_s, T::slack},
        {u"notion"_s, T::notion},
        {u"cleanLink"_s, T::cleanLink},
    };
    return table;
}

// The match is exact, including case: "cleanLink" is found, "cleanlink" is not.
std::optional<ClipTransform> ClipboardServices::transformNamed(const QString& name)
{
    for (const auto& [entry, transform] : entries())
        if (entry == name) return transform;
    return std::nullopt;
}

std::optional<QString> ClipboardServices::perform(ClipTransform transform,
                                                  Platform::Clipboard& clipboard,
                                                  const ClipboardTools::Settings& settings) const
{
    const auto text = ClipboardTools::text(clipboard, transform == ClipTransform::markdown);
    if (!text) return unreadable;
    auto data = std::make_unique<QMimeData>();
    const QByteArray utf8 = ClipboardTools::apply(transform, *text, settings).toUtf8();
    // The same UTF-8 bytes go under both plain text types, as some readers ask for only one of
    // them.
    data->setData(ClipTypes::plainUtf8, utf8);
    data->setData(ClipTypes::plain, utf8);
    clipboard.put(std::move(data));
    return std::nullopt;
}

}  // namespace quorlen
