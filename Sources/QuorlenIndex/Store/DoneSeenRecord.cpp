#include "Store/DoneSeenRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString DoneSeenRecord::tableName = QStringLiteral("doneSeen");

const QStringList& DoneSeenRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("anchor"),
        QStringLiteral("rootID"),
        QStringLiteral("path"),
        QStringLiteral("firstSeen"),
        QStringLiteral("onFirstRead"),
        QStringLiteral("squashed"),
    };
    return list;
}

const QStringList& DoneSeenRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("anchor")};
    return list;
}

std::expected<SqlValues, DatabaseError> DoneSeenRecord::encode() const
{
    SqlValues values;
    values.reserve(6);
    values.emplace_back(anchor);
    values.emplace_back(rootID);
    values.emplace_back(path);
    values.emplace_back(ValueStorage::date(firstSeen));
    values.emplace_back(ValueStorage::boolean(onFirstRead));
    values.emplace_back(ValueStorage::boolean(squashed));
    return values;
}

std::expected<DoneSeenRecord, DatabaseError> DoneSeenRecord::decode(const Row& row)
{
    DoneSeenRecord record;
    if (auto value = row.text(u"anchor"))
        record.anchor = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"rootID"))
        record.rootID = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"path"))
        record.path = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.date(u"firstSeen"))
        record.firstSeen = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.boolean(u"onFirstRead"))
        record.onFirstRead = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.boolean(u"squashed"))
        record.squashed = std::move(*value);
    else
        return std::unexpected(value.error());
    return record;
}

}  // namespace quorlen
