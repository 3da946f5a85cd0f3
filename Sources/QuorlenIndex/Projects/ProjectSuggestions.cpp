/*
 * Gathers the folders of one root that look like projects, each with its reasons. Three passes
 * feed one shared list: the nested folders handed in, the folder records, then the files that
 * declare a project. A folder met in several passes keeps a single entry whose reasons stand in
 * pass order, and the list is sorted by folder at the end.
 */
#include "Model/WellKnownFile.h"
#include "Paths/PathOrder.h"
#include "Projects/ProjectDetector.h"

#include <algorithm>

namespace quorlen::ProjectDetector {

namespace {

bool insideProject(const QString& path, const QString& root, const std::vector<RootPath>& projects)
{
    return std::any_of(projects.begin(), projects.end(), [&](const RootPath& project) {
        return project.root == root && PathOrder::inside(path, project.path);
    });
}

}  // namespace

std::vector<ProjectSuggestion> suggestions(const QString& root,
                                           const std::vector<FolderRecord>& folders,
                                           const std::vector<FileRecord>& files,
                                           const std::vector<RootPath>& projects,
                                           const std::map<QString, QString>& nested)
{
    // Reasons by folder, folders in the order first met.
    QHash<QString, qsizetype> slot;
    std::vector<ProjectSuggestion> result;
    // The map keeps positions, not pointers, because the vector may move its entries as it grows.
    // For the same reason a returned reference holds only until the next call, so each use appends
    // at once.
    const auto reasonsOf = [&](const QString& folder) -> std::vector<ProjectSuggestion::Reason>& {
        auto it = slot.constFind(folder);
        if (it == slot.constEnd()) {
            it = slot.insert(folder, qsizetype(result.size()));
            result.push_back(ProjectSuggestion{RootPath{root, folder}, {}});
        }
        return result[size_t(*it)].reasons;
    };

    // These skip the insideProject test that the later passes apply, since lying inside a project
    // is the very reason recorded.
    for (const auto& [folder, inside] : nested)
        reasonsOf(folder).push_back(ProjectSuggestion::Nested{inside});

    for (const FolderRecord& folder : folders) {
        if (insideProject(folder.path, root, projects)) continue;
        const bool hasPlan = std::any_of(
            folder.markers.begin(), folder.markers.end(),
            [](const QString& marker) { return isNamed(marker, names(WellKnownFile::plan)); });
        if (hasPlan) reasonsOf(folder.path).push_back(ProjectSuggestion::PlanFile{});
        // Two chapter files give no reason; three give one carrying the count 3, after the plan
        // reason if there is one.
        if (folder.chapterFiles >= 3)
            reasonsOf(folder.path).push_back(ProjectSuggestion::ChapterFiles{folder.chapterFiles});
    }

    for (const FileRecord& file : files) {
        if (!file.declaresProject) continue;
        const QString folder = PathOrder::parent(file.path).toString();
        if (insideProject(folder, root, projects)) continue;
        reasonsOf(folder).push_back(ProjectSuggestion::ProjectNote{file.path});
    }

    std::stable_sort(
        result.begin(), result.end(),
        [](const ProjectSuggestion& a, const ProjectSuggestion& b) { return a.folder < b.folder; });
    return result;
}

}  // namespace quorlen::ProjectDetector
