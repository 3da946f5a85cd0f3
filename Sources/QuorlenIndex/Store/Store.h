#pragma once

#include "Model/Anchor.h"
#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/Item.h"
#include "Paths/RootPath.h"
#include "Store/DatabaseError.h"
#include "Store/DatabaseQueue.h"
#include "Store/DismissedSuggestionRecord.h"
#include "Store/DoneSeenRecord.h"
#include "Store/FileRecord.h"
#include "Store/FileSave.h"
#include "Store/FileStamp.h"
#include "Store/FolderRecord.h"
#include "Store/GrantRecord.h"
#include "Store/HiddenHealthKey.h"
#include "Store/IdeaSeenRecord.h"
#include "Store/ItemRecord.h"
#include "Store/Migrator.h"
#include "Store/ProjectRecord.h"
#include "Store/PromotionRecord.h"
#include "Store/RootStateRecord.h"
#include "Store/TagLinkRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

// The index database, index.sqlite: everything the engine learned of the watched folders and
// the choices the user made about them. Every operation runs synchronously on the one
// connection and returns the database's error unchanged; each write is one transaction.
class Store final {
public:
    // Opens (creating it and its folder when missing) the database file at `path` and brings
    // its schema up to date. `clock` dates the seen marks that migrations seed and tells
    // whether items are snoozed when their rows are written; it must outlive the store.
    static std::expected<std::unique_ptr<Store>, DatabaseError> open(
        const QString& path, const Clock& clock = Clock::system(),
        Calendar calendar = Calendar::current());
    // A store on a private in-memory database, migrated the same way.
    static std::expected<std::unique_ptr<Store>, DatabaseError> openInMemory(
        const Clock& clock = Clock::system(), Calendar calendar = Calendar::current());

    // The same index on a second connection, for reading on another thread while this store
    // is busy on its own (it sees what this one committed); none when the index cannot be
    // read beside its connection (in memory, or without a write-ahead log).
    std::expected<std::unique_ptr<Store>, DatabaseError> openReader() const;

    // The ordered schema migrations, built afresh on each call. `clock` must outlive it.
    static Migrator migrator(const Clock& clock = Clock::system());

    // The tables whose rows a walk of the folders can build again, in deletion order.
    static const QStringList& cacheTables();

    // The text that keys done marks and interface state: the anchor as canonical JSON with
    // "/" escaped ({"heading":...,"neighbours":N,"path":...,"text":...}, heading left out
    // when absent).
    static std::expected<QString, DatabaseError> anchorKey(const Anchor& anchor);
    // An open item's seen key: heading (empty when none), U+001F, text.
    static QString seenKey(const Anchor& anchor);

    template <class T>
    using Result = std::expected<T, DatabaseError>;

    // Folders, files, items and projects.
    Result<void> removeRoot(const QString& rootID);
    Result<void> clearCache();
    Result<std::vector<GrantRecord>> grants();
    Result<void> save(const GrantRecord& record);
    Result<qint64> nextGrantPosition();
    Result<std::optional<RootStateRecord>> rootState(const QString& rootID);
    Result<void> save(const RootStateRecord& record);
    // The same with the relaxed commit of re-derivable rows: the state a walk or batch reached,
    // written after the rows it saved that way (a power cut that loses it loses them too, and
    // an earlier state only makes the next opening look again).
    Result<void> saveRederivable(const RootStateRecord& record);
    Result<void> save(const FolderRecord& record);
    Result<std::map<QString, FileRecord>> files(const QString& rootID);
    Result<std::optional<FileRecord>> file(const QString& rootID, const QString& path);
    Result<std::vector<FileRecord>> allFiles();
    Result<std::vector<FolderRecord>> folders(const QString& rootID);
    Result<std::vector<FolderRecord>> allFolders();
    // Saves the file row; with a list of items, replaces its item rows and brings its seen
    // marks in line, keeping the first-seen dates of marks that stay.
    Result<void> save(const FileRecord& record, const std::optional<std::vector<Item>>& items,
                      const QDateTime& now);
    // The stat columns and hash of every file of a watched folder, by path.
    Result<QHash<QString, FileStamp>> fileStamps(const QString& rootID);
    // The same for the files at `paths` alone that are stored, read in one transaction.
    Result<QHash<QString, FileStamp>> fileStamps(const QString& rootID, const QStringList& paths);
    // The paths of a watched folder's file rows, in path order, without the rows.
    Result<QStringList> filePaths(const QString& rootID);
    // Every folder row of a watched folder as stored (the values of FolderRecord::columns(),
    // undecoded), by path: a walk writes again only the folders whose encoded record differs.
    Result<QHash<QString, SqlValues>> folderRows(const QString& rootID);
    // The same for the folders at `paths` alone that are stored, read in one transaction.
    Result<QHash<QString, SqlValues>> folderRows(const QString& rootID, const QStringList& paths);

    // How many files are stored at or under `path` ("" for the whole root).
    Result<qint64> fileCount(const QString& rootID, const QString& path);

