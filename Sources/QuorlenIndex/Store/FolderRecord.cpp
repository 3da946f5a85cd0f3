#include "Store/FolderRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString FolderRecord::tableName = QStringLiteral("folder");

const QStringList& FolderRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),           QStringLiteral("path"),
        QStringLiteral("markers"),          QStringLiteral("chapterFiles"),
        QStringLiteral("symlinkedFolders"), QStringLiteral("symlinks"),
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
        if (!json) return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    }
    values.emplace_back(chapterFiles);
    values.emplace_back(symlinkedFolders);
    {
        auto json = ValueStorage::json(ValueStorage::stringArray(symlinks));
        if (!json) return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    }
    return values;
}

std::expected<FolderRecord, DatabaseError> FolderRecord::decode(const Row& row)
{
    FolderRecord record;
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
    if (auto error = readColumn(record.markers, row.strings(u"markers")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.chapterFiles, row.integer(u"chapterFiles")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.symlinkedFolders, row.integer(u"symlinkedFolders")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.symlinks, row.strings(u"symlinks")))
        return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
