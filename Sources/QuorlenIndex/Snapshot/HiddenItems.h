/*
 * Holds the hidden entries as plain value lists, one per kind, which are compared and tested for
 * emptiness together.
 */
#pragma once

#include "Paths/RootPath.h"
#include "Projects/ProjectSuggestion.h"
#include "Sites/BlogSuggestion.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorlen {

// What the user has hidden, so that each can be shown again from the settings.
struct HiddenItems {
    struct HealthCheck {
        RootPath project;
        QString check;
        bool operator==(const HealthCheck&) const = default;
    };

    std::vector<ProjectSuggestion> suggestions;
    std::vector<HealthCheck> healthChecks;
    QStringList unlinkedTags;
    QStringList tagChoices;
    std::vector<RootPath> testFolders;
    std::vector<RootPath> fixtureSites;
    std::vector<BlogSuggestion> blogSuggestions;

    bool isEmpty() const
    {
        // A list added to the struct must be added here too, or a value with entries only in that
        // list would count as empty.
        return suggestions.empty() && healthChecks.empty() && unlinkedTags.isEmpty() &&
               tagChoices.isEmpty() && testFolders.empty() && fixtureSites.empty() &&
               blogSuggestions.empty();
    }

    // Order counts: the same entries listed in a different order compare unequal.
    bool operator==(const HiddenItems&) const = default;
};

}  // namespace quorlen