    // A file's new stat, everything else of its row and its items kept.
    struct Restamp {
        QString path;
        qint64 inode = 0;
        double mtime = 0;
        qint64 size = 0;
        bool evicted = false;
    };
    // Many saves of one watched folder, written in one transaction: folder records, prepared
    // file saves (in order), restamped files, forgotten files (with their items and marks) and
    // forgotten folder rows.
    struct WriteBlock {
        QString rootID;
        std::vector<FolderRecord> folders;
        std::vector<FileSave> files;
        std::vector<Restamp> restamps;
        QStringList forgets;
        QStringList forgetFolders;
    };
    // Encodes a file save; safe on any thread. `moment` decides which items are snoozed. The
    // items are let go one by one as their rows are made.
    std::expected<FileSave, DatabaseError> prepare(FileRecord record,
                                                   std::optional<std::vector<Item>> items,
                                                   bool isNew, const QDateTime& moment) const;
    // Writes the block as one transaction: all of it or, on an error, nothing.
    Result<void> save(const WriteBlock& block, const QDateTime& now);
    const Clock& clock() const { return *m_clock; }

    // Every row of the file or folder at `path` and under it (the whole root for "").
    Result<void> forget(const QString& rootID, const QString& path);
    // Removes what a walk under `path` did not see.
    Result<void> forgetUnseen(const QString& rootID, const QString& path,
                              const QSet<QString>& files, const QSet<QString>& folders);
    Result<void> replaceProjects(const std::vector<ProjectRecord>& records, const QString& rootID);
    Result<std::vector<ProjectRecord>> projectRecords();
    Result<std::vector<ItemRecord>> itemRecords(const std::optional<QString>& rootID);
    // Every item row's folder, file and payload as stored (see `ItemRecord::payloadFrom`), in
    // the order of `itemRecords`: for a reader that decodes the payloads itself, on many
    // threads. The rows of one file share its folder and path texts.
    struct ItemPayload {
        QString rootID;
        QString path;
        qint64 line = 0;
        SqlValue payload;
    };
    Result<std::vector<ItemPayload>> itemPayloads();

    // Choices, seen marks and interface state.
    struct SeenMark {
        RootPath file;
        QString key;
        QDateTime time;
    };
    struct SeenEntry {
        RootPath file;
        QString key;
    };
    Result<std::vector<PromotionRecord>> promotions();
    Result<void> setPromoted(const RootPath& project, bool promoted);
    Result<std::vector<RootPath>> blogs();
    Result<void> setBlog(const RootPath& folder, bool blog);
    Result<std::vector<DismissedSuggestionRecord>> dismissedSuggestions();
    Result<void> dismiss(const RootPath& folder, const QString& kind, bool dismissed);
    // A done mark's key: the watched folder and the anchor key.
    struct DoneKey {
        QString rootID;
        QString anchor;
        bool operator==(const DoneKey&) const = default;
        bool operator<(const DoneKey& other) const
        {
            return rootID != other.rootID ? rootID < other.rootID : anchor < other.anchor;
        }
        friend size_t qHash(const DoneKey& key, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, key.rootID, key.anchor);
        }
    };
    Result<void> setSquashed(const std::vector<DoneKey>& marks, bool squashed);
    Result<void> markDone(const std::vector<DoneKey>& marks, const QDateTime& time);
    Result<void> markSeen(const std::vector<SeenMark>& entries);
    Result<void> setStaleSquashed(const std::vector<SeenEntry>& entries, bool squashed);
    Result<QHash<RootPath, QString>> projectNames();
    Result<void> setProjectName(const RootPath& project, const std::optional<QString>& name);
    Result<QHash<RootPath, QStringList>> projectEarlierNames();
    Result<void> setProjectEarlierNames(const RootPath& project, const QStringList& names);
    Result<std::map<QString, TagLinkRecord>> tagLinks();
    Result<void> save(const TagLinkRecord& record);
    Result<void> clearTagLink(const QString& tag);
    Result<QHash<RootPath, QString>> driftDocs();
    Result<void> setDriftDoc(const RootPath& project, const std::optional<QString>& doc);
    Result<QSet<HiddenHealthKey>> hiddenHealth();
    Result<void> setHidden(const HiddenHealthKey& key, bool hidden);
    Result<std::map<DoneKey, DoneSeenRecord>> doneSeen();
    Result<QHash<RootPath, std::map<QString, IdeaSeenRecord>>> ideasSeen();
    Result<void> setUIState(const QString& key, const Anchor& anchor,
                            const std::optional<QByteArray>& value);
    Result<std::optional<QByteArray>> uiState(const QString& key, const Anchor& anchor);

    // The connection itself, for the journal's own statements and for checks.
    DatabaseQueue& db() { return *m_db; }

    // How many times this store set out to write folder or project rows (whether or not the
    // write went through): while it stays the same, those rows are as last read. Rows written
    // through `db()` are not counted.
    quint64 layoutWrites() const { return m_layoutWrites.load(std::memory_order_acquire); }

private:
    Store(std::unique_ptr<DatabaseQueue> db, const Clock& clock, Calendar calendar);
    static std::expected<std::unique_ptr<Store>, DatabaseError> make(
        std::expected<std::unique_ptr<DatabaseQueue>, DatabaseError> queue, const Clock& clock,
        Calendar calendar);

    // Counted before each write of folder or project rows, so that a reader who read the
    // count before reading the rows never misses a later write.
    void layoutWritten() { m_layoutWrites.fetch_add(1, std::memory_order_acq_rel); }

    std::unique_ptr<DatabaseQueue> m_db;
    std::atomic<quint64> m_layoutWrites{0};
    const Clock* m_clock;
    Calendar m_calendar;
};

}  // namespace quorlen
