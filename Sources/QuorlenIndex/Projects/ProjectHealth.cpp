/*
 * Sums recent weekly activity and converts the health checks to and from the texts they are stored
 * by.
 */
#include "Projects/ProjectHealth.h"

#include <array>
#include <numeric>

namespace quorlen {

namespace {

// `allCases` hands out a view of this table, so it needs static storage. `fromRaw` searches it
// too: a check left out here could be written but not read back.
constexpr std::array<ProjectHealth::Check, 3> kChecks{ProjectHealth::Check::recency,
                                                      ProjectHealth::Check::docDrift,
                                                      ProjectHealth::Check::missingSetup};

}  // namespace

int ProjectHealth::recentActivity() const
{
    // With 8 weeks the sum starts at index 4; with 3 it starts at 0, as the unsigned subtraction
    // would otherwise wrap.
    const size_t from = weeks.size() > 4 ? weeks.size() - 4 : 0;
    return std::accumulate(weeks.begin() + qsizetype(from), weeks.end(), 0);
}

QString toRaw(ProjectHealth::Check check)
{
    switch (check) {
        case ProjectHealth::Check::recency:
            return QStringLiteral("recency");
        case ProjectHealth::Check::docDrift:
            return QStringLiteral("docDrift");
        case ProjectHealth::Check::missingSetup:
            break;
    }
    return QStringLiteral("missingSetup");
}

template <>
std::optional<ProjectHealth::Check> fromRaw<ProjectHealth::Check>(QStringView raw)
{
    for (ProjectHealth::Check check : kChecks)
        if (raw == toRaw(check)) return check;
    return std::nullopt;
}

template <>
std::span<const ProjectHealth::Check> allCases<ProjectHealth::Check>()
{
    return kChecks;
}

}  // namespace quorlen
