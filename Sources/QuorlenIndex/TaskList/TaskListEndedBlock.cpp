/*
 * Writes an ended focus block as a JSON object and reads it back; a field that can't be read makes
 * the whole reading fail, and no default stands in for it.
 */
#include "TaskList/TaskListEndedBlock.h"

namespace quorlen {

JsonValue TaskListEndedBlock::toJson() const
{
    JsonValue::Array tests;
    for (const QString& test : failed) tests.emplace_back(test);
    return JsonValue::Object{{QStringLiteral("failed"), std::move(tests)},
                             {QStringLiteral("file"), file.toJson()},
                             {QStringLiteral("group"), group},
                             {QStringLiteral("key"), key.toJson()},
                             {QStringLiteral("line"), static_cast<qint64>(line)}};
}

std::expected<TaskListEndedBlock, QString> TaskListEndedBlock::fromJson(const JsonValue& json)
{
    const auto refuse = [] {
        return std::unexpected(QStringLiteral("An ended focus block is incomplete."));
    };
    if (!json.isObject()) return refuse();
    auto key = TaskListKey::fromJson(json[QStringLiteral("key")]);
    // The key's and the file's own errors are passed on as they are; the other fields share the
    // one message above.
    if (!key) return std::unexpected(key.error());
    auto file = RootPath::fromJson(json[QStringLiteral("file")]);
    if (!file) return std::unexpected(file.error());
    const std::optional<QString> group = json[QStringLiteral("group")].toString();
    const std::optional<qint64> line = json[QStringLiteral("line")].toInt64();
    const JsonValue::Array* tests = json[QStringLiteral("failed")].array();
    // An empty array of tests passes, as a block that held no failing tests writes one; only the
    // lack of an array is refused.
    if (!group || !line || !tests) return refuse();
    QStringList failed;
    for (const JsonValue& test : *tests) {
        const std::optional<QString> text = test.toString();
        if (!text) return refuse();
        failed.append(*text);
    }
    return TaskListEndedBlock{std::move(*key), *group, std::move(*file), *line, failed};
}

}  // namespace quorlen
