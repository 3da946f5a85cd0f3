#pragma once

#include "Parsers/NoteFacts.h"
#include "Paths/RootPath.h"

#include <QDateTime>

#include <optional>

namespace quorlen {

// One indexed Markdown file as the snapshot holds it.
struct MarkdownFile {
    RootPath file;
    QDateTime modified;
    std::optional<NoteFacts> facts;

    bool operator==(const MarkdownFile&) const = default;
};

inline size_t qHash(const MarkdownFile& value, size_t seed = 0)
{
    return qHashMulti(seed, value.file, value.modified, value.facts.has_value(),
                      value.facts ? qHash(*value.facts) : size_t(0));
}

}  // namespace quorlen
