// The snapshot's watched folders, the folders detection finds in them, and the vaults.
#include "Assembly/FolderLinks.h"
#include "Assembly/SnapshotAssembly.h"
#include "Projects/ProjectDetector.h"
#include "Scan/FileStat.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace quorlen {

using namespace Qt::StringLiterals;

namespace {

// Turns the granted folders and their scanned rows into the snapshot's roots, nested projects,
// suggestions and vaults. buildRoots makes one entry per grant and then connects entries through
// followed links. readOtherSites fills m_inputs.otherSites, which detect consumes, so it has to
// run first. detect sorts its findings into nested projects, fixtures and shown or hidden
// suggestions, or takes them over from the previous run. Both buildRoots and detect lean on
// m_previous when m_changes is set, so it must exist then.
QUrl appended(const QUrl& folder, const QString& path)
{
    QString base = folder.toLocalFile();
    if (path.isEmpty()) return QUrl::fromLocalFile(base);
    // The filesystem root already ends in a slash: "/" with "a" gives "/a", while "/w" with "a/b"
    // gives "/w/a/b".
    if (!base.endsWith(u'/')) base += u'/';
    return QUrl::fromLocalFile(base + path);
}

// The rows of one watched folder, in their order: the rows themselves when they all belong
// to it (the usual case of one watched folder), else a copy of its own.
template <class Row>
const std::vector<Row>& rowsOf(const std::vector<Row>& rows, const QString& rootID,
                               std::vector<Row>& copy)
{
    // With no rows at all this holds too, and the empty input comes back. The result refers to
    // either argument, so both must outlive its use.
    if (std::all_of(rows.begin(), rows.end(), [&](const Row& row) { return row.rootID == rootID; }))
        return rows;
    copy.clear();
    for (const Row& row : rows)
        if (row.rootID == rootID) copy.push_back(row);
    return copy;
}

}  // namespace

void SnapshotAssembly::buildRoots()
{
    // Collected for every grant before any root is built, because a link in one folder may lead to
    // a folder that comes later in the list.
    std::vector<FolderLinks::Granted> granted;
    granted.reserve(m_grants.size());
    for (const GrantRecord& grant : m_grants) {
        const RootContext* open = context(grant.rootID);
        granted.push_back({grant.rootID, open ? open->url : realPath(grant.path)});
    }

    QHash<QString, qint64> evicted;
    if (m_changes) {
        // The previous counts, moved by the changed files.
        for (const RootInfo& root : m_previous->snapshot->roots())
            evicted.insert(root.id, root.evictedFiles);
        for (const auto& [file, before] : *m_changes) {
            const FileRecord* now = m_in.rows->file(file);
            // Each changed file moves its folder's count by now minus before: newly evicted gives
            // 1 - 0 = +1, an evicted file that is gone gives 0 - 1 = -1, and an unchanged state
            // gives 0. A folder without a previous count starts from 0.
            evicted[file.root] +=
                qint64(now && now->evicted) - qint64(before.file && before.file->evicted);
        }
    } else {
        for (const FileRecord& file : files())
            if (file.evicted) ++evicted[file.rootID];
    }

    m_roots.reserve(m_grants.size());
    for (const GrantRecord& grant : m_grants) {
        RootInfo root;
        root.id = grant.rootID;
        root.evictedFiles = evicted.value(grant.rootID);
        if (const auto reason = m_in.unavailable.constFind(grant.rootID);
            reason != m_in.unavailable.constEnd())
            root.unavailable = *reason;
        if (m_in.problems) {
            if (const auto problem = m_in.problems->constFind(grant.rootID);
                problem != m_in.problems->constEnd())
                root.problem = *problem;
        }
        if (const auto name = m_in.settings.folderNames.constFind(grant.rootID);
            name != m_in.settings.folderNames.constEnd())
            root.givenName = *name;
        // Without a context there is no configuration to read, so the submodules, links and
        // ignores keep their defaults and the URL comes from the granted path.
        if (const RootContext* open = context(grant.rootID)) {
            root.url = QUrl::fromLocalFile(open->url);
            root.configProblems = open->config.problems;
            root.hasConfig = open->configHash.has_value();
            root.ignores = open->config.ignore;
            std::vector<FolderRecord> copy;
            const std::vector<FolderRecord>& folders = rowsOf(folderRows(), grant.rootID, copy);
            root.submodules = FolderLinks::submodules(open->url, folders, root.ignores);
            root.links = FolderLinks::links(open->url, folders, open->config.follow, granted);
            for (const FolderLink& link : root.links)
                if (link.state.isSkipped()) ++root.skippedSymlinks;
        } else {
            root.url = QUrl::fromLocalFile(grant.path);
        }
        m_roots.push_back(std::move(root));
    }

    // A folder reached through links from several others names the last of them.
    for (const RootInfo& from : m_roots) {
        // Runs after the loop above has filled m_roots, since the target of a link may stand
        // before or after the folder holding it.
        for (const FolderLink& link : from.links) {
            if (link.state.kind != FolderLink::State::Kind::followed) continue;
            for (RootInfo& to : m_roots) {
                if (to.id != link.state.root) continue;
                to.followedFrom = appended(from.url, link.path);
                break;
            }
        }
    }
}

