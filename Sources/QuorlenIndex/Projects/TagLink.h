#pragma once

#include "Paths/RootPath.h"
#include "Projects/ProjectInfo.h"
#include "Store/TagLinkRecord.h"

#include <optional>
#include <variant>
#include <vector>

namespace quorlen {

// Where a category tag leads: to one project, to the project the user linked it to, to a
// choice among several, or nowhere.
struct TagLink {
    struct Matched {
        RootPath project;
        bool operator==(const Matched&) const = default;
    };
    struct Redirected {
        RootPath project;
        bool operator==(const Redirected&) const = default;
    };
    // Projects in ascending order (root, then path).
    struct Ambiguous {
        std::vector<RootPath> projects;
        bool operator==(const Ambiguous&) const = default;
    };
    struct Unlinked {
        bool operator==(const Unlinked&) const = default;
    };
    struct Unmatched {
        bool operator==(const Unmatched&) const = default;
    };
    using Value = std::variant<Matched, Redirected, Ambiguous, Unlinked, Unmatched>;

    Value value = Unmatched{};

    // The project of `matched` and `redirected`.
    std::optional<RootPath> project() const;

    // Vault-only projects never answer to a tag; earlier names answer only when no current
    // name does; a saved link to a project that is gone is ignored, one without a place
    // unlinks the tag.
    static TagLink resolve(QStringView tag, const std::vector<ProjectInfo>& projects,
                           const std::optional<TagLinkRecord>& override);

    bool operator==(const TagLink&) const = default;
};

}  // namespace quorlen
