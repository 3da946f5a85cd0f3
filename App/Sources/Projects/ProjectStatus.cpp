/*
 * Turns a project's health into a short phrase on its last activity and a stale flag.
 */
#include "Projects/ProjectStatus.h"

#include "Projects/HealthPhrase.h"

namespace quorlen::ProjectStatus {

Recency recency(const ProjectHealth* health, const FriendlyDate& dates, const QDateTime& now)
{
    if (!health) return {};
    Recency made;
    for (const HealthSignal& signal : health->signalList)
        if (const auto* recent = std::get_if<HealthSignal::Recency>(&signal.value);
            recent && recent->stale)
            made.stale = true;
    // The stale flag survives without a last activity; only the text stays empty.
    if (!health->lastActivity) return made;
    made.text = HealthPhrase::recency(*health->lastActivity, made.stale, dates, now);
    return made;
}

}  // namespace quorlen::ProjectStatus