void SnapshotAssembly::readOtherSites()
{
    // Without this callback no entries are made, and detect then passes an empty default for each
    // folder.
    if (!m_in.otherSites) return;
    for (const GrantRecord& grant : m_grants) {
        std::vector<FolderRecord> copy;
        m_inputs.otherSites.insert(
            grant.rootID, m_in.otherSites(grant.rootID, rowsOf(folderRows(), grant.rootID, copy)));
    }
}

std::expected<void, ServiceError> SnapshotAssembly::detect()
{
    // Detection reads the folders, the stored choices and of the files only whether they
    // declare a project: when none of the changed files changed that, it found what it found
    // for the previous snapshot.
    const auto declares = [](const FileRecord* file) { return file && file->declaresProject; };
    // An added or removed file that declares no project compares false with false and does not
    // force a new detection; neither does an empty set of changes.
    if (m_changes && std::ranges::all_of(*m_changes, [&](const auto& entry) {
            const auto& [file, before] = entry;
            return declares(before.file ? &*before.file : nullptr) ==
                   declares(m_in.rows->file(file));
        })) {
        m_nested = m_previous->nested;
        m_fixtures = m_previous->fixtures;
        m_suggestions = m_previous->snapshot->suggestions();
        m_hiddenSuggestions = m_previous->hiddenSuggestions;
        ++m_reused.detection;
        return {};
    }

    std::vector<ProjectSuggestion> suggestions;
    for (const GrantRecord& grant : m_grants) {
        const RootContext* open = context(grant.rootID);
        std::vector<FolderRecord> folderCopy;
        std::vector<FileRecord> fileCopy;
        const std::vector<FolderRecord>& folders = rowsOf(folderRows(), grant.rootID, folderCopy);
        const std::vector<FileRecord>& rootFiles = rowsOf(files(), grant.rootID, fileCopy);

        // Promotions come from the folder's configuration and from the stored records; the set
        // merges a path named in both.
        QSet<QString> promoted;
        if (open)
            promoted = QSet<QString>(open->config.promote.begin(), open->config.promote.end());
        for (const PromotionRecord& promotion : m_inputs.promotions)
            if (promotion.rootID == grant.rootID) promoted.insert(promotion.path);

        // A fresh copy for each grant, so that one folder's configured exclusions do not carry
        // over to the next.
        QStringList notSites = m_in.settings.notSites;
        if (open) notSites += open->config.notSites;
        const ProjectDetector::Detection detection = ProjectDetector::detect(
            folders, promoted, QFileInfo(grant.path).fileName(),
            m_in.settings.micrositesAreProjects, notSites, m_inputs.otherSites.value(grant.rootID));

        std::map<QString, QString>& nested = m_nested[grant.rootID];
        nested = detection.nested;
        for (const auto& [folder, project] : detection.fixtures) {
            // emplace leaves an existing entry alone, so a folder already nested keeps its
            // project; it is still listed as a fixture below.
            nested.emplace(folder, project);
            m_fixtures.push_back(RootPath{grant.rootID, folder});
        }
        // Given detection.nested rather than the extended map, so the fixtures added above are not
        // passed on as nested folders.
        for (ProjectSuggestion& suggestion : ProjectDetector::suggestions(
                 grant.rootID, folders, rootFiles, m_projectRefs, detection.nested))
            suggestions.push_back(std::move(suggestion));
    }

    // Dismissals of another kind do not hide anything here. The folder is matched together with
    // its root, so the same path in another watched folder stays visible.
    QSet<RootPath> dismissedProjects;
    for (const DismissedSuggestionRecord& row : m_dismissed)
        if (row.kind == u"treatAsProject"_s)
            dismissedProjects.insert(RootPath{row.rootID, row.path});
    for (ProjectSuggestion& suggestion : suggestions) {
        if (dismissedProjects.contains(suggestion.folder))
            m_hiddenSuggestions.push_back(std::move(suggestion));
        else
            m_suggestions.push_back(std::move(suggestion));
    }
    return {};
}

void SnapshotAssembly::buildVaults()
{
    // Goes through the rows of every watched folder at once, so a vault inside another vault gets
    // its own entry.
    for (const FolderRecord& folder : folderRows())
        if (folder.markers.contains(u".obsidian"_s))
            m_vaults.push_back(RootPath{folder.rootID, folder.path});
}

}  // namespace quorlen
