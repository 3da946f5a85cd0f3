#pragma once

#include "Model/HealthSignal.h"
#include "Paths/RootPath.h"
#include "Projects/ActivitySpan.h"
#include "Text/RawValue.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace quorlen {

// A project's last activity, the health checks it fails, its weekly activity counts and its
// activity bars.
struct ProjectHealth {
    // The checks, stored by raw value (the case name) when the user hides one.
    enum class Check { recency, docDrift, missingSetup };

    RootPath project;
    std::optional<QDateTime> lastActivity;
    std::vector<HealthSignal> signalList;  // recency, doc drift (by path), missing setup
    std::vector<int> weeks;                // the last 8 weeks, oldest first
    ActivitySpan span;

    // The sum of the last four weeks (of all of them when there are fewer).
    int recentActivity() const;

    bool operator==(const ProjectHealth&) const = default;
};

QString toRaw(ProjectHealth::Check check);
template <>
std::optional<ProjectHealth::Check> fromRaw<ProjectHealth::Check>(QStringView raw);
template <>
std::span<const ProjectHealth::Check> allCases<ProjectHealth::Check>();

}  // namespace quorlen
