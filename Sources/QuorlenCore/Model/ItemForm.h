#pragma once

#include "Text/RawValue.h"

#include <QHashFunctions>
#include <QString>

namespace quorlen {

// How an item's line is written; stored and exchanged by its raw value.
enum class ItemForm : quint8 {
    checkbox,
    plainBullet,
    line,
    headerStandalone,
    headerNested,
    pattern
};

QString toRaw(ItemForm itemForm);
template <>
std::optional<ItemForm> fromRaw<ItemForm>(QStringView raw);
template <>
std::span<const ItemForm> allCases<ItemForm>();

inline size_t qHash(ItemForm itemForm, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(itemForm), seed);
}

}  // namespace quorlen
