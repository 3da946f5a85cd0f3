#pragma once

#include "Text/RawValue.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>

namespace quorlen {

// The built-in kinds of task file, known by their file names. Stored (for instance in the set of
// switched-off kinds) by raw value.
enum class WellKnownFile {
    plan,   // "plan":  PLAN.md
    bugs,   // "bugs":  BUGS.md, ISSUES.md
    todo,   // "todo":  TODO.md, TODOS.md
    ideas,  // "ideas": IDEAS.md
    tests,  // "tests": TESTING.md, TESTS.md, TEST.md (every test-file check uses these)
};

QString toRaw(WellKnownFile file);
template <>
std::optional<WellKnownFile> fromRaw<WellKnownFile>(QStringView raw);
template <>
std::span<const WellKnownFile> allCases<WellKnownFile>();

// The kind's file names, in order.
const QStringList& names(WellKnownFile file);
// The kind's short description ("Plan: phases and their items", "Bugs", ...).
QString shape(WellKnownFile file);
// Whether the path's file name is one of the kind's names.
bool matches(WellKnownFile file, QStringView path);

// Whether the file name of `path` (everything after its last "/") is one of `names`: same UTF-8
// bytes, except that ASCII letters compare without case. Other letters' case counts.
bool isNamed(QStringView path, const QStringList& names);

inline size_t qHash(WellKnownFile file, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(file), seed);
}

}  // namespace quorlen
