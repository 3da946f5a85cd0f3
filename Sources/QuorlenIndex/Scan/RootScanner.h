#pragma once

#include "Ignore/IgnoreRules.h"
#include "Model/Clock.h"
#include "Scan/FileStat.h"
#include "Scan/RootContext.h"
#include "Scan/ScanFileSystem.h"
#include "Scan/ScanProgress.h"
#include "Scan/ScanReport.h"
#include "Scan/WalkTuning.h"
#include "Store/DatabaseError.h"
#include "Store/FileRecord.h"
#include "Store/FolderRecord.h"
#include "Store/IndexSettings.h"
#include "Store/Store.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>
#include <span>

namespace quorlen {

// Keeps the store current with one watched folder: the walk, the reading of one file, change
// batches and ignore-list changes. The index service makes a fresh scanner for each operation;
// every operation runs on the caller's thread, which alone touches the store, and only store
// errors come back as errors.
class RootScanner {
public:
    template <class T>
    using Result = std::expected<T, DatabaseError>;

    using Tuning = WalkTuning;

    RootScanner(Store& store, IndexSettings settings, ScanProgress* progress = nullptr,
                const Clock& clock = Clock::system(),
                const ScanFileSystem& fileSystem = ScanFileSystem::posix(), Tuning tuning = {});

    // Extensions always indexed, compared lower-cased: md, markdown, mdx, txt.
    static const QSet<QString>& textExtensions();
    // The names that are markers wherever they appear, compared exactly.
    static const QSet<QString>& exactMarkers();
    // Whether a folder's record lists an entry of this name among its markers.
    static bool isMarker(const QString& name);

    // Asked by a walk at each folder and after each written block: when it holds, the walk
    // ends there (see `ScanReport::stopped`). Called on the walking thread.
    void stopWhen(std::function<bool()> requested) { m_stopRequested = std::move(requested); }

    // Walks the folder at `under` ("" for the whole watched folder) into the store.
    Result<ScanReport> walk(const RootContext& root, const QString& under, bool reparse);

    // Reads one file into the store; true when its stored record changed in a way that counts.
    Result<bool> process(const QString& path, const FileStat& stat,
                         const std::optional<FileRecord>& existing, const RootContext& root,
                         bool reparse);

    // Re-reads what a set of changed absolute paths touches.
    Result<ScanReport> apply(const QSet<QString>& paths, const RootContext& root);
    // Follows a change of the top-level settings file's ignore list without a full walk.
    Result<qint64> updateIgnores(const RootContext& from, const RootContext& to);
    // The submodule folders a change inside a .git folder may concern.
    static QSet<QString> submodules(std::span<const QString> changedBy, const QString& in);

    // The ignore rules in force for the contents of a folder (`including`) or for the folder
    // itself as an entry of its parent.
    IgnoreRules rulesAbove(const QString& path, const RootContext& root, bool including) const;
    // Adds the ignores of the folder's own .quorlen.toml.
    void addProjectIgnores(const QString& folder, IgnoreRules& rules,
                           const RootContext& root) const;
    // Whether the file is read into the index.
    bool indexable(const QString& path, const RootContext& root) const;
    // The record of a folder from the names listed in it.
    FolderRecord folderRecord(const QString& path, const QStringList& names,
                              const RootContext& root, const IgnoreRules& rules) const;

private:
    // A folder record from names whose lstat kinds are known already (none: not readable).
    FolderRecord folderRecord(const QString& path, const QStringList& names,
                              const std::vector<std::optional<FileStat::Kind>>& kinds,
                              const RootContext& root, const IgnoreRules& rules) const;
    // Adds a text file of the folder to the rules as .gitignore text based there.
    void addIgnoreFile(const QString& folder, const QString& name, IgnoreRules& rules,
                       const RootContext& root) const;
    // Forgets what is stored at or under the path; gives how many file records went.
    Result<qint64> forgetCounting(const RootContext& root, const QString& path);
    // Lists a folder and saves its record; false when it cannot be listed.
    Result<void> refreshFolder(const QString& folder, const RootContext& root,
                               const IgnoreRules& rules);

    Store* m_store;
    IndexSettings m_settings;
    ScanProgress* m_progress;
    const Clock* m_clock;
    const ScanFileSystem* m_fileSystem;
    Tuning m_tuning;
    std::function<bool()> m_stopRequested;
};

}  // namespace quorlen
