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
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
    if (auto error = readColumn(record.name, row.text(u"name"))) return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
