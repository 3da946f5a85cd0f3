#pragma once

#include "Text/RawValue.h"

#include <QHashFunctions>
#include <QString>

namespace quorlen {

// What an item is; stored and exchanged by its raw value.
enum class ItemKind : quint8 { todo, idea, principle, bug, triage };

QString toRaw(ItemKind itemKind);
template <>
std::optional<ItemKind> fromRaw<ItemKind>(QStringView raw);
template <>
std::span<const ItemKind> allCases<ItemKind>();

inline size_t qHash(ItemKind itemKind, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(itemKind), seed);
}

}  // namespace quorlen
