#pragma once

#include "Open/Editor.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectInfo.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorlen {

class IndexSnapshot;

// The texts of the project info rows, worked out from the project's record and its folder's
// entries (listed elsewhere, once per snapshot), so that they are tested without a disk or a
// display.
namespace ProjectInfoRows {

// What the folder shows about itself, pair by pair: what was found and where it was seen.
struct Detected {
    QStringList found;
    QStringList from;
    bool operator==(const Detected&) const = default;
};

// The folder's entries by name, one level, hidden ones included; empty when it cannot be read.
QStringList entries(const QString& folder);

Detected detected(const std::optional<ProjectInfo>& info, const QStringList& entries);
// "GitHub"-style reading of a "host/owner" remote owner: "owner on GitHub".
QString owner(const QString& remoteOwner);
// "Yours. 3 commits here." and the like, for a project inside another.
QString whose(const ProjectInfo& info, const std::optional<ProjectInfo>& parent);
// The first changelog among the entries in plain string order, or none.
std::optional<QString> changelog(QStringList entries);
bool isApple(const QStringList& entries);
// The editor a project opens in as a short text, from what opens its Markdown and its source
// files (none: the system's default app).
QString opensIn(const std::optional<Editor>& markdown, const std::optional<Editor>& source,
                bool apple);
QString opensInContext(bool setForProject);
// The tags whose link points at the project, sorted.
QStringList linkedTags(const IndexSnapshot* snapshot, const RootPath& project);
// A list as the user's language writes it ("A, B, and C"), its first letter upper-cased
// when asked.
QString listed(const QStringList& parts, bool capitalised, const QLocale& locale = QLocale());

}  // namespace ProjectInfoRows

}  // namespace quorlen
