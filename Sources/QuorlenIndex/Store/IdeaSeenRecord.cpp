#include "Store/IdeaSeenRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString IdeaSeenRecord::tableName = QStringLiteral("ideaSeen");

const QStringList& IdeaSeenRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),
        QStringLiteral("path"),
        QStringLiteral("key"),
        QStringLiteral("firstSeen"),
        QStringLiteral("onFirstRead"),
        QStringLiteral("staleSquashed"),
    };
    return list;
}

const QStringList& IdeaSeenRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("path"), QStringLiteral("key")};
    return list;
}

std::expected<SqlValues, DatabaseError> IdeaSeenRecord::encode() const
{
    SqlValues values;
    values.reserve(6);
    values.emplace_back(rootID);
    values.emplace_back(path);
    values.emplace_back(key);
    values.emplace_back(ValueStorage::date(firstSeen));
    values.emplace_back(ValueStorage::boolean(onFirstRead));
    values.emplace_back(ValueStorage::boolean(staleSquashed));
    return values;
}

std::expected<IdeaSeenRecord, DatabaseError> IdeaSeenRecord::decode(const Row& row)
{
    IdeaSeenRecord record;
    if (auto value = row.text(u"rootID"))
        record.rootID = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"path"))
        record.path = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"key"))
        record.key = std::move(*value);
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
    if (auto value = row.boolean(u"staleSquashed"))
        record.staleSquashed = std::move(*value);
    else
        return std::unexpected(value.error());
    return record;
}

}  // namespace quorlen
