#pragma once

#include "Paths/RootPath.h"

#include <QString>

#include <optional>

namespace quorlen {

// One searchable setting of a pane. `also` holds further words that find it and is never
// shown; `site` makes the result open that site's page; `unfolds` is handed to the pane once
// the result's place is open, so it can open the fold that holds the setting.
struct SettingsEntry {
    QString name;
    QString group;
    QString also;
    std::optional<RootPath> site;
    std::optional<QString> unfolds;

    bool operator==(const SettingsEntry&) const = default;
};

}  // namespace quorlen
