#include "Store/ProjectEarlierNameRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString ProjectEarlierNameRecord::tableName = QStringLiteral("projectEarlierName");

const QStringList& ProjectEarlierNameRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),
        QStringLiteral("path"),
        QStringLiteral("name"),
        QStringLiteral("position"),
    };
    return list;
}

const QStringList& ProjectEarlierNameRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("path"), QStringLiteral("name")};
    return list;
}

std::expected<SqlValues, DatabaseError> ProjectEarlierNameRecord::encode() const
{
    SqlValues values;
    values.reserve(4);
    values.emplace_back(rootID);
    values.emplace_back(path);
    values.emplace_back(name);
    values.emplace_back(position);
    return values;
}

std::expected<ProjectEarlierNameRecord, DatabaseError> ProjectEarlierNameRecord::decode(const Row& row)
{
    ProjectEarlierNameRecord record;
    if (auto value = row.text(u"rootID"))
        record.rootID = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"path"))
        record.path = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"name"))
        record.name = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.integer(u"position"))
        record.position = std::move(*value);
    else
        return std::unexpected(value.error());
    return record;
}

}  // namespace quorlen
