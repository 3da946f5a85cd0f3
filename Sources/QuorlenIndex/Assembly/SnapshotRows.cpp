#include "Assembly/SnapshotRows.h"

#include "FreedMemory.h"
#include "Snapshot/IndexSnapshot.h"
#include "Snapshot/ParallelChunks.h"
#include "Store/ConnectionCache.h"
#include "Store/OpenSeenMarks.h"
#include "Store/RecordTable.h"
#include "Store/StoredItemCoding.h"

#include <algorithm>
#include <functional>
#include <span>
#include <thread>

namespace quorlen {

using namespace Qt::StringLiterals;

namespace {

// Whether `path` is `under` or lies inside it ("" holds everything).
bool inside(const QString& path, const QString& under)
{
    if (under.isEmpty() || path == under) return true;
    return path.size() > under.size() && path.startsWith(under) && path[under.size()] == u'/';
}

// The rows of a watched folder at or under a path: the path itself, then what sorts between
// "path/" and "path0" ("0" follows "/"). Two queries, each of which can use the tables' keys
// (one with OR could not).
struct Range {
    std::vector<std::pair<QString, SqlValues>> parts;

    Range(const QString& rootID, const QString& path)
    {
        if (path.isEmpty()) {
            parts.emplace_back(u"\"rootID\" = ?"_s, SqlValues{rootID});
            return;
        }
        parts.emplace_back(u"\"rootID\" = ? AND \"path\" = ?"_s, SqlValues{rootID, path});
        parts.emplace_back(u"\"rootID\" = ? AND \"path\" > ? AND \"path\" < ?"_s,
                           SqlValues{rootID, path + u'/', path + u'0'});
    }

    // The rows of every part, in part order.
    template <class R>
    std::expected<std::vector<R>, DatabaseError> fetch(Database& db,
                                                       const QString& order = QString()) const
    {
        std::vector<R> all;
        for (const auto& [where, arguments] : parts) {
            auto rows = RecordTable::fetch<R>(db, where, arguments, order);
            if (!rows) return std::unexpected(rows.error());
            if (all.empty()) {
                all = std::move(*rows);
                continue;
            }
            all.insert(all.end(), std::make_move_iterator(rows->begin()),
                       std::make_move_iterator(rows->end()));
        }
        return all;
    }
};

// While it lives, the statements of a connection end early once `stop` says so.
class Interrupting {
public:
    Interrupting(DatabaseQueue& db, const SnapshotRows::Stop& stop) : m_db(stop ? &db : nullptr)
    {
        if (m_db) m_db->interruptWhen(stop);
    }
    ~Interrupting()
    {
        if (m_db) m_db->interruptWhen({});
    }
    Interrupting(const Interrupting&) = delete;
    Interrupting& operator=(const Interrupting&) = delete;

private:
    DatabaseQueue* m_db;
};

// One read of the kept rows that depends on no other, and what is made of it. When the index
// can be read beside the store's connection it runs at once on a connection and thread of its
// own; otherwise `finish` runs it on the store's connection. The connection is closed on the
// caller's thread, once every read is done: a connection that closes tries to lock the whole
// file, and a read starting on another connection meanwhile would find it busy.
class ReadAside {
public:
    ReadAside(Store& store, const SnapshotRows::Stop& stop, std::function<void(Store&)> read)
        : m_store(store), m_read(std::move(read))
    {
        m_thread = std::jthread([this, stop] {
            m_reader = m_store.openReader().value_or(nullptr);
            if (!m_reader) return;
            if (stop) m_reader->db().interruptWhen(stop);
            m_read(*m_reader);
            m_finished = true;
        });
    }
    ReadAside(const ReadAside&) = delete;
    ReadAside& operator=(const ReadAside&) = delete;

    // Once this returns, the read is done, here if it could not be done aside.
    void finish()
    {
        if (m_thread.joinable()) m_thread.join();
        if (!m_finished) m_read(m_store);
        m_finished = true;
    }

private:
    Store& m_store;
    std::function<void(Store&)> m_read;
    std::unique_ptr<Store> m_reader;
    bool m_finished = false;
    std::jthread m_thread;  // last: joined before what it uses goes
};

bool byPlace(const FileRecord& a, const FileRecord& b)
{
    return RootPath::order(a.rootID, a.path, b.rootID, b.path) < 0;
}

RootPath placeOf(const FileRecord& file)
{
    return RootPath{file.rootID, file.path};
}

// The bounds of what lies at or under `path` in a sequence sorted by place: the path itself,
// then what sorts from "path/" up to "path0"; for "" everything of the folder.
struct Bounds {
    RootPath exact;
    RootPath from;
    RootPath to;
    bool whole;

