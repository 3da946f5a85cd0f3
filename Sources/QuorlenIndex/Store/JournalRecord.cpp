#include "Store/JournalRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

namespace {

std::expected<JournalRecord::State, DatabaseError> stateFrom(const QString& text)
{
    if (auto state = JournalRecord::fromRaw(text))
        return *state;
    return std::unexpected(DatabaseError::decoding(QStringLiteral("journal state %1 names no case").arg(text)));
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
        if (!json)
            return std::unexpected(json.error());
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
    if (auto value = row.optionalInteger(u"id"))
        record.id = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.integer(u"change"))
        record.change = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"label"))
        record.label = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"rootID"))
        record.rootID = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"path"))
        record.path = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.optionalBytes(u"original"))
        record.original = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.optionalBytes(u"originalHash"))
        record.originalHash = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.optionalBytes(u"written"))
        record.written = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.bytes(u"writtenHash"))
        record.writtenHash = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.boolean(u"removesFile"))
        record.removesFile = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.strings(u"createdFolders"))
        record.createdFolders = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.optionalInteger(u"undoOf"))
        record.undoOf = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"state")) {
        auto parsed = stateFrom(*value);
        if (!parsed)
            return std::unexpected(parsed.error());
        record.state = std::move(*parsed);
    } else {
        return std::unexpected(value.error());
    }
    if (auto value = row.date(u"createdAt"))
        record.createdAt = std::move(*value);
    else
        return std::unexpected(value.error());
    return record;
}

namespace {

const QString stateNames[] = {
    QStringLiteral("pending"),     QStringLiteral("written"), QStringLiteral("undone"),
    QStringLiteral("abandoned"),   QStringLiteral("interrupted"), QStringLiteral("kept"),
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
        if (stateNames[i] == raw)
            return static_cast<State>(i);
    }
    return std::nullopt;
}

}  // namespace quorlen
