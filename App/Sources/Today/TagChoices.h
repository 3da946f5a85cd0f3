#pragma once

#include "Cards/Choice.h"
#include "Paths/RootPath.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quorlen {

class IndexSnapshot;

// The question of a tag that matches several projects, and its answers: "Not Now", then the
// projects from the last candidate back to the first, so the best match stands last.
namespace TagChoices {

// Each candidate's name: the scope picker's name for it, else the snapshot's project name,
// else the last component of its path. `snapshot` may be null.
QStringList names(const std::vector<RootPath>& candidates, const IndexSnapshot* snapshot);
// "**#tag** matches 2 projects. Which does it mean?"
QString question(const QString& tag, qsizetype count);
std::vector<Choice> make(const QString& tag, const std::vector<RootPath>& candidates,
                         const QStringList& names,
                         std::function<void(const RootPath& project)> link,
                         std::function<void()> dismiss);

}  // namespace TagChoices

}  // namespace quorlen