    Bounds(const QString& rootID, const QString& path)
        : exact{rootID, path},
          from{rootID, path + u'/'},
          to{rootID, path + u'0'},
          whole(path.isEmpty())
    {
    }
};

// The seen marks one file's items are made with; read only, so that many files can be made
// at once. The open items' marks are those of a full read (`flat`) or of the files read again
// (`seen`).
struct ItemMarks {
    const QHash<Store::DoneKey, SnapshotRows::DoneMark>& done;
    const std::map<QString, IdeaSeenRecord>* seen = nullptr;
    OpenSeenMarks::File flat;
};

// The deepest project of each file, for files met in place order: the files of one folder
// share the folders around them, so the projects are looked through once per folder. Only a
// project at a file's own path could differ between the files of a folder.
class ProjectFinder {
public:
    explicit ProjectFinder(const std::vector<RootPath>& projects)
        : m_projects(projects), m_sorted(projects)
    {
        std::sort(m_sorted.begin(), m_sorted.end());
    }

    std::optional<RootPath> of(const RootPath& file)
    {
        if (std::binary_search(m_sorted.begin(), m_sorted.end(), file)) return file;
        const qsizetype slash = file.path.lastIndexOf(u'/');
        const QStringView folder = slash < 0 ? QStringView() : QStringView(file.path).first(slash);
        if (!m_folder || m_folder->root != file.root || QStringView(m_folder->path) != folder) {
            m_folder = RootPath{file.root, folder.toString()};
            m_deepest = IndexSnapshot::deepest(m_projects, *m_folder);
        }
        return m_deepest;
    }

private:
    const std::vector<RootPath>& m_projects;
    std::vector<RootPath> m_sorted;
    std::optional<RootPath> m_folder;
    std::optional<RootPath> m_deepest;
};

// The core item of a row; none when it holds a word this version does not know. `shared`
// tells whether its texts are already shared with the file's other items.
std::expected<std::optional<Item>, ServiceError> itemOf(const ItemRecord& row, PayloadTexts*,
                                                        bool& shared)
{
    shared = false;
    return row.payload.item(row.path);
}

// The same of a row whose payload is still as stored: it is decoded here, a compact one
// straight into its item with the texts `texts` met.
std::expected<std::optional<Item>, ServiceError> itemOf(const Store::ItemPayload& row,
                                                        PayloadTexts* texts, bool& shared)
{
    if (const auto* bytes = std::get_if<QByteArray>(&row.payload); bytes && texts) {
        shared = true;
        auto item = StoredItemCoding::itemFrom(*bytes, *texts);
        if (!item) return std::unexpected(ServiceError::from(item.error()));
        return std::move(*item);
    }
    shared = false;
    auto stored = ItemRecord::payloadFrom(row.payload);
    if (!stored) return std::unexpected(ServiceError::from(stored.error()));
    return stored->item(row.path);
}

// About the UTF-16 units of a row's line, for sizing the block its file's texts go in.
qsizetype textUnits(const ItemRecord&)
{
    return 0;
}

qsizetype textUnits(const Store::ItemPayload& row)
{
    const auto* bytes = std::get_if<QByteArray>(&row.payload);
    return bytes ? StoredItemCoding::textSize(*bytes) + 1 : 0;
}

// The decodable items of one file's rows, with their seen facts and project.
template <class Rows>
std::expected<void, ServiceError> itemsOf(const std::optional<RootPath>& project, const Rows& rows,
                                          const ItemMarks& with, std::vector<IndexedItem>& made)
{
    made.reserve(rows.size());
    // One value that all the file's items share.
    const SharedOptional<RootPath> sharedProject(project);
    const std::map<QString, IdeaSeenRecord>* marks = with.seen;
    std::string openKey;
    std::optional<PayloadTexts> texts;
    if (!rows.empty()) {
        qsizetype units = 0;
        for (const auto& row : rows) units += textUnits(row);
        texts.emplace(rows.front().path, units);
    }
    bool allShared = true;
    for (const auto& row : rows) {
        bool shared = false;
        auto read = itemOf(row, texts ? &*texts : nullptr, shared);
        allShared = allShared && shared;
        if (!read) return std::unexpected(read.error());
        std::optional<Item>& item = *read;
        if (!item) continue;
        std::optional<DoneSeenRecord> doneMark;
        std::optional<IdeaSeenRecord> seenMark;
        if (item->isDone()) {
            auto key = serviceResult(Store::anchorKey(item->anchor));
            if (!key) return std::unexpected(key.error());
            const auto mark = with.done.constFind(Store::DoneKey{row.rootID, *key});
            if (mark != with.done.constEnd()) {
                doneMark.emplace();
                doneMark->firstSeen = mark->firstSeen;
                doneMark->onFirstRead = mark->onFirstRead;
                doneMark->squashed = mark->squashed;
            }
        } else if (marks) {
            const auto mark = marks->find(IndexedItem::openKey(item->anchor));
            if (mark != marks->end()) seenMark = mark->second;
        } else {
            seenMark = with.flat.find(item->anchor, openKey);
        }
        made.push_back(
            IndexedItem::make(row.rootID, std::move(*item), sharedProject, doneMark, seenMark));
    }
    // Items decoded with the file's texts share them already.
    if (!allShared) IndexedItem::shareWithin(made);
    return {};
}

}  // namespace

void SnapshotRows::touched(const QString& rootID, const QStringList& paths, qint64 count)
{
    m_explained += count;
    QSet<QString>& entry = m_touched[rootID];
    for (const QString& path : paths) entry.insert(path);
}

void SnapshotRows::clear()
{
    m_loaded = false;
    m_touched.clear();
}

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

SnapshotRows::Result SnapshotRows::update(Store& store, const Stop& stop)
{
    auto before = changes(store);
    if (!before) return std::unexpected(before.error());
    Result done;
    const bool all = !m_loaded || *before - m_synced != m_explained;
    if (all) {
        m_changes.reset();
        done = reload(store, stop);
    } else {
        m_changes.emplace();
        for (auto root = m_touched.constBegin(); root != m_touched.constEnd() && done; ++root) {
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
    if (done) dropUnchanged();
    if (done && (all || m_layoutRead != store.layoutWrites())) done = readLayout(store);
    m_touched.clear();
    m_explained = 0;
    m_synced = *before;
    m_loaded = bool(done);
    if (!done) m_changes.reset();
    return done;
}

SnapshotRows::Result SnapshotRows::readLayout(Store& store)
{
    m_layoutRead.reset();
    // Counted before reading, so that a write meanwhile is read again next time.
    const quint64 writes = store.layoutWrites();
    auto folders = serviceResult(store.allFolders());
    if (!folders) return std::unexpected(folders.error());
    auto projects = serviceResult(store.projectRecords());
    if (!projects) return std::unexpected(projects.error());
    m_folders = SharedRecords<FolderRecord>(std::move(*folders));
    m_projectRows = SharedRecords<ProjectRecord>(std::move(*projects));
    m_layoutRead = writes;
    return {};
}

SnapshotRows::Result SnapshotRows::reload(Store& store, const Stop& stop)
{
    m_loaded = false;
    m_files.clear();
    m_headings.clear();
    m_items.clear();
    m_itemCount = 0;
    // At its height the read holds every row, on top of whatever was freed before it (the rows
    // let go of just now, the reads of the walk that opened the folders): what of that it does
    // not take again would stay resident beside it, so it is given back first. That is cheap
    // here, where little has been freed since the last time, and costly later in the build.
    FreedMemory::giveBackHeap();
    // Every item row and seen mark is read on this connection, through the same upper index
    // pages again and again: with the large cache a walk has, as small as before once read.
    const ConnectionCache::Widened cache(store.db(), ConnectionCache::walking);
    // Given up on a stop, the reads end within a moment; it ends before the cache is put back.
    const Interrupting interrupting(store.db(), stop);

    // The file rows, the done marks and the open items' seen marks depend on nothing else read
    // here: each is read aside while this connection reads the projects and the items' rows,
    // and what is made of it is made there too.
    std::expected<std::vector<FileRecord>, ServiceError> files;
    std::expected<OpenSeenMarks, ServiceError> seen;
    std::optional<ServiceError> doneFailed;
    m_done.clear();
    m_doneByFile.clear();
    ReadAside doneAside(store, stop, [this, &doneFailed](Store& from) {
        auto done = serviceResult(from.doneSeen());
        if (!done) {
            doneFailed = done.error();
            return;
        }
        // Each mark goes as it is kept, so that the read marks and the kept ones are not all
        // held at once.
        m_done.reserve(qsizetype(done->size()));
        while (!done->empty()) {
            auto node = done->extract(done->begin());
            const DoneSeenRecord& mark = node.mapped();
            m_doneByFile[RootPath{mark.rootID, mark.path}].append(mark.anchor);
            m_done.insert(std::move(node.key()),
                          DoneMark{mark.firstSeen, mark.onFirstRead, mark.squashed});
        }
    });
    ReadAside seenAside(store, stop,
                        [&seen](Store& from) { seen = serviceResult(OpenSeenMarks::read(from)); });
    ReadAside filesAside(store, stop, [this, &files](Store& from) {
        files = serviceResult(from.allFiles());
        if (!files) return;
        // The store gives them in place order already; sorting is only the fallback.
        if (!std::is_sorted(files->begin(), files->end(), byPlace))
            std::sort(files->begin(), files->end(), byPlace);
    });

    // The items are made with the stored projects, which are the ones `settleProjects` is
    // given unless folders are covered: then it gives the runs it changes their projects.
    auto projects = serviceResult(store.projectRecords());
    if (!projects) return std::unexpected(projects.error());
    m_projects.clear();
    m_projects.reserve(projects->size());
    for (const ProjectRecord& project : *projects)
        m_projects.push_back(RootPath{project.rootID, project.path});

    auto rows = serviceResult(store.itemPayloads());
    if (!rows) return std::unexpected(rows.error());
    // The connection's cache is full of the item rows' pages now, which no later save is
    // likely to touch: it lets go of them (they are read again from the file or the system's
    // cache when next needed). Failing to changes nothing read.
    (void)store.db().writeWithoutTransaction(
        [](Database& db) { return db.execute(u"PRAGMA shrink_memory"_s); });

    // Each file's rows (they come in file order) are decoded and made into items at once on
    // every core: a file's items depend on its own rows, the projects and the marks alone.
    struct Group {
        RootPath file;
        std::optional<RootPath> project;
        OpenSeenMarks::File marks;
        size_t begin;
        size_t end;
        std::vector<IndexedItem> made;
        SnapshotItems::Run run;  // what was made, as the run it is kept in; none for nothing
    };
    // The rows of one file share its folder and path texts: a file begins where they change.
    const auto same = [](const QString& a, const QString& b) {
        return a.constData() == b.constData() || a == b;
    };
    const auto sameFile = [&same](const Store::ItemPayload& row, const QString& root,
                                  const QString& path) {
        return same(row.path, path) && same(row.rootID, root);
    };
    size_t fileCount = 0;
    for (size_t i = 0; i < rows->size(); ++i)
        if (i == 0 || !sameFile((*rows)[i], (*rows)[i - 1].rootID, (*rows)[i - 1].path))
            ++fileCount;
    std::vector<Group> groups;
    groups.reserve(fileCount);
    ProjectFinder projectOf(m_projects);
    for (size_t i = 0; i < rows->size(); ++i) {
        const Store::ItemPayload& row = (*rows)[i];
        if (!groups.empty() && sameFile(row, groups.back().file.root, groups.back().file.path)) {
            groups.back().end = i + 1;
            continue;
        }
        RootPath file{row.rootID, row.path};
        std::optional<RootPath> project = projectOf.of(file);
        groups.push_back({std::move(file), std::move(project), {}, i, i + 1, {}, {}});
    }
    // The marks were being read meanwhile.
    seenAside.finish();
    if (!seen) return std::unexpected(seen.error());
    size_t marksFrom = 0;
    for (Group& group : groups) group.marks = seen->of(group.file, &marksFrom);
    doneAside.finish();
    if (doneFailed) return std::unexpected(*doneFailed);
    std::vector<std::optional<ServiceError>> failures(groups.size());
    {
        // Without a connection of their own the file rows are read meanwhile: this connection
        // is this thread's alone, and the items are made from what was read before.
        std::jthread making([&] {
            inParallelChunks(groups.size(), [&](size_t at) {
                Group& group = groups[at];
                if (stop && stop()) {
                    failures[at] = ServiceError{u"The read of the index was given up."_s};
                    return;
                }
                const std::span<Store::ItemPayload> ofFile(rows->data() + group.begin,
                                                           group.end - group.begin);
                if (auto made = itemsOf(group.project, ofFile,
                                        ItemMarks{m_done, nullptr, group.marks}, group.made);
                    !made)
                    failures[at] = made.error();
                // Each file's payloads go once made into items, so the rows and the items
                // they become are not all held at once.
                for (Store::ItemPayload& row : ofFile) row.payload = nullptr;
                // Kept as a run here too, where every core makes them.
                if (!group.made.empty())
                    group.run =
                        std::make_shared<const std::vector<IndexedItem>>(std::move(group.made));
            });
        });
        filesAside.finish();
    }
    // The rows and the open items' marks have served once every item is made.
    std::vector<Store::ItemPayload>().swap(*rows);
    forgetSeenMarks();
    if (!files) return std::unexpected(files.error());
    m_files = std::move(*files);
    // Once the rows have gone, which leaves their memory to the headings.
    m_headings.reserve(m_files.size());
    for (FileRecord& file : m_files) m_headings.push_back(keep(file));

    for (const std::optional<ServiceError>& failure : failures)
        if (failure) return std::unexpected(*failure);
    for (Group& group : groups) {
        if (!group.run) continue;
        m_itemCount += group.run->size();
        // The files come in place order: each goes at the end.
        m_items.insert_or_assign(m_items.end(), std::move(group.file), std::move(group.run));
    }
    // Both come in place order: the files with items are found walking beside the rows.
    auto run = m_items.begin();
    for (FileRecord& file : m_files) {
        std::strong_ordering order = std::strong_ordering::less;
        while (run != m_items.end() && (order = RootPath::order(run->first.root, run->first.path,
                                                                file.rootID, file.path)) < 0)
            ++run;
        if (run != m_items.end() && order == 0) file.path = run->first.path;
    }
    return {};
}

std::optional<SnapshotRows::Headings> SnapshotRows::keep(FileRecord& row)
{
    row.hash.reset();
    std::optional<Headings> headings;
    if (row.headings)
        headings.emplace(std::make_move_iterator(row.headings->begin()),
                         std::make_move_iterator(row.headings->end()));
    row.headings.reset();
    return headings;
}

void SnapshotRows::sharePaths(const std::vector<size_t>& positions)
{
    for (const size_t at : positions) {
        FileRecord& file = m_files[at];
        if (const auto run = m_items.find(placeOf(file)); run != m_items.end())
            file.path = run->first.path;
    }
}

void SnapshotRows::forgetSeenMarks()
{
    // An open item's seen mark is looked up by its own file only, and a refresh reads the
    // marks of what it re-reads again; once the items are made the marks are not needed, and
    // there is one for nearly every open item.
    m_seen.clear();
    m_seen.squeeze();
}

std::vector<size_t> SnapshotRows::fileRange(const QString& rootID, const QString& path) const
{
    const Bounds bounds(rootID, path);
    const auto lower = [&](const RootPath& at) {
        return size_t(
            std::partition_point(m_files.begin(), m_files.end(),
                                 [&](const FileRecord& file) { return placeOf(file) < at; }) -
            m_files.begin());
    };
    std::vector<size_t> positions;
    if (bounds.whole) {
        for (size_t i = lower(bounds.exact); i < m_files.size() && m_files[i].rootID == rootID; ++i)
            positions.push_back(i);
        return positions;
    }
    if (const size_t exact = lower(bounds.exact);
        exact < m_files.size() && placeOf(m_files[exact]) == bounds.exact)
        positions.push_back(exact);
    for (size_t i = lower(bounds.from), end = lower(bounds.to); i < end; ++i)
        positions.push_back(i);
    return positions;
}

const FileRecord* SnapshotRows::file(const RootPath& file) const
{
    const auto at = std::partition_point(
        m_files.begin(), m_files.end(), [&](const FileRecord& row) { return placeOf(row) < file; });
    return at != m_files.end() && placeOf(*at) == file ? &*at : nullptr;
}

const SnapshotRows::Headings* SnapshotRows::headings(const FileRecord& row) const
{
    // A row of `m_files` tells its position; a copy of one is looked for.
    const std::less<const FileRecord*> before;
    const FileRecord* kept = &row;
    if (m_files.empty() || before(kept, m_files.data()) ||
        !before(kept, m_files.data() + m_files.size()))
        kept = file(placeOf(row));
    if (!kept) return nullptr;
    const std::optional<Headings>& headings = m_headings[size_t(kept - m_files.data())];
    return headings ? &*headings : nullptr;
}

void SnapshotRows::eraseMarks(const QString& rootID, const QString& path, bool folder)
{
    // Done marks are kept by anchor; a file's are found through its list of them, a folder's
    // by looking at all.
    for (const QString& anchor : m_doneByFile.take(RootPath{rootID, path}))
        m_done.remove(Store::DoneKey{rootID, anchor});
    m_seen.remove(RootPath{rootID, path});
    if (!folder) return;
    for (auto entry = m_doneByFile.cbegin(); entry != m_doneByFile.cend(); ++entry)
        if (entry.key().root == rootID && inside(entry.key().path, path))
            for (const QString& anchor : entry.value())
                m_done.remove(Store::DoneKey{rootID, anchor});
    m_doneByFile.removeIf([&](const auto& entry) {
        return entry.key().root == rootID && inside(entry.key().path, path);
    });
    m_seen.removeIf([&](const auto& entry) {
        return entry.key().root == rootID && inside(entry.key().path, path);
    });
}

void SnapshotRows::noteBefore(const RootPath& file, const FileRecord* row)
{
    if (!m_changes || m_changes->contains(file)) return;
    Before before;
    if (row) {
        before.file = *row;
        if (const Headings* headings = this->headings(*row)) before.headings = *headings;
    }
    if (const auto items = m_items.find(file); items != m_items.end())
        before.items = *items->second;
    m_changes->emplace(file, std::move(before));
}

SnapshotRows::Result SnapshotRows::refresh(Store& store, const QString& rootID, const QString& path)
{
    const Bounds bounds(rootID, path);
    const std::vector<size_t> oldFiles = fileRange(rootID, path);
    std::vector<RootPath> oldItems;
    if (bounds.whole) {
        for (auto it = m_items.lower_bound(bounds.exact);
             it != m_items.end() && it->first.root == rootID; ++it)
            oldItems.push_back(it->first);
    } else {
        if (m_items.contains(bounds.exact)) oldItems.push_back(bounds.exact);
        for (auto it = m_items.lower_bound(bounds.from), end = m_items.lower_bound(bounds.to);
             it != end; ++it)
            oldItems.push_back(it->first);
    }
    for (const size_t at : oldFiles) noteBefore(placeOf(m_files[at]), &m_files[at]);
    for (const RootPath& file : oldItems) {
        noteBefore(file, this->file(file));
    }
    // Marks of files under a path that was a folder go with it.
    const bool folder =
        bounds.whole ||
        std::ranges::any_of(oldFiles, [&](size_t at) { return m_files[at].path != path; }) ||
        std::ranges::any_of(oldItems, [&](const RootPath& file) { return file.path != path; });
    eraseMarks(rootID, path, folder);

    const Range range(rootID, path);
    std::vector<FileRecord> newFiles;
    auto rows =
        serviceResult(store.db().read([&](Database& db) -> std::expected<bool, DatabaseError> {
            auto files = range.fetch<FileRecord>(db);
            if (!files) return std::unexpected(files.error());
            newFiles = std::move(*files);
            auto done = range.fetch<DoneSeenRecord>(db);
            if (!done) return std::unexpected(done.error());
            for (DoneSeenRecord& mark : *done) {
                m_doneByFile[RootPath{mark.rootID, mark.path}].append(mark.anchor);
                m_done.insert(Store::DoneKey{mark.rootID, mark.anchor},
                              DoneMark{mark.firstSeen, mark.onFirstRead, mark.squashed});
            }
            auto seen = range.fetch<IdeaSeenRecord>(db);
            if (!seen) return std::unexpected(seen.error());
            for (IdeaSeenRecord& mark : *seen) {
                const QString key = mark.key;
                m_seen[RootPath{mark.rootID, mark.path}].insert_or_assign(key, std::move(mark));
            }
            return true;
        }));
    if (!rows) return std::unexpected(rows.error());
    std::sort(newFiles.begin(), newFiles.end(), byPlace);
    std::vector<std::optional<Headings>> newHeadings;
    newHeadings.reserve(newFiles.size());
    for (FileRecord& file : newFiles) newHeadings.push_back(keep(file));
    // A file that was not there before has no row to remember.
    for (const FileRecord& file : newFiles) noteBefore(placeOf(file), nullptr);

    // The same files as before (the common case of edits) are overwritten in place; otherwise
    // the old rows go and the new ones are put in order.
    const bool samePlaces = oldFiles.size() == newFiles.size() &&
                            std::equal(oldFiles.begin(), oldFiles.end(), newFiles.begin(),
                                       [&](size_t at, const FileRecord& file) {
                                           return placeOf(m_files[at]) == placeOf(file);
                                       });
    if (samePlaces) {
        for (size_t i = 0; i < oldFiles.size(); ++i) {
            m_files[oldFiles[i]] = std::move(newFiles[i]);
            m_headings[oldFiles[i]] = std::move(newHeadings[i]);
        }
    } else {
        for (auto at = oldFiles.rbegin(); at != oldFiles.rend(); ++at) {
            m_files.erase(m_files.begin() + qsizetype(*at));
            m_headings.erase(m_headings.begin() + qsizetype(*at));
        }
        for (size_t i = 0; i < newFiles.size(); ++i) {
            const auto at = std::lower_bound(m_files.begin(), m_files.end(), newFiles[i], byPlace);
            m_headings.insert(m_headings.begin() + (at - m_files.begin()),
                              std::move(newHeadings[i]));
            m_files.insert(at, std::move(newFiles[i]));
        }
    }
    for (const RootPath& file : oldItems) {
        const auto gone = m_items.find(file);
        m_itemCount -= gone->second->size();
        m_items.erase(gone);
    }

    auto items = serviceResult(store.db().read(
        [&](Database& db) { return range.fetch<ItemRecord>(db, u"\"path\", \"line\""_s); }));
    if (!items) return std::unexpected(items.error());
    std::vector<ItemRecord> ofFile;
    for (size_t i = 0; i < items->size(); ++i) {
        ofFile.push_back(std::move((*items)[i]));
        if (i + 1 < items->size() && (*items)[i + 1].path == ofFile.back().path) continue;
        const RootPath file{rootID, ofFile.back().path};
        noteBefore(file, nullptr);
        if (auto made = makeItems(file, ofFile); !made) return made;
        ofFile.clear();
    }
    forgetSeenMarks();
    sharePaths(fileRange(rootID, path));
    return {};
}

void SnapshotRows::dropUnchanged()
{
    if (!m_changes) return;
    std::erase_if(*m_changes, [&](const auto& entry) {
        const auto& [file, before] = entry;
        const FileRecord* now = this->file(file);
        if (bool(now) != before.file.has_value() || (now && *now != *before.file)) return false;
        const Headings* headings = now ? this->headings(*now) : nullptr;
        if (bool(headings) != before.headings.has_value() ||
            (headings && *headings != *before.headings))
            return false;
        const auto items = m_items.find(file);
        if (items == m_items.end()) return before.items.empty();
        return *items->second == before.items;
    });
}

SnapshotRows::Result SnapshotRows::makeItems(const RootPath& file,
                                             const std::vector<ItemRecord>& rows)
{
    if (const auto was = m_items.find(file); was != m_items.end()) {
        m_itemCount -= was->second->size();
        m_items.erase(was);
    }
    std::vector<IndexedItem> made;
    const auto seen = m_seen.constFind(file);
    const std::map<QString, IdeaSeenRecord> none;
    auto filled = itemsOf(IndexSnapshot::deepest(m_projects, file), rows,
                          ItemMarks{m_done, seen == m_seen.constEnd() ? &none : &*seen, {}}, made);
    if (!filled) return filled;
    if (made.empty()) return {};
    m_itemCount += made.size();
    m_items.emplace(file, std::make_shared<const std::vector<IndexedItem>>(std::move(made)));
    return {};
}

void SnapshotRows::settleProjects(const std::vector<RootPath>& projects)
{
    if (projects == m_projects) return;
    m_projects = projects;
    m_changes.reset();
    for (auto& [file, items] : m_items) {
        const std::optional<RootPath> project = IndexSnapshot::deepest(m_projects, file);
        // A run is never changed in place: snapshots may share it.
        if (std::ranges::all_of(*items,
                                [&](const IndexedItem& item) { return item.project == project; }))
            continue;
        auto moved = std::make_shared<std::vector<IndexedItem>>(*items);
        const SharedOptional<RootPath> shared(project);
        for (IndexedItem& item : *moved) item.project = shared;
        items = std::move(moved);
    }
}

}  // namespace quorlen
