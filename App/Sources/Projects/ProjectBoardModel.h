#pragma once

#include "Model/SearchQuery.h"
#include "Projects/ProjectBoardRow.h"
#include "TaskList/TaskList.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

class IndexSnapshot;

// What the projects board shows, decided from plain values: its rows in order, the quiet ones
// apart, and the note that stands in for an empty board.
namespace ProjectBoardModel {

// Whether a project was active since the user last looked at it.
using NewsOf = std::function<bool(const RootPath& project, const ProjectHealth* health)>;

// One row for each project scope, in scope order; with a search only those whose name or
// folder match; then by recent activity and, among equals, by last activity, later first.
std::vector<ProjectBoardRow> rows(const IndexSnapshot& snapshot,
                                  const std::vector<TaskList::NamedScope>& scopes,
                                  const SearchQuery& search, const NewsOf& news);
// The project's plan when it has at least one item.
std::optional<Plan> plan(const IndexSnapshot& snapshot, const RootPath& project);
// The watched folder's display name, then "/" and the project's path when there is one.
QString folder(const IndexSnapshot& snapshot, const RootPath& project);

struct Input {
    bool hasSnapshot = false;
    bool catchingUp = false;
    QString query;
    bool quietMode = false;
    bool suggestProjects = true;
};

struct Content {
    std::vector<ProjectBoardRow> active;
    std::vector<ProjectBoardRow> quiet;  // folded behind "Quiet (n)"
    std::optional<QString> note;
    bool suggestions = false;  // the suggestion cards show
};

// Splits the ordered rows: quiet ones go apart only in quiet mode and without a search.
Content content(const Input& input, std::vector<ProjectBoardRow> rows, const QSet<RootPath>& quiet);

inline constexpr const char* readingText = "Reading your folders…";
inline constexpr const char* noMatchText = "No projects match.";
inline constexpr const char* noProjectsText = "No projects yet.";

}  // namespace ProjectBoardModel

}  // namespace quorlen
