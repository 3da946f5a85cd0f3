/*
 * Makes the keys of the focus blocks and carries keys through JSON. A block is told from a task by
 * its heading alone, so both share one key type and its comparison. Reading checks the fields in
 * turn and returns the first failure as text.
 */
#include "TaskList/TaskListKey.h"

#include <QChar>

namespace quorlen {

// Both block headings start with U+0000 so that they never equal a heading read from a file.
TaskListKey TaskListKey::tests(const RootPath& file)
{
    return {file, QStringLiteral("#focus"), QString(QChar(0)) + QStringLiteral("failed tests")};
}

TaskListKey TaskListKey::p0()
{
    return {RootPath{}, QStringLiteral("#focus"), QString(QChar(0)) + QStringLiteral("p0s")};
}

JsonValue TaskListKey::toJson() const
{
    JsonValue::Object object{{QStringLiteral("file"), file.toJson()},
                             {QStringLiteral("text"), text}};
    // An empty heading is still written, so it stays distinct from no heading.
    if (heading) object.emplace(QStringLiteral("heading"), *heading);
    return object;
}

std::expected<TaskListKey, QString> TaskListKey::fromJson(const JsonValue& json)
{
    if (!json.isObject()) return std::unexpected(QStringLiteral("A task key is not an object."));
    auto file = RootPath::fromJson(json[QStringLiteral("file")]);
    if (!file) return std::unexpected(file.error());
    const std::optional<QString> text = json[QStringLiteral("text")].toString();
    if (!text) return std::unexpected(QStringLiteral("A task key has no text."));
    const JsonValue& headingValue = json[QStringLiteral("heading")];
    std::optional<QString> heading;
    if (!headingValue.isNull()) {
        heading = headingValue.toString();
        // Dropping a heading of the wrong type instead would give a key without a heading, which
        // is a different identity.
        if (!heading) return std::unexpected(QStringLiteral("A task key's heading is no text."));
    }
    return TaskListKey{std::move(*file), *text, std::move(heading)};
}

}  // namespace quorlen
