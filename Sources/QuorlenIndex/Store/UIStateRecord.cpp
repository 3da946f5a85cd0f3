#include "Store/UIStateRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString UIStateRecord::tableName = QStringLiteral("uiState");

const QStringList& UIStateRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("key"),
        QStringLiteral("anchor"),
        QStringLiteral("value"),
    };
    return list;
}

const QStringList& UIStateRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("key"), QStringLiteral("anchor")};
    return list;
}

std::expected<SqlValues, DatabaseError> UIStateRecord::encode() const
{
    SqlValues values;
    values.reserve(3);
    values.emplace_back(key);
    values.emplace_back(anchor);
    values.emplace_back(value);
    return values;
}

std::expected<UIStateRecord, DatabaseError> UIStateRecord::decode(const Row& row)
{
    UIStateRecord record;
    if (auto value = row.text(u"key"))
        record.key = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"anchor"))
        record.anchor = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.bytes(u"value"))
        record.value = std::move(*value);
    else
        return std::unexpected(value.error());
    return record;
}

}  // namespace quorlen
