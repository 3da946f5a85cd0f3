#pragma once

#include "Assembly/SnapshotBasis.h"
#include "Assembly/SnapshotRows.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectInfo.h"
#include "Projects/ProjectSuggestion.h"
#include "Scan/RootContext.h"
#include "Sites/SiteConfigCache.h"
#include "Snapshot/IndexSnapshot.h"
#include "Snapshot/Mention.h"
#include "Snapshot/RootInfo.h"
#include "Snapshot/TestFolderSuggestion.h"
#include "Store/DismissedSuggestionRecord.h"
#include "Store/FileRecord.h"
#include "Store/FolderRecord.h"
#include "Store/GrantRecord.h"
#include "Store/IndexSettings.h"
#include "Store/ProjectRecord.h"
#include "Store/ServiceError.h"
#include "Store/Store.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quorlen {

// Puts one snapshot together from the index database and the service's open and unavailable
// folders: one long pass that only reads. It runs on the service's thread, where nothing can
// write between its reads.
class SnapshotAssembly {
public:
    using Result = std::expected<std::shared_ptr<const IndexSnapshot>, ServiceError>;

    struct Input {
        Store& store;
        // The open folders' contexts by root id.
        const std::map<QString, const RootContext*>& open;
        // Granted folders that could not be opened, with the reason.
        const QHash<QString, QString>& unavailable;
        const IndexSettings& settings;
        // The folders of a watched folder that belong to sites of other systems.
        std::function<QSet<QString>(const QString& rootID, const std::vector<FolderRecord>&)>
            otherSites;
        // Keeps site configuration texts between calls; null reads them every time.
        SiteConfigCache* configCache = nullptr;
        // The file, item and seen-mark rows, brought up to date by the assembly.
        SnapshotRows* rows = nullptr;
        // The last snapshot made from `rows` and what it was made from; the assembly takes
        // over what the rows' changes leave alone and leaves its own result here. Null builds
        // everything.
        SnapshotBasis* basis = nullptr;
        // Open folders whose changes could not be indexed, with the problem text.
        const QHash<QString, QString>* problems = nullptr;
        // Whether to give the assembly up (asked from any thread): it then fails soon, the
        // basis is forgotten and the rows read again in full next time, as after any failure.
        SnapshotRows::Stop stop;
    };

    static Result build(const Input& input, const QDateTime& now);
    // What an assembly given up answers.
    static ServiceError givenUp();

private:
    explicit SnapshotAssembly(const Input& input) : m_in(input) {}

    Result run(const QDateTime& now);
    Result assemble(const QDateTime& now);
    bool stopped() const { return m_in.stop && m_in.stop(); }
    const RootContext* context(const QString& rootID) const;

    // Folders and rows.
    void findCovered();
    std::expected<void, ServiceError> readRows();
    // The small tables and what the open folders say, then whether they are the previous
    // snapshot's, and which files changed since it.
    std::expected<void, ServiceError> readInputs();
    void readOtherSites();
    void findChanges();
    // Projects, their parents, ownership and promotion.
    std::expected<void, ServiceError> buildProjects();
    // Watched folders and the folders they are followed from.
    void buildRoots();
    std::expected<void, ServiceError> buildItems();
    // Builds the items from the followed snapshot's runs, the changed files' put in anew;
    // false when there is none to build from.
    bool patchItems();
    // The copy of the followed snapshot's item tables made ahead while the service was idle,
    // taken from the basis, when it is of that snapshot and `changes` files are few enough to
    // patch it in place; none otherwise.
    std::optional<SnapshotItems> spareItems(size_t changes) const;
    void buildPlans();
    std::expected<void, ServiceError> buildTagLinks();
    std::expected<void, ServiceError> detect();
    std::expected<void, ServiceError> buildHealth(const QDateTime& now);
    // Each project's own files as health reads them: the followed snapshot's, with the changed
    // files' parts taken out as they were and put in as they are, when it can; false otherwise.
    bool patchHealthFiles();
    // The files of each project (by position in the projects), in file order.
    std::vector<std::vector<const FileRecord*>> filesByProject() const;
    void buildVaults();
    // What the snapshot keeps of each file's row, made from every row; the mentions are made
    // from the snapshot's items apart.
    struct FileFacts {
        QHash<RootPath, QDateTime> changed;
        std::vector<Mention> mentions;
        QHash<RootPath, qint64> focusFiles;
        QHash<RootPath, IndexSnapshot::FileHeadings> headings;
        QHash<QString, QStringList> notes;
        std::vector<MarkdownFile> markdown;
    };
    FileFacts gatherFileFacts() const;
    static void setFileFacts(IndexSnapshot& snapshot, FileFacts facts);
    // The kept snapshot whose file facts this build can take over, patched for the rows'
    // changes, when it builds everything else in full; null when it gathers them itself.
    const IndexSnapshot* factsBasis() const;
    // `previous`'s facts with those of the `changes` files made again from the rows.
    void patchFileFacts(IndexSnapshot& snapshot, const IndexSnapshot& previous,
                        const std::map<RootPath, SnapshotRows::Before>& changes) const;
    void fillHidden(IndexSnapshot& snapshot);
    void fillSites(IndexSnapshot& snapshot);
    bool sitesLeftAlone() const;
    void keep(const std::shared_ptr<const IndexSnapshot>& snapshot);

    const Input& m_in;

    SnapshotBasis::Inputs m_inputs;
    std::vector<GrantRecord>& m_grants = m_inputs.grants;
    QSet<QString>& m_covered = m_inputs.covered;
    // The previous snapshot's basis when its inputs are these, and the files whose rows or
    // items changed since it (covered folders left out); both null when it cannot be followed.
    const SnapshotBasis* m_previous = nullptr;
    const std::map<RootPath, SnapshotRows::Before>* m_changes = nullptr;
    QHash<QString, qint64> m_tagCounts;
    SnapshotSites::Reads m_siteReads;
    mutable SnapshotReuse m_reused;
    const std::vector<FileRecord>& files() const { return *m_files; }
    const std::vector<FileRecord>* m_files = nullptr;
    std::vector<FileRecord> m_keptFiles;  // the file rows outside covered folders, when any are
    const std::vector<FolderRecord>& folderRows() const { return *m_inputs.folders; }
    const std::vector<ProjectRecord>& projectRows() const { return *m_inputs.projectRows; }

    std::vector<ProjectInfo> m_projects;
    std::vector<RootPath> m_projectRefs;
    std::vector<RootInfo> m_roots;
    SnapshotItems m_items;
    std::map<RootPath, Plan> m_plans;
    QHash<QString, TagLink> m_tagLinks;
    std::vector<DismissedSuggestionRecord>& m_dismissed = m_inputs.dismissed;
    std::map<QString, std::map<QString, QString>> m_nested;  // by root id, fixtures included
    std::vector<RootPath> m_fixtures;
    std::vector<ProjectSuggestion> m_suggestions;
    std::vector<ProjectSuggestion> m_hiddenSuggestions;
    QSet<HiddenHealthKey> m_hiddenHealth;
    QHash<RootPath, ProjectHealth> m_health;
    QHash<RootPath, std::shared_ptr<const HealthCheck::FileSummary>> m_healthFiles;
    std::vector<RootPath> m_vaults;
    QHash<RootPath, TestFolderSuggestion::Counts> m_testFolderCounts;  // by project
};

}  // namespace quorlen
