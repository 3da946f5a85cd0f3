#pragma once

#include "Paths/RootPath.h"
#include "Text/JsonValue.h"

#include <QStringList>

#include <expected>

namespace quorlen {

// One focused block of failed tests: a test file and the texts of the test items that had
// failed when the block was made.
struct FailedTests {
    RootPath file;
    QStringList tests;

    // {"file": {"path": ..., "root": ...}, "tests": [...]}
    JsonValue toJson() const;
    // Requires "file" and "tests".
    static std::expected<FailedTests, QString> fromJson(const JsonValue& json);

    bool operator==(const FailedTests&) const = default;
};

inline size_t qHash(const FailedTests& value, size_t seed = 0)
{
    return qHashMulti(seed, value.file, value.tests);
}

}  // namespace quorlen
