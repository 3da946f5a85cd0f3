#include "Store/HiddenHealthRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString HiddenHealthRecord::tableName = QStringLiteral("hiddenHealth");

const QStringList& HiddenHealthRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),
        QStringLiteral("projectPath"),
        QStringLiteral("check"),
    };
    return list;
}

const QStringList& HiddenHealthRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("projectPath"),
                                     QStringLiteral("check")};
    return list;
}

std::expected<SqlValues, DatabaseError> HiddenHealthRecord::encode() const
{
    SqlValues values;
    values.reserve(3);
    values.emplace_back(rootID);
    values.emplace_back(projectPath);
    values.emplace_back(check);
    return values;
}

std::expected<HiddenHealthRecord, DatabaseError> HiddenHealthRecord::decode(const Row& row)
{
    HiddenHealthRecord record;
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.projectPath, row.text(u"projectPath")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.check, row.text(u"check"))) return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
