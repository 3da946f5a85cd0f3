#include "Store/GrantRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString GrantRecord::tableName = QStringLiteral("rootGrant");

const QStringList& GrantRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),   QStringLiteral("bookmark"), QStringLiteral("path"),
        QStringLiteral("position"), QStringLiteral("addedAt"),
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
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.bookmark, row.bytes(u"bookmark")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
    if (auto error = readColumn(record.position, row.integer(u"position")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.addedAt, row.date(u"addedAt")))
        return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
