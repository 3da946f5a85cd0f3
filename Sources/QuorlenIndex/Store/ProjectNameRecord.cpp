#include "Store/ProjectNameRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString ProjectNameRecord::tableName = QStringLiteral("projectName");

const QStringList& ProjectNameRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),
        QStringLiteral("path"),
        QStringLiteral("name"),
    };
    return list;
}

const QStringList& ProjectNameRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("path")};
    return list;
}

std::expected<SqlValues, DatabaseError> ProjectNameRecord::encode() const
{
    SqlValues values;
    values.reserve(3);
    values.emplace_back(rootID);
    values.emplace_back(path);
    values.emplace_back(name);
    return values;
}

std::expected<ProjectNameRecord, DatabaseError> ProjectNameRecord::decode(const Row& row)
{
    ProjectNameRecord record;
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
    return record;
}

}  // namespace quorlen
