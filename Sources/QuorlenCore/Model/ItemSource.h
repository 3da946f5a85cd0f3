#pragma once

#include "Model/TaskShape.h"

#include <optional>

namespace quorlen {

// How an item was found: read from a task file of some shape, as a tagged heading, as a child
// of a tagged section, or as a tagged line anywhere.
struct ItemSource {
    enum class Kind : quint8 { taskFile, taggedHeading, sectionChild, taggedLine };

    Kind kind = Kind::taggedLine;
    std::optional<TaskShape> shape;  // set exactly for `taskFile`

    static ItemSource taskFile(TaskShape shape) { return {Kind::taskFile, shape}; }
    static ItemSource taggedHeading() { return {Kind::taggedHeading, std::nullopt}; }
    static ItemSource sectionChild() { return {Kind::sectionChild, std::nullopt}; }
    static ItemSource taggedLine() { return {Kind::taggedLine, std::nullopt}; }

    // Whether the item came from a task file read in that shape.
    bool isTaskFile(TaskShape taskShape) const
    {
        return kind == Kind::taskFile && shape == taskShape;
    }

    bool operator==(const ItemSource&) const = default;
};

}  // namespace quorlen
