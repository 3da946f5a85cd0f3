#include "Store/FolderRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString FolderRecord::tableName = QStringLiteral("folder");

const QStringList& FolderRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),
        QStringLiteral("path"),
        QStringLiteral("markers"),
        QStringLiteral("chapterFiles"),
        QStringLiteral("symlinkedFolders"),
        QStringLiteral("symlinks"),
    };
    return list;
}

const QStringList& FolderRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("path")};
    return list;
}

std::expected<SqlValues, DatabaseError> FolderRecord::encode() const
{
    SqlValues values;
    values.reserve(6);
    values.emplace_back(rootID);
    values.emplace_back(path);
    {
        auto json = ValueStorage::json(ValueStorage::stringArray(markers));
        if (!json)
            return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    }
    values.emplace_back(chapterFiles);
    values.emplace_back(symlinkedFolders);
    {
        auto json = ValueStorage::json(ValueStorage::stringArray(symlinks));
        if (!json)
            return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    }
    return values;
}

std::expected<FolderRecord, DatabaseError> FolderRecord::decode(const Row& row)
{
    FolderRecord record;
    if (auto value = row.text(u"rootID"))
        record.rootID = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.text(u"path"))
        record.path = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.strings(u"markers"))
        record.markers = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.integer(u"chapterFiles"))
        record.chapterFiles = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.integer(u"symlinkedFolders"))
        record.symlinkedFolders = std::move(*value);
    else
        return std::unexpected(value.error());
    if (auto value = row.strings(u"symlinks"))
        record.symlinks = std::move(*value);
    else
        return std::unexpected(value.error());
    return record;
}

}  // namespace quorlen
