// Project refresh: which folders of a watched folder are projects, with their git facts.
#include "Assembly/SnapshotSites.h"
#include "Projects/ProjectDetector.h"
#include "Scan/GitReader.h"
#include "Service/IndexService.h"
#include "Sites/Astro.h"
#include "Sites/Eleventy.h"
#include "Sites/FolderReaders.h"
#include "Sites/StaticSiteIndex.h"

#include <QFileInfo>

#include <algorithm>

namespace quorlen {

namespace {

// Stored git facts are kept unless the row lacks some: commit times beside a last commit, the
// local commit count, or a repository's start.
bool isComplete(const ProjectRecord& row, bool git)
{
    if (row.commits.empty() && row.lastCommit) return false;
    // A row for a folder without git stores a count of 0, which passes here; only a count that was
    // never set fails.
    if (!row.localCommits) return false;
    // A row stored before its folder had git has no start, so it fails here once git is found and
    // its facts are read.
    if (git && !row.started) return false;
    return true;
}

}  // namespace

// Builds a fresh row for every detected project and hands the full list to the store at the end,
// so an error on the way returns before any row is written. With no value in gitChanged, git facts
// are read again for each git project; with an empty set, every complete stored row is reused;
// otherwise the listed paths are read again. A root that is not open counts as success and changes
// nothing.
IndexService::Result<void> IndexService::refreshProjects(
    const QString& rootID, const std::optional<QSet<QString>>& gitChanged)
{
    const auto open = m_live.find(rootID);
    if (open == m_live.end()) return {};
    const RootContext context = open->second.context;

    auto promotions = m_store->promotions();
    if (!promotions) return std::unexpected(ServiceError::from(promotions.error()));
    // Promotions come from two places, the folder's own config and the store. The store's list
    // spans all roots, so it is filtered by root id.
    QSet<QString> promoted(context.config.promote.begin(), context.config.promote.end());
    for (const PromotionRecord& promotion : *promotions)
        if (promotion.rootID == rootID) promoted.insert(promotion.path);

    auto folders = m_store->folders(rootID);
    if (!folders) return std::unexpected(ServiceError::from(folders.error()));
    const ProjectDetector::Detection detection = ProjectDetector::detect(
        *folders, promoted, QFileInfo(context.url).fileName(), m_settings.micrositesAreProjects,
        m_settings.notSites + context.config.notSites, otherSites(rootID, *folders));

    auto records = m_store->projectRecords();
    if (!records) return std::unexpected(ServiceError::from(records.error()));
    QHash<QString, ProjectRecord> stored;
    // Records are moved out of the list here, so only the map, keyed by project path, is used from
    // now on.
    for (ProjectRecord& record : *records)
        if (record.rootID == rootID) stored.insert(record.path, std::move(record));

    std::vector<ProjectRecord> rows;
    for (const Project& project : detection.projects) {
        ProjectRecord row;
        row.rootID = rootID;
        row.path = project.path;
        row.name = project.name;
        for (Project::Signal signal : project.signalSet) row.signalNames.append(toRaw(signal));
        // Sorted so that the same signals give the same row whatever order the set yields them in.
        std::sort(row.signalNames.begin(), row.signalNames.end());
        const bool git = project.signalSet.contains(Project::Signal::git);

        // Points into the stored map, which must stay unmodified while the loop runs.
        const ProjectRecord* candidate = nullptr;
        // With gitChanged holding only "a", project "a" is read again while "b" may reuse its row.
        // A project with no stored row leaves the candidate null.
        if (gitChanged && !gitChanged->contains(project.path)) {
            const auto found = stored.constFind(project.path);
            if (found != stored.constEnd()) candidate = &*found;
        }
        if (candidate && isComplete(*candidate, git)) {
            row.lastCommit = candidate->lastCommit;
            row.commits = candidate->commits;
            row.branch = candidate->branch;
            row.remote = candidate->remote;
            row.localCommits = candidate->localCommits;
            row.started = candidate->started;
        } else if (git) {
            // An empty path is the watched folder itself.
            const GitReader::Facts facts = GitReader::facts(
                project.path.isEmpty() ? context.url : context.absolute(project.path));
            row.lastCommit = facts.lastCommit;
            // Times are kept as seconds with a fraction: 1500 ms becomes 1.5.
            for (const QDateTime& commit : facts.commits)
                row.commits.push_back(double(commit.toMSecsSinceEpoch()) / 1000.0);
            row.branch = facts.branch;
            row.remote = facts.remote;
            row.localCommits = facts.localCommits;
            if (facts.started) row.started = double(facts.started->toMSecsSinceEpoch()) / 1000.0;
        } else {
            // Zero, not unset, so that isComplete accepts this row at the next refresh.
            row.localCommits = 0;
        }
        rows.push_back(std::move(row));
    }
    if (auto replaced = m_store->replaceProjects(rows, rootID); !replaced)
        return std::unexpected(ServiceError::from(replaced.error()));
    return {};
}

// Gathers the site folders that detection takes as input, from site files, config file names,
// stored blogs and configured blogs; a folder found twice counts once. The set is empty when
// microsites are not projects or the root is not open.
QSet<QString> IndexService::otherSites(const QString& rootID,
                                       const std::vector<FolderRecord>& folders)
{
    QSet<QString> sites;
    const auto open = m_live.find(rootID);
    if (!m_settings.micrositesAreProjects || open == m_live.end()) return sites;
    const RootContext& context = open->second.context;
    const ProjectDetector::MarkerMap markers = ProjectDetector::markersByFolder(folders);
    const StaticSiteIndex::ReadText read = FolderReaders::text(context);
    for (const StaticSiteIndex::Found& found : StaticSiteIndex::find(markers, read))
        sites.insert(found.path);
    for (auto folder = markers.constBegin(); folder != markers.constEnd(); ++folder) {
        for (const QString& marker : *folder) {
            if (Eleventy::configs().contains(marker) || Astro::configs().contains(marker))
                sites.insert(folder.key());
        }
    }
    // A failed read of the blogs is passed over, and the sites from the other sources are still
    // returned.
    if (auto blogs = m_store->blogs()) {
        for (const RootPath& blog : *blogs)
            if (blog.root == rootID) sites.insert(blog.path);
    }
    for (const QString& entry : context.config.blogs)
        sites.insert(SnapshotSites::blogFolder(entry));
    return sites;
}

}  // namespace quorlen
