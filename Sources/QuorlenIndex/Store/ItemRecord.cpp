#include "Store/ItemRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString ItemRecord::tableName = QStringLiteral("item");

const QStringList& ItemRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("id"),       QStringLiteral("rootID"), QStringLiteral("path"),
        QStringLiteral("line"),     QStringLiteral("kind"),   QStringLiteral("status"),
        QStringLiteral("priority"), QStringLiteral("focus"),  QStringLiteral("snoozed"),
        QStringLiteral("payload"),
    };
    return list;
}

const QStringList& ItemRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("id")};
    return list;
}

std::expected<SqlValues, DatabaseError> ItemRecord::encode() const
{
    SqlValues values;
    values.reserve(10);
    values.emplace_back(ValueStorage::optional(id));
    values.emplace_back(rootID);
    values.emplace_back(path);
    values.emplace_back(line);
    values.emplace_back(kind);
    values.emplace_back(status);
    values.emplace_back(ValueStorage::optional(priority));
    values.emplace_back(ValueStorage::boolean(focus));
    values.emplace_back(ValueStorage::boolean(snoozed));
    {
        auto json = ValueStorage::json(payload.toJson());
        if (!json) return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    }
    return values;
}

std::expected<ItemRecord, DatabaseError> ItemRecord::decode(const Row& row)
{
    ItemRecord record;
    if (auto error = readColumn(record.id, row.optionalInteger(u"id")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
    if (auto error = readColumn(record.line, row.integer(u"line"))) return std::unexpected(*error);
    if (auto error = readColumn(record.kind, row.text(u"kind"))) return std::unexpected(*error);
    if (auto error = readColumn(record.status, row.text(u"status"))) return std::unexpected(*error);
    if (auto error = readColumn(record.priority, row.optionalInteger(u"priority")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.focus, row.boolean(u"focus")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.snoozed, row.boolean(u"snoozed")))
        return std::unexpected(*error);
    if (auto value = row.json(u"payload")) {
        auto parsed = StoredItem::fromJson(*value);
        if (!parsed) return std::unexpected(parsed.error());
        record.payload = std::move(*parsed);
    } else {
        return std::unexpected(value.error());
    }
    return record;
}

}  // namespace quorlen
