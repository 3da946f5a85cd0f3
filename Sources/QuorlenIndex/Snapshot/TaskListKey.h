#pragma once

#include "Store/RootPath.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace quorlen {
namespace TaskList {

// The identity of a task (or a focus block) across edits.
struct Key {
    RootPath file;
    QString text;
    std::optional<QString> heading;

    bool operator==(const Key&) const = default;
};

inline size_t qHash(const Key& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.file, key.text, key.heading.has_value(),
                      key.heading.value_or(QString()));
}

// The key of a test file's block of failed tests.
inline Key testsKey(const RootPath& file)
{
    return {file, QStringLiteral("#focus"), QString(QChar(0)) + QStringLiteral("failed tests")};
}

// The key of the block of open #p0 tasks.
inline Key p0Key()
{
    return {RootPath{}, QStringLiteral("#focus"), QString(QChar(0)) + QStringLiteral("p0s")};
}

}  // namespace TaskList
}  // namespace quorlen
