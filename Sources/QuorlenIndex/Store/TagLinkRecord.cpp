#include "Store/TagLinkRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString TagLinkRecord::tableName = QStringLiteral("tagLink");

const QStringList& TagLinkRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("tag"),
        QStringLiteral("rootID"),
        QStringLiteral("path"),
    };
    return list;
}

const QStringList& TagLinkRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("tag")};
    return list;
}

std::expected<SqlValues, DatabaseError> TagLinkRecord::encode() const
{
    SqlValues values;
    values.reserve(3);
    values.emplace_back(tag);
    values.emplace_back(ValueStorage::optional(rootID));
    values.emplace_back(ValueStorage::optional(path));
    return values;
}

std::expected<TagLinkRecord, DatabaseError> TagLinkRecord::decode(const Row& row)
{
    TagLinkRecord record;
    if (auto value = row.text(u"tag"))
        record.tag = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.optionalText(u"rootID"))
        record.rootID = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.optionalText(u"path"))
        record.path = std::move(*value);
    else
        return std::unexpected(value.error());
    return record;
}

}  // namespace quorlen
