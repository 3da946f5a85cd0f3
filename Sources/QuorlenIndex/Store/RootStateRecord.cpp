#include "Store/RootStateRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString RootStateRecord::tableName = QStringLiteral("rootState");

const QStringList& RootStateRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),
        QStringLiteral("eventID"),
        QStringLiteral("deviceUUID"),
        QStringLiteral("configHash"),
        QStringLiteral("configProblems"),
        QStringLiteral("scannedAt"),
    };
    return list;
}

const QStringList& RootStateRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID")};
    return list;
}

std::expected<SqlValues, DatabaseError> RootStateRecord::encode() const
{
    SqlValues values;
    values.reserve(6);
    values.emplace_back(rootID);
    values.emplace_back(ValueStorage::optional(eventID));
    values.emplace_back(ValueStorage::optional(deviceUUID));
    values.emplace_back(ValueStorage::optional(configHash));
    {
        auto json = ValueStorage::json(ValueStorage::stringArray(configProblems));
        if (!json)
            return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    }
    values.emplace_back(scannedAt ? ValueStorage::date(*scannedAt) : SqlValue(nullptr));
    return values;
}

std::expected<RootStateRecord, DatabaseError> RootStateRecord::decode(const Row& row)
{
    RootStateRecord record;
    if (auto value = row.text(u"rootID"))
        record.rootID = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.optionalInteger(u"eventID"))
        record.eventID = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.optionalText(u"deviceUUID"))
        record.deviceUUID = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.optionalBytes(u"configHash"))
        record.configHash = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.strings(u"configProblems"))
        record.configProblems = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.optionalDate(u"scannedAt"))
        record.scannedAt = std::move(*value);
    else
        return std::unexpected(value.error());
    return record;
}

}  // namespace quorlen
