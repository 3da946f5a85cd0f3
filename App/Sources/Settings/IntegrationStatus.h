#pragma once

#include "Settings/StatusDot.h"

#include <QString>

#include <optional>

namespace quorlen {

// What an integration's row shows of it: on, an update waiting, or not installed, with a detail
// after the word.
struct IntegrationStatus {
    StatusDot::Kind kind = StatusDot::Kind::off;
    std::optional<QString> detail;

    // "On", "Update available" or "Not installed".
    QString word() const;
    friend bool operator==(const IntegrationStatus&, const IntegrationStatus&) = default;
};

// The home folder the companions live under: the user database's entry, else the process's.
QString companionHome();
// Whether the app runs sandboxed, so it may not look at the companions.
bool companionsSandboxed();

}  // namespace quorlen
