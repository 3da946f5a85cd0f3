#pragma once

#include "Model/Project.h"
#include "Parsers/Glob.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectSuggestion.h"
#include "Store/FileRecord.h"
#include "Store/FolderRecord.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

namespace quorlen {

// Which folders of one watched folder are projects, which signalled folders only sit inside a
// project, and which site folders inside a project are test material. Pure functions over the
// folder records the walk stored; nothing here reads the disk.
namespace ProjectDetector {

using Signals = std::set<Project::Signal>;
using MarkerMap = QHash<QString, QStringList>;

struct Detection {
    std::vector<Project> projects;        // in the order found (ascending folder path)
    std::map<QString, QString> nested;    // signalled folder -> the project it sits in
    std::map<QString, QString> fixtures;  // site in a never-site place -> its project

    bool operator==(const Detection&) const = default;
};

const QSet<QString>& hugoConfigs();
const QSet<QString>& legacyConfigs();
const QSet<QString>& hugoFolders();

Detection detect(const std::vector<FolderRecord>& folders, const QSet<QString>& promoted,
                 const QString& rootName, bool microsites, const QStringList& notSites,
                 const QSet<QString>& sites);

// Folder path -> marker names; the first record of a path wins.
MarkerMap markersByFolder(const std::vector<FolderRecord>& folders);
// ("signals" is a Qt keyword macro, hence the longer names.)
Signals signalsOf(const QString& path, const MarkerMap& markers);
Signals signalsOf(const QStringList& markers, const QStringList& configFolder);
// A folder named "config" below another folder (a site's configuration folder).
bool isConfigFolder(QStringView path);
std::vector<Glob> notSiteGlobs(const QStringList& patterns);
bool isFixture(const QString& path, const QString& inside, const std::vector<Glob>& globs);

// Folders of the watched folder `root` that look like projects without being projects, sorted
// by folder.
std::vector<ProjectSuggestion> suggestions(const QString& root,
                                           const std::vector<FolderRecord>& folders,
                                           const std::vector<FileRecord>& files,
                                           const std::vector<RootPath>& projects,
                                           const std::map<QString, QString>& nested);

}  // namespace ProjectDetector
}  // namespace quorlen
