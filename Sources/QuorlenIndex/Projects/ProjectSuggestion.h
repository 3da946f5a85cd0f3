#pragma once

#include "Paths/RootPath.h"

#include <QString>

#include <variant>
#include <vector>

namespace quorlen {

// A folder that looks like a project without being one, with the reasons in the order found.
struct ProjectSuggestion {
    struct ChapterFiles {
        qint64 count = 0;
        bool operator==(const ChapterFiles&) const = default;
    };
    // A file in the folder that declares a project.
    struct ProjectNote {
        QString path;
        bool operator==(const ProjectNote&) const = default;
    };
    // The folder carries project signals but sits inside the project at `inside`.
    struct Nested {
        QString inside;
        bool operator==(const Nested&) const = default;
    };
    struct PlanFile {
        bool operator==(const PlanFile&) const = default;
    };
    using Reason = std::variant<ChapterFiles, ProjectNote, Nested, PlanFile>;

    RootPath folder;
    std::vector<Reason> reasons;

    bool operator==(const ProjectSuggestion&) const = default;
};

}  // namespace quorlen
