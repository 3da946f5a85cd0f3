#pragma once

#include "Model/Project.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// What the index keeps of a project's naming: the name the user gave, and earlier names.
struct ProjectNameState {
    std::optional<QString> name;
    QStringList earlierNames;

    bool operator==(const ProjectNameState&) const = default;
};

// The judgement of a name typed to rename a project, with the sentence shown under the field.
struct ProjectNameCheck {
    bool canRename = false;
    bool warns = false;
    QString note;

    ProjectNameCheck() = default;
    // `reserved` holds the lower-case names the panel already uses for its own lists.
    ProjectNameCheck(const QString& typed, const Project& project,
                     const std::vector<Project>& others, const QSet<QString>& reserved);

    bool operator==(const ProjectNameCheck&) const = default;
};

}  // namespace quorlen
