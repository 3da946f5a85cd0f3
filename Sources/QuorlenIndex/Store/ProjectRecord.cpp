#include "Store/ProjectRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

const QString ProjectRecord::tableName = QStringLiteral("project");

const QStringList& ProjectRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),  QStringLiteral("path"),       QStringLiteral("name"),
        QStringLiteral("signals"), QStringLiteral("lastCommit"), QStringLiteral("commits"),
        QStringLiteral("branch"),  QStringLiteral("remote"),     QStringLiteral("localCommits"),
        QStringLiteral("started"),
    };
    return list;
}

const QStringList& ProjectRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("path")};
    return list;
}

std::expected<SqlValues, DatabaseError> ProjectRecord::encode() const
{
    SqlValues values;
    values.reserve(10);
    values.emplace_back(rootID);
    values.emplace_back(path);
    values.emplace_back(name);
    {
        auto json = ValueStorage::json(ValueStorage::stringArray(signalNames));
        if (!json) return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    }
    values.emplace_back(lastCommit ? ValueStorage::date(*lastCommit) : SqlValue(nullptr));
    {
        auto json = ValueStorage::json(ValueStorage::numberArray(commits));
        if (!json) return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    }
    values.emplace_back(ValueStorage::optional(branch));
    values.emplace_back(ValueStorage::optional(remote));
    values.emplace_back(ValueStorage::optional(localCommits));
    values.emplace_back(ValueStorage::optional(started));
    return values;
}

std::expected<ProjectRecord, DatabaseError> ProjectRecord::decode(const Row& row)
{
    ProjectRecord record;
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
    if (auto error = readColumn(record.name, row.text(u"name"))) return std::unexpected(*error);
    if (auto error = readColumn(record.signalNames, row.strings(u"signals")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.lastCommit, row.optionalDate(u"lastCommit")))
        return std::unexpected(*error);
    if (auto value = row.json(u"commits")) {
        auto parsed = ValueStorage::numbers(*value);
        if (!parsed) return std::unexpected(parsed.error());
        record.commits = std::move(*parsed);
    } else {
        return std::unexpected(value.error());
    }
    if (auto error = readColumn(record.branch, row.optionalText(u"branch")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.remote, row.optionalText(u"remote")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.localCommits, row.optionalInteger(u"localCommits")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.started, row.optionalReal(u"started")))
        return std::unexpected(*error);
    return record;
}

}  // namespace quorlen
