/*
 * Converts ItemStatus values to raw text and back; fromRaw searches kAllCases through toRaw, so a
 * spelling is changed in one place.
 */
#include "ItemStatus.h"

#include <array>

namespace quorlen {

namespace {

constexpr std::array kAllCases = {ItemStatus::open, ItemStatus::done};

}  // namespace

QString toRaw(ItemStatus itemStatus)
{
    switch (itemStatus) {
        case ItemStatus::open:
            return QStringLiteral("open");
        case ItemStatus::done:
            return QStringLiteral("done");
    }
    return {};
}

template <>
std::optional<ItemStatus> fromRaw<ItemStatus>(QStringView raw)
{
    for (const ItemStatus itemStatus : kAllCases) {
        // The comparison is exact and case-sensitive: "Done" gives nullopt, as does empty text.
        if (raw == toRaw(itemStatus)) return itemStatus;
    }
    return std::nullopt;
}

template <>
std::span<const ItemStatus> allCases<ItemStatus>()
{
    return kAllCases;
}

}  // namespace quorlen
