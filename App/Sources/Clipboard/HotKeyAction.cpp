/*
 * Lists the hot key actions in a fixed order and maps them to numeric ids and to stored names.
 * `key` and `fromKey` are inverses and must change together.
 */
#include "Clipboard/HotKeyAction.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

const std::vector<HotKeyAction>& HotKeyAction::all()
{
    using T = ClipTransform;
    // The order sets the ids, from 0 for the panel to 11 for `cleanLink`.
    static const std::vector<HotKeyAction> actions{
        panel(),
        quietMode(),
        clipboard(T::unwrap),
        clipboard(T::unindent),
        clipboard(T::stripPrompts),
        clipboard(T::markdown),
        clipboard(T::plain),
        clipboard(T::typography),
        clipboard(T::verbatim),
        clipboard(T::slack),
        clipboard(T::notion),
        clipboard(T::cleanLink),
    };
    return actions;
}

int HotKeyAction::id() const
{
    const auto& actions = all();
    // An action missing from the list would get 12, one past the last id. As `operator<` compares
    // ids, two such actions would be one key in a map.
    return int(std::find(actions.begin(), actions.end(), *this) - actions.begin());
}

QString HotKeyAction::key() const
{
    switch (kind) {
        case Kind::panel:
            return u"panel"_s;
        case Kind::quietMode:
            return u"quietMode"_s;
        case Kind::clipboard:
            break;
    }
    return ClipTransforms::toRaw(transform);
}

std::optional<HotKeyAction> HotKeyAction::fromKey(QStringView key)
{
    if (key == u"panel") return panel();
    if (key == u"quietMode") return quietMode();
    if (const auto transform = ClipTransforms::fromRaw(key)) return clipboard(*transform);
    return std::nullopt;
}

}  // namespace quorlen
