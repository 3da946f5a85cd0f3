// The store's operations on the user's choices, the seen marks and interface state.
#include "Store/Store.h"

#include "Store/DriftDocRecord.h"
#include "Store/HiddenHealthRecord.h"
#include "Store/ProjectEarlierNameRecord.h"
#include "Store/ProjectNameRecord.h"
#include "Store/RecordTable.h"
#include "Store/UIStateRecord.h"
#include "Store/ValueStorage.h"
#include "Text/JsonValue.h"

namespace quorlen {

namespace {

using Void = std::expected<void, DatabaseError>;

// A row exists exactly while its switch is on.
template <class R>
Void setRow(Database& db, const R& record, bool on)
{
    // Switching on goes through save with the full record, while switching off goes through
    // deleteKey with just the key.
    if (on) return RecordTable::save(db, record);
    // The key is taken from the record's encoded columns, so the caller passes the same record for
    // both directions. A record that cannot be encoded returns its error here, before anything is
    // deleted.
    auto values = record.encode();
    if (!values) return std::unexpected(values.error());
    return RecordTable::deleteKey<R>(db, RecordTable::keyOf<R>(*values));
}

// Sets `assignments` (a text of "column" = ? pairs, bound first) on one done mark. Marks are
// kept by file, and a mark's anchor names its file: the file found there reaches the mark
// through the table's key. A key whose anchor does not read is looked for by anchor alone.
Void updateMark(Database& db, const QString& assignments, SqlValues values,
                const Store::DoneKey& mark)
{
    // Stays empty when the anchor text is not valid JSON or does not form an Anchor. Neither case
    // is an error; the update then runs without the path condition.
    std::optional<QString> file;
    if (auto json = JsonValue::parse(mark.anchor.toUtf8())) {
        if (auto anchor = Anchor::fromJson(*json)) file = std::move(anchor->path);
    }
    // The assignments become part of the SQL text itself, so callers pass fixed literals and hand
    // over the data through `values`.
    QString sql = QStringLiteral("UPDATE \"doneSeen\" SET ") + assignments +
                  QStringLiteral(" WHERE \"rootID\" = ? AND \"anchor\" = ?");
    // Binding follows the order of the question marks: assignments, rootID, anchor, then path if
    // there is one. For markDone that means three assigned values, then rootID as the fourth,
    // anchor as the fifth and path as the sixth.
    values.push_back(mark.rootID);
    values.push_back(mark.anchor);
    if (file) {
        sql += QStringLiteral(" AND \"path\" = ?");
        values.push_back(std::move(*file));
    }
    // An UPDATE that matches no row still succeeds, so a mark that is not in the table is passed
    // over silently and no row is created for it.
    return db.execute(sql, values);
}

}  // namespace

Store::Result<std::vector<PromotionRecord>> Store::promotions()
{
    return m_db->read([](Database& db) { return RecordTable::fetch<PromotionRecord>(db); });
}

// Promotion has no flag column to update: true saves the project's row and false deletes it.
Store::Result<void> Store::setPromoted(const RootPath& project, bool promoted)
{
    return m_db->write([&](Database& db) {
        return setRow(db, PromotionRecord{project.root, project.path}, promoted);
    });
}

Store::Result<std::vector<RootPath>> Store::blogs()
{
    // The return type is spelled out because the body returns both std::unexpected and a vector,
    // from which no single type could be deduced.
    return m_db->read([](Database& db) -> Result<std::vector<RootPath>> {
        auto statement = db.statement(QStringLiteral("SELECT \"rootID\", \"path\" FROM \"blog\""));
        if (!statement) return std::unexpected(statement.error());
        std::vector<RootPath> folders;
        auto read =
            forEachRow(*statement, [&](const Row& row) -> std::expected<void, DatabaseError> {
                auto root = row.text(u"rootID");
                auto path = row.text(u"path");
                // Reports the root's error when both columns fail to read, and otherwise the
                // path's.
                if (!root || !path) return std::unexpected(!root ? root.error() : path.error());
                folders.push_back({*root, *path});
                return {};
            });
        if (!read) return std::unexpected(read.error());
        return folders;
    });
}

Store::Result<void> Store::setBlog(const RootPath& folder, bool blog)
{
    return m_db->write([&](Database& db) {
        // Both statements take root and path in the same order, which lets them share one list of
        // bound values. Keep that order if either text changes. OR IGNORE skips an insert that
        // would break a uniqueness constraint instead of failing.
        return db.execute(
            blog ? QStringLiteral(
                       "INSERT OR IGNORE INTO \"blog\" (\"rootID\", \"path\") VALUES (?, ?)")
                 : QStringLiteral("DELETE FROM \"blog\" WHERE \"rootID\" = ? AND \"path\" = ?"),
            {folder.root, folder.path});
    });
}

Store::Result<std::vector<DismissedSuggestionRecord>> Store::dismissedSuggestions()
{
    return m_db->read(
        [](Database& db) { return RecordTable::fetch<DismissedSuggestionRecord>(db); });
}

// The kind is part of the record, so one folder can have several suggestions dismissed
// independently of each other.
Store::Result<void> Store::dismiss(const RootPath& folder, const QString& kind, bool dismissed)
{
    return m_db->write([&](Database& db) {
        return setRow(db, DismissedSuggestionRecord{folder.root, folder.path, kind}, dismissed);
    });
}

Store::Result<void> Store::setSquashed(const std::vector<DoneKey>& marks, bool squashed)
{
    return m_db->write([&](Database& db) -> Void {
        for (const DoneKey& mark : marks) {
            auto done = updateMark(db, QStringLiteral("\"squashed\" = ?"),
                                   {ValueStorage::boolean(squashed)}, mark);
            // The first failure ends the loop and becomes the result of the callback; later marks
            // are not tried. An empty list runs no statement and succeeds.
            if (!done) return done;
        }
        return {};
    });
}

// Restarts the marks at the given time: firstSeen is overwritten, and both onFirstRead and
// squashed are cleared, so a mark squashed through setSquashed does not stay squashed.
Store::Result<void> Store::markDone(const std::vector<DoneKey>& marks, const QDateTime& time)
{
    return m_db->write([&](Database& db) -> Void {
        for (const DoneKey& mark : marks) {
            auto done = updateMark(
                db, QStringLiteral("\"firstSeen\" = ?, \"onFirstRead\" = ?, \"squashed\" = ?"),
                {ValueStorage::date(time), ValueStorage::boolean(false),
                 ValueStorage::boolean(false)},
                mark);
            if (!done) return done;
        }
        return {};
    });
}

// Unlike markDone, each entry brings its own time. staleSquashed is left as it was, since
// setStaleSquashed is what changes it. An entry without a matching row changes nothing.
Store::Result<void> Store::markSeen(const std::vector<SeenMark>& entries)
{
    return m_db->write([&](Database& db) -> Void {
        for (const SeenMark& entry : entries) {
            auto done = db.execute(
                QStringLiteral("UPDATE \"ideaSeen\" SET \"firstSeen\" = ?, \"onFirstRead\" = ? "
                               "WHERE \"rootID\" = ? AND \"path\" = ? AND \"key\" = ?"),
                {ValueStorage::date(entry.time), ValueStorage::boolean(false), entry.file.root,
                 entry.file.path, entry.key});
            if (!done) return done;
        }
        return {};
    });
}

Store::Result<void> Store::setStaleSquashed(const std::vector<SeenEntry>& entries, bool squashed)
{
    return m_db->write([&](Database& db) -> Void {
        for (const SeenEntry& entry : entries) {
            auto done = db.execute(
                QStringLiteral("UPDATE \"ideaSeen\" SET \"staleSquashed\" = ? "
                               "WHERE \"rootID\" = ? AND \"path\" = ? AND \"key\" = ?"),
                {ValueStorage::boolean(squashed), entry.file.root, entry.file.path, entry.key});
            if (!done) return done;
        }
        return {};
    });
}

Store::Result<QHash<RootPath, QString>> Store::projectNames()
{
    // The rows are fetched first and the hash is built after the read has returned.
    auto records =
        m_db->read([](Database& db) { return RecordTable::fetch<ProjectNameRecord>(db); });
    if (!records) return std::unexpected(records.error());
    QHash<RootPath, QString> names;
    for (const ProjectNameRecord& record : *records)
        names.insert({record.rootID, record.path}, record.name);
    return names;
}

// No value removes the row. An empty string that is present still counts as a name and is saved.
Store::Result<void> Store::setProjectName(const RootPath& project,
                                          const std::optional<QString>& name)
{
    return m_db->write([&](Database& db) {
        // The QString() fallback merely fills the record when there is no name; in that case the
        // row is being deleted, not written.
        return setRow(db, ProjectNameRecord{project.root, project.path, name.value_or(QString())},
                      name.has_value());
    });
}

Store::Result<QHash<RootPath, QStringList>> Store::projectEarlierNames()
{
    auto records = m_db->read([](Database& db) {
        // Sorting by position alone may interleave projects, but appending per project keeps each
        // list in order. Rows A0, B0, A1 give A the list A0, A1 and B the list B0.
        return RecordTable::fetch<ProjectEarlierNameRecord>(db, {}, {},
                                                            QStringLiteral("\"position\""));
    });
    if (!records) return std::unexpected(records.error());
    QHash<RootPath, QStringList> names;
    for (const ProjectEarlierNameRecord& record : *records)
        names[RootPath{record.rootID, record.path}].append(record.name);
    return names;
}

Store::Result<void> Store::setProjectEarlierNames(const RootPath& project, const QStringList& names)
{
    return m_db->write([&](Database& db) -> Void {
        // Clears the old list before writing the new one. Without this, going from three names to
        // one would leave old rows behind. An empty list therefore just removes the project's
        // earlier names.
        if (auto done = db.execute(
                QStringLiteral(
                    "DELETE FROM \"projectEarlierName\" WHERE \"rootID\" = ? AND \"path\" = ?"),
                {project.root, project.path});
            !done)
            return done;
        for (qsizetype position = 0; position < names.size(); ++position) {
            // The index is stored as the position, counting from 0, and is what
            // projectEarlierNames sorts by.
            ProjectEarlierNameRecord record{project.root, project.path, names[position], position};
            if (auto done = RecordTable::save(db, record); !done) return done;
        }
        return {};
    });
}

Store::Result<std::map<QString, TagLinkRecord>> Store::tagLinks()
{
    auto records = m_db->read([](Database& db) { return RecordTable::fetch<TagLinkRecord>(db); });
    if (!records) return std::unexpected(records.error());
    std::map<QString, TagLinkRecord> links;
    // The loop variable is a non-const reference so that the record can be moved into the map. The
    // tag is passed as an lvalue and copied into the key, which is constructed before the record
    // is moved from.
    for (TagLinkRecord& record : *records) links.emplace(record.tag, std::move(record));
    return links;
}

Store::Result<void> Store::save(const TagLinkRecord& record)
{
    return m_db->write([&](Database& db) { return RecordTable::save(db, record); });
}

Store::Result<void> Store::clearTagLink(const QString& tag)
{
    // The tag alone is the key, so no full record is needed and setRow is not used.
    return m_db->write(
        [&](Database& db) { return RecordTable::deleteKey<TagLinkRecord>(db, {tag}); });
}

Store::Result<QHash<RootPath, QString>> Store::driftDocs()
{
    auto records = m_db->read([](Database& db) { return RecordTable::fetch<DriftDocRecord>(db); });
    if (!records) return std::unexpected(records.error());
    QHash<RootPath, QString> docs;
    for (const DriftDocRecord& record : *records)
        docs.insert({record.rootID, record.projectPath}, record.doc);
    return docs;
}

// Follows the same rule as setProjectName: no value deletes the project's row, and a present but
// empty doc is still saved.
Store::Result<void> Store::setDriftDoc(const RootPath& project, const std::optional<QString>& doc)
{
    return m_db->write([&](Database& db) {
        return setRow(db, DriftDocRecord{project.root, project.path, doc.value_or(QString())},
                      doc.has_value());
    });
}

Store::Result<QSet<HiddenHealthKey>> Store::hiddenHealth()
{
    auto records =
        m_db->read([](Database& db) { return RecordTable::fetch<HiddenHealthRecord>(db); });
    if (!records) return std::unexpected(records.error());
    QSet<HiddenHealthKey> keys;
    // The key nests the project inside it, so the same check can be hidden for one project and
    // shown for another.
    for (const HiddenHealthRecord& record : *records)
        keys.insert({{record.rootID, record.projectPath}, record.check});
    return keys;
}

Store::Result<void> Store::setHidden(const HiddenHealthKey& key, bool hidden)
{
    return m_db->write([&](Database& db) {
        return setRow(db, HiddenHealthRecord{key.project.root, key.project.path, key.check},
                      hidden);
    });
}

Store::Result<void> Store::setUIState(const QString& key, const Anchor& anchor,
                                      const std::optional<QByteArray>& value)
{
    // The anchor is turned into its text form before the write begins, so a failure here leaves
    // the database untouched. uiState builds its lookup key with the same function, which is what
    // makes a saved value findable again.
    auto anchorText = anchorKey(anchor);
    if (!anchorText) return std::unexpected(anchorText.error());
    return m_db->write([&](Database& db) {
        return setRow(db, UIStateRecord{key, *anchorText, value.value_or(QByteArray())},
                      value.has_value());
    });
}

// Has three outcomes: an error, success with no value when no row exists, and success with the
// stored bytes.
Store::Result<std::optional<QByteArray>> Store::uiState(const QString& key, const Anchor& anchor)
{
    auto anchorText = anchorKey(anchor);
    if (!anchorText) return std::unexpected(anchorText.error());
    auto record = m_db->read([&](Database& db) {
        return RecordTable::fetchOne<UIStateRecord>(db, {key, *anchorText});
    });
    // The outer check is for a failed read and the next one for a missing row. Merging them would
    // report state that was never set as an error.
    if (!record) return std::unexpected(record.error());
    if (!*record) return std::optional<QByteArray>();
    return std::optional<QByteArray>((*record)->value);
}

}  // namespace quorlen
