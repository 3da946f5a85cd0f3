#include "Store/DriftDocRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString DriftDocRecord::tableName = QStringLiteral("driftDoc");

const QStringList& DriftDocRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),
        QStringLiteral("projectPath"),
        QStringLiteral("doc"),
    };
    return list;
}

const QStringList& DriftDocRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("projectPath")};
    return list;
}

std::expected<SqlValues, DatabaseError> DriftDocRecord::encode() const
{
    SqlValues values;
    values.reserve(3);
    values.emplace_back(rootID);
    values.emplace_back(projectPath);
    values.emplace_back(doc);
    return values;
}

std::expected<DriftDocRecord, DatabaseError> DriftDocRecord::decode(const Row& row)
{
    DriftDocRecord record;
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.projectPath, row.text(u"projectPath")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.doc, row.text(u"doc"))) return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
