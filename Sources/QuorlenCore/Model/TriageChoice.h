#pragma once

#include "Text/RawValue.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// How a triaged idea is sorted; stored and exchanged by its raw value.
enum class TriageChoice {
    plan,   // "plan", shown as "Plan"
    later,  // "later", shown as "Later"
    drop,   // "drop", shown as "Drop"
};

QString toRaw(TriageChoice choice);
template <>
std::optional<TriageChoice> fromRaw<TriageChoice>(QStringView raw);
template <>
std::span<const TriageChoice> allCases<TriageChoice>();

// "Plan", "Later" or "Drop".
QString title(TriageChoice choice);

// The choice a written word names: spaces and tabs around it and letter case do not count;
// anything but "plan", "later" or "drop" gives none.
std::optional<TriageChoice> triageChoiceFromWord(QStringView word);

inline size_t qHash(TriageChoice choice, size_t seed = 0) noexcept
{
    return ::qHash(toRaw(choice), seed);
}

}  // namespace quorlen
