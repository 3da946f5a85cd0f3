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
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("path"),
                                     QStringLiteral("name")};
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

std::expected<ProjectEarlierNameRecord, DatabaseError> ProjectEarlierNameRecord::decode(
    const Row& row)
{
    ProjectEarlierNameRecord record;
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
    if (auto error = readColumn(record.name, row.text(u"name"))) return std::unexpected(*error);
    if (auto error = readColumn(record.position, row.integer(u"position")))
        return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
