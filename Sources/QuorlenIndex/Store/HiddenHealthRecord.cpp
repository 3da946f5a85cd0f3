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
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("projectPath"), QStringLiteral("check")};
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
    if (auto value = row.text(u"rootID"))
        record.rootID = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"projectPath"))
        record.projectPath = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"check"))
        record.check = std::move(*value);
    else
        return std::unexpected(value.error());
    return record;
}

}  // namespace quorlen
