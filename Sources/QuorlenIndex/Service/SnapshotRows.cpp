/*
 * Keeps the index's file rows and finished items in memory between snapshots, so that a small
 * change does not mean reading everything again. Writers report the paths they changed through
 * touched, with the number of database changes this explains. update compares that number with the
 * database's own count: if they agree, only the reported paths are read again, otherwise every row
 * is. Both ways end in makeItems, which joins item rows with the done and seen marks, so the marks
 * have to be loaded first. settleProjects then corrects the items' projects before they are handed
 * on.
 */
#include "Service/SnapshotRows.h"

#include "Snapshot/IndexSnapshot.h"
#include "Store/RecordTable.h"

#include <algorithm>

namespace quorlen {

using namespace Qt::StringLiterals;

namespace {

// Whether `path` is `under` or lies inside it ("" holds everything).
bool inside(const QString& path, const QString& under)
{
    if (under.isEmpty() || path == under) return true;
    // The character after the prefix must be a slash: "a/b" lies inside "a", "ab" does not.
    return path.size() > under.size() && path.startsWith(under) && path[under.size()] == u'/';
}

// The rows of a watched folder at or under a path: the path itself, or what sorts between
// "path/" and "path0" ("0" follows "/").
struct Range {
    // A condition with placeholders; the arguments below must stay in the order of its question
    // marks.
    QString where;
    SqlValues arguments;

