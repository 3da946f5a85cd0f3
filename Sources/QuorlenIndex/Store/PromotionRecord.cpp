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
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
