#pragma once

#include "Text/RawValue.h"

#include <QHashFunctions>
#include <QString>

namespace quorlen {

// Which reader turns a task file into items; stored and exchanged by its raw value.
enum class TaskShape : quint8 {
    checkboxList,  // "checkbox-list"
    headerReport,  // "header-report"
    taggedLines,   // "tagged-lines"
    plan,          // "plan"
    pattern,       // "pattern": a custom line pattern; without a pattern read as tagged lines
};

QString toRaw(TaskShape shape);
template <>
std::optional<TaskShape> fromRaw<TaskShape>(QStringView raw);
template <>
std::span<const TaskShape> allCases<TaskShape>();

inline size_t qHash(TaskShape shape, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(shape), seed);
}

}  // namespace quorlen
