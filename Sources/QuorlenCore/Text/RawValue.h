#pragma once

#include <QStringView>

#include <optional>
#include <span>

namespace quorlen {

// Enumerations stored or exchanged by a text raw value pair an overload of
// `QString toRaw(E)` with explicit specialisations of these two templates, so every
// such enumeration reads the same way at the call site:
//   fromRaw<TaskShape>(text)   -> the case whose raw value is exactly `text`, or none
//   allCases<TaskShape>()      -> every case, in declaration order
template <typename E>
std::optional<E> fromRaw(QStringView raw);

template <typename E>
std::span<const E> allCases();

}  // namespace quorlen
