#include "Store/GrantRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString GrantRecord::tableName = QStringLiteral("rootGrant");

const QStringList& GrantRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),
        QStringLiteral("bookmark"),
        QStringLiteral("path"),
        QStringLiteral("position"),
        QStringLiteral("addedAt"),
    };
    return list;
}

const QStringList& GrantRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID")};
    return list;
}

std::expected<SqlValues, DatabaseError> GrantRecord::encode() const
{
    SqlValues values;
    values.reserve(5);
    values.emplace_back(rootID);
    values.emplace_back(bookmark);
    values.emplace_back(path);
    values.emplace_back(position);
    values.emplace_back(ValueStorage::date(addedAt));
    return values;
}

std::expected<GrantRecord, DatabaseError> GrantRecord::decode(const Row& row)
{
    GrantRecord record;
    if (auto value = row.text(u"rootID"))
        record.rootID = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.bytes(u"bookmark"))
        record.bookmark = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"path"))
        record.path = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.integer(u"position"))
        record.position = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.date(u"addedAt"))
        record.addedAt = std::move(*value);
    else
        return std::unexpected(value.error());
    return record;
}

}  // namespace quorlen
