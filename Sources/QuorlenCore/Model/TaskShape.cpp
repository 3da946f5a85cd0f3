/*
 * Converts task shapes to and from their raw strings. Reading compares the text with toRaw of each
 * listed shape, so the spellings live in one switch and match exactly, letter case included.
 */
#include "TaskShape.h"

#include <array>

namespace quorlen {

namespace {

// A shape left out here would still be written by toRaw, but fromRaw could not read it back.
constexpr std::array kAllShapes = {TaskShape::checkboxList, TaskShape::headerReport,
                                   TaskShape::taggedLines, TaskShape::plan, TaskShape::pattern};

}  // namespace

QString toRaw(TaskShape shape)
{
    switch (shape) {
        case TaskShape::checkboxList:
            return QStringLiteral("checkbox-list");
        case TaskShape::headerReport:
            return QStringLiteral("header-report");
        case TaskShape::taggedLines:
            return QStringLiteral("tagged-lines");
        case TaskShape::plan:
            return QStringLiteral("plan");
        case TaskShape::pattern:
            return QStringLiteral("pattern");
    }
    return {};
}

template <>
std::optional<TaskShape> fromRaw<TaskShape>(QStringView raw)
{
    for (const TaskShape shape : kAllShapes) {
        if (raw == toRaw(shape)) return shape;
    }
    return std::nullopt;
}

template <>
std::span<const TaskShape> allCases<TaskShape>()
{
    return kAllShapes;
}

}  // namespace quorlen
