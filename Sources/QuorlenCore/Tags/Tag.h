#pragma once

#include "Tags/TagRole.h"

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <functional>

namespace quorlen {

// One tag occurrence: "#" and a word, at a place in the text it was found in.
struct Tag {
    // Half-open range of UTF-16 code units [lower, upper) in the text the tag was found in.
    struct Range {
        qsizetype lower = 0;
        qsizetype upper = 0;
        constexpr qsizetype size() const { return upper - lower; }
        constexpr bool operator==(const Range&) const = default;
    };

    QString raw;  // the text after "#", letter case kept
    Range range;  // from the "#" to just after `raw`

    // `raw` with full Unicode lower-casing; roles are decided on it, so #TODO is todo.
    QString name() const;
    TagRole role() const;
    // "#" followed by `raw`.
    QString description() const;

    // Same text (letter case counts) at the same place.
    bool operator==(const Tag&) const = default;
};

inline size_t qHash(const Tag& tag, size_t seed = 0) noexcept
{
    return qHashMulti(seed, tag.raw, tag.range.lower, tag.range.upper);
}

}  // namespace quorlen

template <>
struct std::hash<quorlen::Tag> {
    size_t operator()(const quorlen::Tag& tag) const noexcept { return quorlen::qHash(tag); }
};
