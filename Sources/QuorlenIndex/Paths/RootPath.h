#pragma once

#include "Text/JsonValue.h"

#include <QHashFunctions>
#include <QString>

#include <compare>
#include <expected>
#include <functional>

namespace quorlen {

// A file or folder inside a watched folder: the folder's root id and a "/"-separated path
// relative to it (empty for the folder itself). Ordered by root, then path, in code-point
// order.
struct RootPath {
    QString root;
    QString path;

    // Whether `other` is this path or lies under it, in the same watched folder.
    bool contains(const RootPath& other) const;

    // {"path": ..., "root": ...}
    JsonValue toJson() const;
    // Requires "root" and "path" as texts; other members are ignored.
    static std::expected<RootPath, QString> fromJson(const JsonValue& json);

    // Equality answered without reading the texts when both share their storage, as copies of
    // one path do: for loops over many paths copied from one place.
    static bool sameText(const QString& a, const QString& b)
    {
        return a.size() == b.size() && (a.constData() == b.constData() || a == b);
    }
    bool isSame(const RootPath& other) const
    {
        return sameText(path, other.path) && sameText(root, other.root);
    }

    bool operator==(const RootPath&) const = default;
    std::strong_ordering operator<=>(const RootPath& other) const;
    // The same order of a root and path held apart, without a RootPath made of them.
    static std::strong_ordering order(const QString& root, const QString& path,
                                      const QString& otherRoot, const QString& otherPath);
};

inline size_t qHash(const RootPath& value, size_t seed = 0) noexcept
{
    // Each text hashed with the container's seed: Qt's fast hash of longer texts needs one, and
    // qHashMulti hashes its parts without. The lists look files up by path thousands of times.
    const size_t root = qHash(value.root, seed);
    return root ^ (qHash(value.path, seed) + 0x9e3779b9 + (root << 6) + (root >> 2));
}

}  // namespace quorlen

template <>
struct std::hash<quorlen::RootPath> {
    size_t operator()(const quorlen::RootPath& value) const noexcept
    {
        return quorlen::qHash(value);
    }
};
