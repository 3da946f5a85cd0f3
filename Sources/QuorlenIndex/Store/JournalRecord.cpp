#include "Store/JournalRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

namespace {

std::expected<JournalRecord::State, DatabaseError> stateFrom(const QString& text)
{
    if (auto state = JournalRecord::fromRaw(text)) return *state;
    return std::unexpected(
        DatabaseError::decoding(QStringLiteral("journal state %1 names no case").arg(text)));
}

}  // namespace

const QString JournalRecord::tableName = QStringLiteral("journal");

const QStringList& JournalRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("id"),
        QStringLiteral("change"),
        QStringLiteral("label"),
        QStringLiteral("rootID"),
        QStringLiteral("path"),
        QStringLiteral("original"),
        QStringLiteral("originalHash"),
        QStringLiteral("written"),
        QStringLiteral("writtenHash"),
        QStringLiteral("removesFile"),
        QStringLiteral("createdFolders"),
        QStringLiteral("undoOf"),
        QStringLiteral("state"),
        QStringLiteral("createdAt"),
    };
    return list;
}

const QStringList& JournalRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("id")};
    return list;
}

std::expected<SqlValues, DatabaseError> JournalRecord::encode() const
{
    SqlValues values;
    values.reserve(14);
    values.emplace_back(ValueStorage::optional(id));
    values.emplace_back(change);
    values.emplace_back(label);
    values.emplace_back(rootID);
    values.emplace_back(path);
    values.emplace_back(ValueStorage::optional(original));
    values.emplace_back(ValueStorage::optional(originalHash));
    values.emplace_back(ValueStorage::optional(written));
    values.emplace_back(writtenHash);
    values.emplace_back(ValueStorage::boolean(removesFile));
    {
        auto json = ValueStorage::json(ValueStorage::stringArray(createdFolders));
        if (!json) return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    }
    values.emplace_back(ValueStorage::optional(undoOf));
    values.emplace_back(toRaw(state));
    values.emplace_back(ValueStorage::date(createdAt));
    return values;
}

std::expected<JournalRecord, DatabaseError> JournalRecord::decode(const Row& row)
{
    JournalRecord record;
    if (auto error = readColumn(record.id, row.optionalInteger(u"id")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.change, row.integer(u"change")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.label, row.text(u"label"))) return std::unexpected(*error);
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
    if (auto error = readColumn(record.original, row.optionalBytes(u"original")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.originalHash, row.optionalBytes(u"originalHash")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.written, row.optionalBytes(u"written")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.writtenHash, row.bytes(u"writtenHash")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.removesFile, row.boolean(u"removesFile")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.createdFolders, row.strings(u"createdFolders")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.undoOf, row.optionalInteger(u"undoOf")))
        return std::unexpected(*error);
    if (auto value = row.text(u"state")) {
        auto parsed = stateFrom(*value);
        if (!parsed) return std::unexpected(parsed.error());
        record.state = std::move(*parsed);
    } else {
        return std::unexpected(value.error());
    }
    if (auto error = readColumn(record.createdAt, row.date(u"createdAt")))
        return std::unexpected(*error);
    return record;
}

namespace {

const QString stateNames[] = {
    QStringLiteral("pending"),   QStringLiteral("written"),     QStringLiteral("undone"),
    QStringLiteral("abandoned"), QStringLiteral("interrupted"), QStringLiteral("kept"),
    QStringLiteral("restored"),
};

}  // namespace

QString JournalRecord::toRaw(State state)
{
    return stateNames[static_cast<int>(state)];
}

std::optional<JournalRecord::State> JournalRecord::fromRaw(QStringView raw)
{
    for (int i = 0; i < int(std::size(stateNames)); ++i) {
        if (stateNames[i] == raw) return static_cast<State>(i);
    }
    return std::nullopt;
}

}  // namespace quorlen
