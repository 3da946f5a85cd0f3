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
    if (auto error = readColumn(record.tag, row.text(u"tag"))) return std::unexpected(*error);
    if (auto error = readColumn(record.rootID, row.optionalText(u"rootID")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.optionalText(u"path")))
        return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
