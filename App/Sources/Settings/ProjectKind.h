#pragma once

#include "Model/Project.h"

#include <QString>

namespace quorlen {

// A project's kind as the folder pages show it: a symbol name and its label, from the first
// signal the project has in the order vault, hugo, site, git.
struct ProjectKind {
    QString symbol;
    QString label;

    static ProjectKind kind(const Project& project);

    bool operator==(const ProjectKind&) const = default;
};

}  // namespace quorlen
