#pragma once

#include "Text/RawValue.h"

#include <QHashFunctions>
#include <QString>

namespace quorlen {

// Whether an item is open or done; stored and exchanged by its raw value.
enum class ItemStatus : quint8 { open, done };

QString toRaw(ItemStatus itemStatus);
template <>
std::optional<ItemStatus> fromRaw<ItemStatus>(QStringView raw);
template <>
std::span<const ItemStatus> allCases<ItemStatus>();

inline size_t qHash(ItemStatus itemStatus, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(itemStatus), seed);
}

}  // namespace quorlen
