#pragma once

#include "Model/Plan.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectHealth.h"

#include <QString>

#include <optional>

namespace quorlen {

// One project as the projects board lists it.
struct ProjectBoardRow {
    QString name;    // the project's scope name, as the project picker shows it
    RootPath ref;    // the project's folder
    QString folder;  // the watched folder's name, then "/" and the relative path when there is one
    std::optional<ProjectHealth> health;
    std::optional<Plan> plan;  // only a plan with at least one item
    bool news = false;         // active since the user last looked

    // The text of the root id, "/", and the relative path.
    QString id() const { return ref.root + u'/' + ref.path; }

    bool operator==(const ProjectBoardRow&) const = default;
};

}  // namespace quorlen
