/*
 * Reads and updates the remembered task keys, kept as one JSON object in bytes that the caller
 * passes in and gets back.
 */
#include "Projects/HealthTasks.h"

#include "Text/JsonValue.h"

namespace quorlen {

namespace {

// Empty bytes, broken JSON and JSON that is not an object all count as no entries.
JsonValue::Object entries(const QByteArray& stored)
{
    if (stored.isEmpty()) return {};
    const auto parsed = JsonValue::parse(stored);
    if (!parsed || !parsed->object()) return {};
    return *parsed->object();
}

}  // namespace

std::optional<TaskListKey> HealthTasks::remembered(const QByteArray& stored, const QString& entry)
{
    const JsonValue::Object all = entries(stored);
    const auto found = all.find(entry);
    if (found == all.end()) return std::nullopt;
    const auto key = TaskListKey::fromJson(found->second);
    if (!key) return std::nullopt;
    return *key;
}

QByteArray HealthTasks::remembering(const QByteArray& stored, const QString& entry,
                                    const TaskListKey& key)
{
    JsonValue::Object all = entries(stored);
    // Replaces an earlier key of this entry and leaves the others.
    all[entry] = key.toJson();
    return JsonValue(std::move(all)).write().value_or(QByteArray());
}

}  // namespace quorlen
