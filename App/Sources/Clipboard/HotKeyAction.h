#pragma once

#include "Clipboard/ClipTransform.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorlen {

// What a global shortcut does: transform the clipboard's text, show or hide the panel, or
// switch quiet mode.
struct HotKeyAction {
    enum class Kind { clipboard, panel, quietMode };
    Kind kind = Kind::panel;
    ClipTransform transform = ClipTransform::cleanLink;  // only for `clipboard`

    static HotKeyAction clipboard(ClipTransform transform) { return {Kind::clipboard, transform}; }
    static HotKeyAction panel() { return {Kind::panel, ClipTransform::cleanLink}; }
    static HotKeyAction quietMode() { return {Kind::quietMode, ClipTransform::cleanLink}; }

    // The twelve actions; an action's place in the list is the id of its grab.
    static const std::vector<HotKeyAction>& all();
    int id() const;
    // The name the action is stored under: "panel", "quietMode" or the transform's raw value.
    QString key() const;
    static std::optional<HotKeyAction> fromKey(QStringView key);

    bool operator==(const HotKeyAction& other) const
    {
        return kind == other.kind && (kind != Kind::clipboard || transform == other.transform);
    }
    bool operator<(const HotKeyAction& other) const { return id() < other.id(); }
};

}  // namespace quorlen
