/*
 * Turns a finished task into JSON and back, leaving the key and the ended block to their own
 * types; the first part that does not read fails the whole task with its error.
 */
#include "Tasks/TasksFinished.h"

using namespace Qt::StringLiterals;

namespace quorlen {

JsonValue TasksFinished::toJson() const
{
    JsonValue::Object object{{u"key"_s, key.toJson()}, {u"fromRow"_s, fromRow}};
    if (ended) object.emplace(u"ended"_s, ended->toJson());
    return object;
}

std::expected<TasksFinished, QString> TasksFinished::fromJson(const JsonValue& json)
{
    if (!json.isObject()) return std::unexpected(u"A finished task is no object."_s);
    auto key = TaskListKey::fromJson(json[u"key"_s]);
    if (!key) return std::unexpected(key.error());
    const std::optional<bool> fromRow = json[u"fromRow"_s].toBool();
    if (!fromRow) return std::unexpected(u"A finished task has no \"fromRow\"."_s);
    TasksFinished finished{*std::move(key), *fromRow, std::nullopt};
    // A null counts as absent, but a block that is there and does not read is an error, not a task
    // without one.
    if (json.contains(u"ended"_s) && !json[u"ended"_s].isNull()) {
        auto ended = TaskListEndedBlock::fromJson(json[u"ended"_s]);
        if (!ended) return std::unexpected(ended.error());
        finished.ended = *std::move(ended);
    }
    return finished;
}

}  // namespace quorlen
