#include "Store/IdeaSeenRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString IdeaSeenRecord::tableName = QStringLiteral("ideaSeen");

const QStringList& IdeaSeenRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),    QStringLiteral("path"),        QStringLiteral("key"),
        QStringLiteral("firstSeen"), QStringLiteral("onFirstRead"), QStringLiteral("staleSquashed"),
    };
    return list;
}

const QStringList& IdeaSeenRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("path"),
                                     QStringLiteral("key")};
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
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
    if (auto error = readColumn(record.key, row.text(u"key"))) return std::unexpected(*error);
    if (auto error = readColumn(record.firstSeen, row.date(u"firstSeen")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.onFirstRead, row.boolean(u"onFirstRead")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.staleSquashed, row.boolean(u"staleSquashed")))
        return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
