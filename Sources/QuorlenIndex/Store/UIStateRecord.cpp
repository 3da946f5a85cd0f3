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
    if (auto error = readColumn(record.key, row.text(u"key"))) return std::unexpected(*error);
    if (auto error = readColumn(record.anchor, row.text(u"anchor"))) return std::unexpected(*error);
    if (auto error = readColumn(record.value, row.bytes(u"value"))) return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
