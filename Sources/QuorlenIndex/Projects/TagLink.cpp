/*
 * Decides where a tag leads by comparing its slug with those of the projects. A usable saved link
 * wins over the slug matches, which otherwise give one project, a sorted choice or nothing.
 */
#include "Projects/TagLink.h"

#include <algorithm>

namespace quorlen {

std::optional<RootPath> TagLink::project() const
{
    if (const auto* matched = std::get_if<Matched>(&value)) return matched->project;
    if (const auto* redirected = std::get_if<Redirected>(&value)) return redirected->project;
    return std::nullopt;
}

TagLink TagLink::resolve(QStringView tag, const std::vector<ProjectInfo>& projects,
                         const std::optional<TagLinkRecord>& override)
{
    const QString slug = Project::slug(tag);
    std::vector<const ProjectInfo*> candidates;
    for (const ProjectInfo& info : projects)
        if (!info.project.isVaultOnly()) candidates.push_back(&info);

    std::vector<RootPath> matches;
    for (const ProjectInfo* info : candidates)
        if (info->project.tagSlugs().contains(slug)) matches.push_back(info->ref);
    // A project's earlier slug cannot make a tag ambiguous while another project carries that slug
    // now.
    if (matches.empty())
        for (const ProjectInfo* info : candidates)
            if (info->project.earlierSlugs().contains(slug)) matches.push_back(info->ref);

    if (override) {
        if (!override->rootID || !override->path) return TagLink{Unlinked{}};
        const RootPath linked{*override->rootID, *override->path};
        // The link is looked up among the candidates, so one to a vault-only project is passed
        // over too, and the slug matches below decide.
        const bool present =
            std::any_of(candidates.begin(), candidates.end(),
                        [&](const ProjectInfo* info) { return info->ref == linked; });
        if (present) return TagLink{Redirected{linked}};
    }
    if (matches.size() == 1) return TagLink{Matched{matches.front()}};
    if (matches.empty()) return TagLink{Unmatched{}};
    // Sorting makes the result independent of the order in which the projects were given.
    std::sort(matches.begin(), matches.end());
    return TagLink{Ambiguous{std::move(matches)}};
}

}  // namespace quorlen
