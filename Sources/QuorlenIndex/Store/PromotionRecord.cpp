#include "Store/PromotionRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString PromotionRecord::tableName = QStringLiteral("promotion");

const QStringList& PromotionRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),
        QStringLiteral("path"),
    };
    return list;
}

const QStringList& PromotionRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("path")};
    return list;
}

std::expected<SqlValues, DatabaseError> PromotionRecord::encode() const
{
    SqlValues values;
    values.reserve(2);
    values.emplace_back(rootID);
    values.emplace_back(path);
    return values;
}

std::expected<PromotionRecord, DatabaseError> PromotionRecord::decode(const Row& row)
{
    PromotionRecord record;
    if (auto value = row.text(u"rootID"))
        record.rootID = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"path"))
        record.path = std::move(*value);
    else
        return std::unexpected(value.error());
    return record;
}

}  // namespace quorlen
