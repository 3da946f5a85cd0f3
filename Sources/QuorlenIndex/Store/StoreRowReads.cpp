// Rows read the way a launch needs them: the item rows' payloads undecoded, for decoding on
// many threads, the files' paths alone, and the seen marks with the strings of one file
// shared.
#include "Paths/PathOrder.h"
#include "Store/ConnectionCache.h"
#include "Store/OpenSeenMarks.h"
#include "Store/Row.h"
#include "Store/SharedValues.h"
#include "Store/Store.h"
#include "Text/SliceBlocks.h"

#include <algorithm>

namespace quorlen {

namespace {

// One text column of the rows in turn, made into a string only when it differs from the
// previous row's: the rows of one file share their folder and path.
class SharedText {
public:
    std::expected<QString, DatabaseError> read(const Statement& statement, int column,
                                               const char* name)
    {
        const std::optional<QByteArrayView> bytes = statement.columnText(column);
        if (!bytes)
            return std::unexpected(DatabaseError::decoding(
                QStringLiteral("column %1 does not hold a text").arg(QLatin1String(name))));
        if (!m_read || *bytes != QByteArrayView(m_bytes)) {
            m_bytes = bytes->toByteArray();
            m_text = QString::fromUtf8(m_bytes);
            m_read = true;
        }
        return m_text;
    }

private:
    bool m_read = false;
    QByteArray m_bytes;
    QString m_text;
};

bool sameText(const QString& a, const QString& b)
{
    return a.constData() == b.constData() || a == b;
}

bool sameFile(const Store::ItemPayload& a, const Store::ItemPayload& b)
{
    return sameText(a.path, b.path) && sameText(a.rootID, b.rootID);
}

// Whether a row's file comes before another's in place order (by code point, as the store
// orders texts).
bool fileBefore(const Store::ItemPayload& a, const Store::ItemPayload& b)
{
    if (!sameText(a.rootID, b.rootID)) return PathOrder::less(a.rootID, b.rootID);
    if (!sameText(a.path, b.path)) return PathOrder::less(a.path, b.path);
    return false;
}

// Puts item rows read in the table's order into place order, each file's by line; rows that
// tie keep the table's order. A walk saves file after file, so the table's order is mostly
// that already: what an edit saved later sits in stretches of one file each at the end. The
// stretches are ordered by merging the runs of them already in order, which costs little when
// there are few such runs, where sorting every row would compare each many times.
void putInPlaceOrder(std::vector<Store::ItemPayload>& rows)
{
    const auto inOrder = [](const Store::ItemPayload& a, const Store::ItemPayload& b) {
        return fileBefore(a, b) || (sameFile(a, b) && a.line < b.line);
    };
    if (std::is_sorted(rows.begin(), rows.end(), inOrder)) return;
    struct Stretch {
        size_t begin;
        size_t end;
    };
    std::vector<Stretch> stretches;
    for (size_t at = 0; at < rows.size();) {
        size_t end = at + 1;
        while (end < rows.size() && sameFile(rows[end], rows[at])) ++end;
        stretches.push_back({at, end});
        at = end;
    }
    const auto stretchBefore = [&rows](const Stretch& a, const Stretch& b) {
        return fileBefore(rows[a.begin], rows[b.begin]);
    };
    // Where each run of stretches in order begins, and the end; merged two by two.
    std::vector<size_t> runs{0};
    for (size_t at = 1; at < stretches.size(); ++at)
        if (stretchBefore(stretches[at], stretches[at - 1])) runs.push_back(at);
    runs.push_back(stretches.size());
    const auto at = [&stretches](size_t index) { return stretches.begin() + qsizetype(index); };
    while (runs.size() > 2) {
        std::vector<size_t> merged{0};
        size_t run = 0;
        for (; run + 2 < runs.size(); run += 2) {
            std::inplace_merge(at(runs[run]), at(runs[run + 1]), at(runs[run + 2]), stretchBefore);
            merged.push_back(runs[run + 2]);
        }
        if (run + 1 < runs.size()) merged.push_back(runs.back());
        runs = std::move(merged);
    }
    std::vector<Store::ItemPayload> ordered;
    ordered.reserve(rows.size());
    for (const Stretch& stretch : stretches)
        for (size_t row = stretch.begin; row < stretch.end; ++row)
            ordered.push_back(std::move(rows[row]));
    // A file's rows by line, however many stretches they came in.
    const auto byLine = [](const Store::ItemPayload& a, const Store::ItemPayload& b) {
        return a.line < b.line;
    };
    for (auto first = ordered.begin(); first != ordered.end();) {
        auto last = std::next(first);
        while (last != ordered.end() && sameFile(*last, *first)) ++last;
        if (!std::is_sorted(first, last, byLine)) std::stable_sort(first, last, byLine);
        first = last;
    }
    rows = std::move(ordered);
}

// What both kinds of seen mark read alike: the folder and path (held once for a run of rows that
// repeat them), the key, and when and how the mark was made (each moment held once: marks were
// mostly made at a few moments). The rest is read by name, as the record's own decoder reads it.
class MarkColumns {
public:
    template <class Record>
    std::expected<void, DatabaseError> read(const Statement& statement, const Row& row,
                                            Record& record, QString Record::*key,
                                            QStringView keyColumn)
    {
        if (auto error = readColumn(record.rootID, m_root.read(statement, 0, "rootID")))
            return std::unexpected(*error);
        if (auto error = readColumn(record.path, m_path.read(statement, 1, "path")))
            return std::unexpected(*error);
        if (auto error = readColumn(record.*key, row.text(keyColumn)))
            return std::unexpected(*error);
        if (auto error = readColumn(record.firstSeen, row.date(u"firstSeen")))
            return std::unexpected(*error);
        if (auto error = readColumn(record.onFirstRead, row.boolean(u"onFirstRead")))
            return std::unexpected(*error);
        m_moments.share(record.firstSeen);
        return {};
    }

private:
    SharedText m_root;
    SharedText m_path;
    SharedValues m_moments;
};

}  // namespace

Store::Result<std::map<Store::DoneKey, DoneSeenRecord>> Store::doneSeen()
{
    return m_db->read([](Database& db) -> Result<std::map<DoneKey, DoneSeenRecord>> {
        auto statement =
            db.statement(QStringLiteral("SELECT \"rootID\", \"path\", \"anchor\", \"firstSeen\", "
                                        "\"onFirstRead\", \"squashed\" FROM \"doneSeen\""));
        if (!statement) return std::unexpected(statement.error());
        std::map<DoneKey, DoneSeenRecord> marks;
        MarkColumns columns;
        auto read =
            forEachRow(*statement, [&](const Row& row) -> std::expected<void, DatabaseError> {
                DoneSeenRecord mark;
                if (auto columnsRead =
                        columns.read(*statement, row, mark, &DoneSeenRecord::anchor, u"anchor");
                    !columnsRead)
                    return columnsRead;
                if (auto error = readColumn(mark.squashed, row.boolean(u"squashed")))
                    return std::unexpected(*error);
                DoneKey key{mark.rootID, mark.anchor};
                marks.emplace(std::move(key), std::move(mark));
                return {};
            });
        if (!read) return std::unexpected(read.error());
        return marks;
    });
}

Store::Result<QHash<RootPath, std::map<QString, IdeaSeenRecord>>> Store::ideasSeen()
{
    using Marks = QHash<RootPath, std::map<QString, IdeaSeenRecord>>;
    return m_db->read([](Database& db) -> Result<Marks> {
        auto statement =
            db.statement(QStringLiteral("SELECT \"rootID\", \"path\", \"key\", \"firstSeen\", "
                                        "\"onFirstRead\", \"staleSquashed\" FROM \"ideaSeen\""));
        if (!statement) return std::unexpected(statement.error());
        Marks marks;
        MarkColumns columns;
        // The marks of one file mostly come one after another: they are gathered and put in
        // with one look-up.
        std::optional<RootPath> file;
        std::map<QString, IdeaSeenRecord> ofFile;
        const auto putFile = [&] {
            if (!file) return;
            std::map<QString, IdeaSeenRecord>& into = marks[*file];
            if (into.empty())
                into = std::move(ofFile);
            else
                into.merge(ofFile);
            ofFile.clear();
        };
        auto read =
            forEachRow(*statement, [&](const Row& row) -> std::expected<void, DatabaseError> {
                IdeaSeenRecord mark;
                if (auto columnsRead =
                        columns.read(*statement, row, mark, &IdeaSeenRecord::key, u"key");
                    !columnsRead)
                    return columnsRead;
                if (auto error = readColumn(mark.staleSquashed, row.boolean(u"staleSquashed")))
                    return std::unexpected(*error);
                if (!file || file->root != mark.rootID || file->path != mark.path) {
                    putFile();
                    file = RootPath{mark.rootID, mark.path};
                }
                const QString key = mark.key;
                ofFile.emplace_hint(ofFile.end(), key, std::move(mark));
                return {};
            });
        if (!read) return std::unexpected(read.error());
        putFile();
        return marks;
    });
}

std::expected<OpenSeenMarks, DatabaseError> OpenSeenMarks::read(Store& store)
{
    using Result = std::expected<OpenSeenMarks, DatabaseError>;
    return store.db().read([](Database& db) -> Result {
        // In key order: the marks of each file together, sorted by their keys' bytes.
        auto statement = db.statement(QStringLiteral(
            "SELECT \"rootID\", \"path\", \"key\", \"firstSeen\", \"onFirstRead\", "
            "\"staleSquashed\" FROM \"ideaSeen\" ORDER BY \"rootID\", \"path\", \"key\""));
        if (!statement) return std::unexpected(statement.error());
        OpenSeenMarks marks;
        SharedText root;
        SharedText path;
        // Marks were mostly made at a few moments: each stored text of one is read once.
        QHash<QByteArray, quint32> moments;
        QByteArray lastMoment;
        quint32 lastNumber = 0;
        bool anyMoment = false;
        auto read =
            forEachRow(*statement, [&](const Row& row) -> std::expected<void, DatabaseError> {
                auto rootID = root.read(*statement, 0, "rootID");
                if (!rootID) return std::unexpected(rootID.error());
                auto filePath = path.read(*statement, 1, "path");
                if (!filePath) return std::unexpected(filePath.error());
                const std::optional<QByteArrayView> key = statement->columnText(2);
                if (!key) {
                    auto text = row.text(u"key");
                    return std::unexpected(text ? DatabaseError::decoding(QStringLiteral(
                                                      "column key does not hold a text"))
                                                : text.error());
                }
                const QByteArrayView keyBytes = *key;
                quint32 moment = 0;
                const std::optional<QByteArrayView> stamp = statement->columnText(3);
                if (stamp && anyMoment && *stamp == QByteArrayView(lastMoment)) {
                    moment = lastNumber;
                } else {
                    const QByteArray text = stamp ? stamp->toByteArray() : QByteArray();
                    const auto known = stamp ? moments.constFind(text) : moments.constEnd();
                    if (known != moments.constEnd()) {
                        moment = *known;
                    } else {
                        auto firstSeen = row.date(u"firstSeen");
                        if (!firstSeen) return std::unexpected(firstSeen.error());
                        moment = marks.addMoment(*firstSeen);
                        if (stamp) moments.insert(text, moment);
                    }
                    if (stamp) {
                        lastMoment = text;
                        lastNumber = moment;
                        anyMoment = true;
                    }
                }
                auto onFirstRead = row.boolean(u"onFirstRead");
                if (!onFirstRead) return std::unexpected(onFirstRead.error());
                auto staleSquashed = row.boolean(u"staleSquashed");
                if (!staleSquashed) return std::unexpected(staleSquashed.error());
                marks.add(*rootID, *filePath, keyBytes, moment, *onFirstRead, *staleSquashed);
                return {};
            });
        if (!read) return std::unexpected(read.error());
        return marks;
    });
}

Store::Result<std::vector<Store::ItemPayload>> Store::itemPayloads()
{
    // Large enough that a block costs its own mapping, and that the blocks are few.
    constexpr qsizetype payloadBlockBytes = 256 * 1024;
    return m_db->read([](Database& db) -> Result<std::vector<ItemPayload>> {
        // In the table's own order, which a walk writes file by file: asked for in file order
        // the rows would be found through the index one by one and each file's sorted by line
        // apart. Rows saved later (an edited file's) are put in place below.
        auto statement = db.statement(
            QStringLiteral("SELECT \"rootID\", \"path\", \"line\", \"payload\" FROM \"item\""));
        if (!statement) return std::unexpected(statement.error());
        // Counted first: the list grown row by row would move every row several times.
        auto counted = db.statement(QStringLiteral("SELECT count(*) FROM \"item\""));
        if (!counted) return std::unexpected(counted.error());
        auto stepped = counted->step();
        if (!stepped) return std::unexpected(stepped.error());
        const SqlValue count = counted->column(0);
        std::vector<ItemPayload> rows;
        if (const qint64* size = std::get_if<qint64>(&count)) rows.reserve(size_t(*size));
        SharedText root;
        SharedText path;
        // The payloads' bytes lie side by side in large blocks rather than in an allocation
        // each. They are let go of once made into items, while each file's path read between
        // them lives on in its items: allocated apart, every freed payload would leave a hole
        // beside a path, and the pages those holes pin would stay with the process. A block
        // goes back whole once its last payload goes.
        SliceBlocks<QByteArray> payloads(payloadBlockBytes, payloadBlockBytes, payloadBlockBytes);
        auto read = forEachRow(*statement, [&](const Row&) -> std::expected<void, DatabaseError> {
            auto rootID = root.read(*statement, 0, "rootID");
            if (!rootID) return std::unexpected(rootID.error());
            auto filePath = path.read(*statement, 1, "path");
            if (!filePath) return std::unexpected(filePath.error());
            const SqlValue line = statement->column(2);
            const qint64* number = std::get_if<qint64>(&line);
            if (!number)
                return std::unexpected(
                    DatabaseError::decoding(QStringLiteral("an item's line is no number")));
            const std::optional<QByteArrayView> bytes = statement->columnBlob(3);
            rows.push_back({std::move(*rootID), std::move(*filePath), *number,
                            bytes ? SqlValue(payloads.add(bytes->data(), bytes->size()))
                                  : statement->column(3)});
            return {};
        });
        if (!read) return std::unexpected(read.error());
        putInPlaceOrder(rows);
        return rows;
    });
}

Store::Result<QStringList> Store::filePaths(const QString& rootID)
{
    return m_db->read([&](Database& db) -> Result<QStringList> {
        auto statement = db.statement(
            QStringLiteral("SELECT \"path\" FROM \"file\" WHERE \"rootID\" = ? ORDER BY \"path\""));
        if (!statement) return std::unexpected(statement.error());
        if (auto bound = statement->bind({rootID}); !bound) return std::unexpected(bound.error());
        QStringList paths;
        // Every page of the folder's path index passes through the cache once; the few rows
        // read after need none of them.
        auto read = ConnectionCache::runWith(db, ConnectionCache::scanning, [&] {
            return forEachRow(*statement,
                              [&](const Row& row) -> std::expected<void, DatabaseError> {
                                  auto path = row.text(u"path");
                                  if (!path) return std::unexpected(path.error());
                                  paths.append(std::move(*path));
                                  return {};
                              });
        });
        if (!read) return std::unexpected(read.error());
        return paths;
    });
}

}  // namespace quorlen