    Range(const QString& rootID, const QString& path)
    {
        if (path.isEmpty()) {
            where = u"\"rootID\" = ?"_s;
            arguments = {rootID};
        } else {
            where = u"\"rootID\" = ? AND (\"path\" = ? OR (\"path\" > ? AND \"path\" < ?))"_s;
            // For "docs" this takes "docs" and "docs/x" but not "docs-old", which sorts before
            // "docs/", nor "docs0", which the open upper end leaves out.
            arguments = {rootID, path, path + u'/', path + u'0'};
        }
    }
};

// The order of m_files. reload sorts by it and refresh searches by it, so both must use the same
// one.
bool byPlace(const FileRecord& a, const FileRecord& b)
{
    return RootPath{a.rootID, a.path} < RootPath{b.rootID, b.path};
}

}  // namespace

// Adds up until the next update. An empty path stands for the whole folder, and a call without
// paths still explains its count.
void SnapshotRows::touched(const QString& rootID, const QStringList& paths, qint64 count)
{
    m_explained += count;
    QSet<QString>& entry = m_touched[rootID];
    for (const QString& path : paths) entry.insert(path);
}

// Makes the next update read everything. The old rows stay until then, and m_explained needs no
// reset because update ignores it when nothing is loaded and zeroes it afterwards.
void SnapshotRows::clear()
{
    m_loaded = false;
    m_touched.clear();
}

// The running count of rows changed through this database connection. Only differences between two
// calls mean anything; -1 stands for a value that is not an integer.
std::expected<qint64, ServiceError> SnapshotRows::changes(Store& store)
{
    return serviceResult(store.db().read([](Database& db) -> std::expected<qint64, DatabaseError> {
        auto statement = db.statement(u"SELECT total_changes()"_s);
        if (!statement) return std::unexpected(statement.error());
        auto stepped = statement->step();
        if (!stepped) return std::unexpected(stepped.error());
        const SqlValue value = statement->column(0);
        const qint64* count = std::get_if<qint64>(&value);
        return count ? *count : -1;
    }));
}

SnapshotRows::Result SnapshotRows::update(Store& store)
{
    auto before = changes(store);
    if (!before) return std::unexpected(before.error());
    Result done;
    // Synced at 100 with 5 explained, a count of 105 allows the short way. At 107 two changes came
    // from somewhere unreported, so no kept row can be relied on.
    if (!m_loaded || *before - m_synced != m_explained) {
        done = reload(store);
    } else {
        for (auto root = m_touched.constBegin(); root != m_touched.constEnd() && done; ++root) {
            // The whole folder is read once, which includes its other reported paths.
            if (root->contains(QString())) {
                done = refresh(store, root.key(), QString());
                continue;
            }
            for (const QString& path : *root) {
                done = refresh(store, root.key(), path);
                if (!done) break;
            }
        }
    }
    m_touched.clear();
    m_explained = 0;
    // The count from before the reading, so a change made meanwhile shows up as unexplained next
    // time instead of being missed.
    m_synced = *before;
    // A failure may leave the tables half filled. Marking them as not loaded makes the next update
    // read everything, which is why the reported paths can be dropped even then.
    m_loaded = bool(done);
    return done;
}

SnapshotRows::Result SnapshotRows::reload(Store& store)
{
    m_loaded = false;
    m_files.clear();
    m_items.clear();
    auto files = serviceResult(store.allFiles());
    if (!files) return std::unexpected(files.error());
    m_files = std::move(*files);
    std::sort(m_files.begin(), m_files.end(), byPlace);

    auto done = serviceResult(store.doneSeen());
    if (!done) return std::unexpected(done.error());
    m_done = std::move(*done);
    auto seen = serviceResult(store.ideasSeen());
    if (!seen) return std::unexpected(seen.error());
    m_seen = std::move(*seen);

    auto rows = serviceResult(store.itemRecords(std::nullopt));
    if (!rows) return std::unexpected(rows.error());
    // Collects the rows of one file until the next row belongs to another. Rows of a file must
    // therefore come next to each other: a second group for the same file would replace the first
    // one's items.
    std::vector<ItemRecord> ofFile;
    for (size_t i = 0; i < rows->size(); ++i) {
        ItemRecord& row = (*rows)[i];
        ofFile.push_back(std::move(row));
        // Compared with ofFile.back() because the row itself has just been moved from.
        const bool last = i + 1 == rows->size() || (*rows)[i + 1].rootID != ofFile.back().rootID ||
                          (*rows)[i + 1].path != ofFile.back().path;
        if (!last) continue;
        const RootPath file{ofFile.back().rootID, ofFile.back().path};
        if (auto made = makeItems(file, ofFile); !made) return made;
        ofFile.clear();
    }
    return {};
}

void SnapshotRows::eraseRange(const QString& rootID, const QString& path)
{
    std::erase_if(m_files, [&](const FileRecord& file) {
        return file.rootID == rootID && inside(file.path, path);
    });
    std::erase_if(m_items, [&](const auto& entry) {
        return entry.first.root == rootID && inside(entry.first.path, path);
    });
    // The key holds the folder and the anchor but no path, so the path is taken from the record.
    std::erase_if(m_done, [&](const auto& entry) {
        return entry.second.rootID == rootID && inside(entry.second.path, path);
    });
    m_seen.removeIf([&](const auto& entry) {
        return entry.key().root == rootID && inside(entry.key().path, path);
    });
}

// Erases first and then reads what the store holds now, so rows of a deleted file simply do not
// come back. Reading overlapping paths, such as "a" and then "a/b", repeats work but gives the
// same rows.
SnapshotRows::Result SnapshotRows::refresh(Store& store, const QString& rootID, const QString& path)
{
    eraseRange(rootID, path);
    const Range range(rootID, path);
    auto rows =
        serviceResult(store.db().read([&](Database& db) -> std::expected<bool, DatabaseError> {
            auto files = RecordTable::fetch<FileRecord>(db, range.where, range.arguments);
            if (!files) return std::unexpected(files.error());
            for (FileRecord& file : *files) {
                // Inserting at the lower bound keeps m_files sorted without sorting all of it
                // again.
                const auto at = std::lower_bound(m_files.begin(), m_files.end(), file, byPlace);
                m_files.insert(at, std::move(file));
            }
            auto done = RecordTable::fetch<DoneSeenRecord>(db, range.where, range.arguments);
            if (!done) return std::unexpected(done.error());
            for (DoneSeenRecord& mark : *done)
                m_done.insert_or_assign(Store::DoneKey{mark.rootID, mark.anchor}, std::move(mark));
            auto seen = RecordTable::fetch<IdeaSeenRecord>(db, range.where, range.arguments);
            if (!seen) return std::unexpected(seen.error());
            for (IdeaSeenRecord& mark : *seen) {
                const QString key = mark.key;
                m_seen[RootPath{mark.rootID, mark.path}].insert_or_assign(key, std::move(mark));
            }
            return true;
        }));
    if (!rows) return std::unexpected(rows.error());

    auto items = serviceResult(store.db().read([&](Database& db) {
        return RecordTable::fetch<ItemRecord>(db, range.where, range.arguments,
                                              u"\"path\", \"line\""_s);
    }));
    if (!items) return std::unexpected(items.error());
    std::vector<ItemRecord> ofFile;
    for (size_t i = 0; i < items->size(); ++i) {
        ofFile.push_back(std::move((*items)[i]));
        // Comparing paths is enough, as the range covers a single folder and the rows are ordered
        // by path.
        if (i + 1 < items->size() && (*items)[i + 1].path == ofFile.back().path) continue;
        if (auto made = makeItems(RootPath{rootID, ofFile.back().path}, ofFile); !made) return made;
        ofFile.clear();
    }
    return {};
}

SnapshotRows::Result SnapshotRows::makeItems(const RootPath& file,
                                             const std::vector<ItemRecord>& rows)
{
    std::vector<IndexedItem>& made = m_items[file];
    made.clear();
    // Uses the project list of the last settleProjects call; if the list has changed since, the
    // next call corrects it.
    const std::optional<RootPath> project = IndexSnapshot::deepest(m_projects, file);
    const auto found = m_seen.constFind(file);
    const std::map<QString, IdeaSeenRecord>* marks = found == m_seen.constEnd() ? nullptr : &*found;
    for (const ItemRecord& row : rows) {
        std::optional<Item> item = row.payload.item(row.path);
        if (!item) continue;
        std::optional<DoneSeenRecord> doneMark;
        std::optional<IdeaSeenRecord> seenMark;
        // An item gets at most one mark: a done item looks for its done mark by folder and anchor
        // key, an open one for its seen mark among those of its own file.
        if (item->isDone()) {
            auto key = serviceResult(Store::anchorKey(item->anchor));
            if (!key) return std::unexpected(key.error());
            const auto mark = m_done.find(Store::DoneKey{row.rootID, *key});
            if (mark != m_done.end()) doneMark = mark->second;
        } else if (marks) {
            const auto mark = marks->find(IndexedItem::openKey(item->anchor));
            if (mark != marks->end()) seenMark = mark->second;
        }
        made.push_back(
            IndexedItem::make(row.rootID, std::move(*item), project, doneMark, seenMark));
    }
    // Files without a usable item keep no entry, not even the empty one made above.
    if (made.empty()) m_items.erase(file);
    return {};
}

// With an unchanged list there is nothing to do, since makeItems has already used it for the items
// made since. Otherwise the project is looked up once per file and given to each of its items,
// without reading the store.
void SnapshotRows::settleProjects(const std::vector<RootPath>& projects)
{
    if (projects == m_projects) return;
    m_projects = projects;
    for (auto& [file, items] : m_items) {
        const std::optional<RootPath> project = IndexSnapshot::deepest(m_projects, file);
        for (IndexedItem& item : items) item.project = project;
    }
}

}  // namespace quorlen
