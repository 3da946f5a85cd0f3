#pragma once

#include "Text/RawValue.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>

namespace quorlen {

// The kind of well-known task file a list can be narrowed to. The panel stores the user's
// choice by raw value.
enum class ShowFile {
    plan,   // "plan":  "Plan",  PLAN.md
    tests,  // "tests": "Tests", TESTING.md, TESTS.md, TEST.md
    bugs,   // "bugs":  "Bugs",  BUGS.md, ISSUES.md
};

QString toRaw(ShowFile kind);
template <>
std::optional<ShowFile> fromRaw<ShowFile>(QStringView raw);
template <>
std::span<const ShowFile> allCases<ShowFile>();

QString title(ShowFile kind);
// The file names of the kind, compared with a file's name ignoring the case of ASCII letters.
const QStringList& names(ShowFile kind);
// Whether the path's file name is one of the kind's names (a plan's only name is "PLAN.md"),
// ASCII letters compared without case.
bool matches(ShowFile kind, QStringView path);

inline size_t qHash(ShowFile kind, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(kind), seed);
}

}  // namespace quorlen
