#include "Store/DoneSeenRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString DoneSeenRecord::tableName = QStringLiteral("doneSeen");

const QStringList& DoneSeenRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("anchor"),    QStringLiteral("rootID"),      QStringLiteral("path"),
        QStringLiteral("firstSeen"), QStringLiteral("onFirstRead"), QStringLiteral("squashed"),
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
    if (auto error = readColumn(record.anchor, row.text(u"anchor"))) return std::unexpected(*error);
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
    if (auto error = readColumn(record.firstSeen, row.date(u"firstSeen")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.onFirstRead, row.boolean(u"onFirstRead")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.squashed, row.boolean(u"squashed")))
        return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
