#include "Store/RootStateRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString RootStateRecord::tableName = QStringLiteral("rootState");

const QStringList& RootStateRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),         QStringLiteral("eventID"),
        QStringLiteral("deviceUUID"),     QStringLiteral("configHash"),
        QStringLiteral("configProblems"), QStringLiteral("scannedAt"),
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
        if (!json) return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    }
    values.emplace_back(scannedAt ? ValueStorage::date(*scannedAt) : SqlValue(nullptr));
    return values;
}

std::expected<RootStateRecord, DatabaseError> RootStateRecord::decode(const Row& row)
{
    RootStateRecord record;
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.eventID, row.optionalInteger(u"eventID")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.deviceUUID, row.optionalText(u"deviceUUID")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.configHash, row.optionalBytes(u"configHash")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.configProblems, row.strings(u"configProblems")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.scannedAt, row.optionalDate(u"scannedAt")))
        return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
