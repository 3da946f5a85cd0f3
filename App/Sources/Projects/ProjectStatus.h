#pragma once

#include "Model/FriendlyDate.h"
#include "Projects/ProjectHealth.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorlen {

// The status phrase of a project without a plan: how recently it was active.
namespace ProjectStatus {

struct Recency {
    QString text;
    bool stale = false;  // a recency signal says the project has gone stale

    bool operator==(const Recency&) const = default;
};

// Empty without health or without a last activity.
Recency recency(const ProjectHealth* health, const FriendlyDate& dates, const QDateTime& now);

}  // namespace ProjectStatus

}  // namespace quorlen
