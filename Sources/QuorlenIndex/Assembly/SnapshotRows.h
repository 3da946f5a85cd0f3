#pragma once

#include "Parsers/SectionFocusHeading.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "Snapshot/SnapshotItems.h"
#include "Store/DoneSeenRecord.h"
#include "Store/FileRecord.h"
#include "Store/FolderRecord.h"
#include "Store/IdeaSeenRecord.h"
#include "Store/ProjectRecord.h"
#include "Store/ServiceError.h"
#include "Store/SharedRecords.h"
#include "Store/Store.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quorlen {

// The large tables a snapshot reads (file rows, item rows and the seen marks of items), kept
// decoded between snapshots so that a change costs what it touched. The service tells it which
// paths each of its writes to the index touched, with the number of rows the connection
// changed meanwhile; when the connection changed rows that no one accounted for, everything is
// read again. Lives on the service's thread.
class SnapshotRows {
public:
    using Result = std::expected<void, ServiceError>;

    // The rows of a watched folder's files and items at or under `paths` ("" for all of it)
    // may have changed, and `count` rows changed on the connection meanwhile.
    void touched(const QString& rootID, const QStringList& paths, qint64 count);

    // Whether to give up an update under way (asked from any of the threads it reads on).
    using Stop = std::function<bool()>;

    // Brings the rows up to date with the store: re-reads what was touched, or everything when
    // the connection changed rows that were not accounted for (or nothing was read yet). A
    // read of everything ends early, failing, once `stop` says so; the next update then reads
    // everything again.
    Result update(Store& store, const Stop& stop = {});
    // Forgets everything; the next update reads every row.
    void clear();

    // A file's body headings, in the form snapshots keep them (shared when copied).
    using Headings = QList<SectionFocus::Heading>;

    // File rows in (root, path) order, as far as a snapshot reads them: each row's content
    // hash is left out (no snapshot reads it), and so are its headings, which `headings()`
    // gives instead.
    const std::vector<FileRecord>& files() const { return m_files; }
    // The row of one file; null when it has none.
    const FileRecord* file(const RootPath& file) const;
    // The headings of a file whose row is kept (one of `files()` or a copy of one); null when
    // it has none.
    const Headings* headings(const FileRecord& row) const;
    // Each file's decodable items, with their seen facts and the project given by
    // `projects` at the last `settleProjects`, by file in (root, path) order. Each file's run
    // never changes once made (a change makes a new one), so snapshots share them.
    const std::map<RootPath, SnapshotItems::Run>& items() const { return m_items; }
    // How many items `items()` holds.
    size_t itemCount() const { return m_itemCount; }
    // Gives every item the deepest of `projects` that contains its file.
    void settleProjects(const std::vector<RootPath>& projects);

    // What one file was before the last update, for a file whose row or items it changed.
    struct Before {
        std::optional<FileRecord> file;  // none when the file had no row
        std::optional<Headings> headings;
        std::vector<IndexedItem> items;
    };
    // The files whose row or items the last update and `settleProjects` changed, with what
    // they were; none when they cannot be told (everything was read again, or the items were
    // given other projects).
    const std::optional<std::map<RootPath, Before>>& changes() const { return m_changes; }

    // The folder and project rows, as read at the last update: read again only when the store
    // wrote such rows since, or when every row was read again.
    const SharedRecords<FolderRecord>& folders() const { return m_folders; }
    const SharedRecords<ProjectRecord>& projectRows() const { return m_projectRows; }

    // The number of rows the store's connection has changed since it opened.
    static std::expected<qint64, ServiceError> changes(Store& store);

    // What the items read of a done mark: its folder, file and anchor are its key's and its
    // file's (`m_doneByFile`), not kept again with each mark.
    struct DoneMark {
        QDateTime firstSeen;
        bool onFirstRead = false;
        bool squashed = false;
    };

private:
    Result reload(Store& store, const Stop& stop);
    Result readLayout(Store& store);
    Result refresh(Store& store, const QString& rootID, const QString& path);
    Result makeItems(const RootPath& file, const std::vector<ItemRecord>& rows);
    // The positions of the file rows at or under `path` ("" for the whole folder).
    std::vector<size_t> fileRange(const QString& rootID, const QString& path) const;
    void eraseMarks(const QString& rootID, const QString& path, bool folder);
    void noteBefore(const RootPath& file, const FileRecord* row);
    // Makes a row read from the store into a kept one, giving its headings.
    static std::optional<Headings> keep(FileRecord& row);
    // Lets the kept rows of the files at `positions` share their paths with their items'.
    void sharePaths(const std::vector<size_t>& positions);
    // Lets go of the open items' seen marks once the items they were read for are made.
    void forgetSeenMarks();
    // Forgets the noted changes that left a file as it was.
    void dropUnchanged();

    bool m_loaded = false;
    qint64 m_synced = 0;     // the connection's change count when the rows were last brought up
    qint64 m_explained = 0;  // changes accounted for since
    QHash<QString, QSet<QString>> m_touched;  // by root id; "" for the whole folder

    std::vector<FileRecord> m_files;
    std::vector<std::optional<Headings>> m_headings;  // by position in `m_files`
    std::map<RootPath, SnapshotItems::Run> m_items;
    size_t m_itemCount = 0;
    // Looked up once for every done item a read makes: by hash, not by comparing anchors.
    QHash<Store::DoneKey, DoneMark> m_done;
    QHash<RootPath, QStringList> m_doneByFile;  // the anchors of `m_done` by file
    // The open items' seen marks of the files being made; empty between updates.
    QHash<RootPath, std::map<QString, IdeaSeenRecord>> m_seen;
    std::vector<RootPath> m_projects;
    std::optional<std::map<RootPath, Before>> m_changes;
    SharedRecords<FolderRecord> m_folders;
    SharedRecords<ProjectRecord> m_projectRows;
    std::optional<quint64> m_layoutRead;  // the store's layout writes when they were read
};

}  // namespace quorlen
