/*
 * Converts ItemKind values to raw text and back, with kAllCases driving both the lookup in fromRaw
 * and the list given by allCases.
 */
#include "ItemKind.h"

#include <array>

namespace quorlen {

namespace {

constexpr std::array kAllCases = {ItemKind::todo, ItemKind::idea, ItemKind::principle,
                                  ItemKind::bug, ItemKind::triage};

}  // namespace

QString toRaw(ItemKind itemKind)
{
    switch (itemKind) {
        case ItemKind::todo:
            return QStringLiteral("todo");
        case ItemKind::idea:
            return QStringLiteral("idea");
        case ItemKind::principle:
            return QStringLiteral("principle");
        case ItemKind::bug:
            return QStringLiteral("bug");
        case ItemKind::triage:
            return QStringLiteral("triage");
    }
    // Only a value outside the enumerators, such as one made by a cast, gets here and yields a
    // null string.
    return {};
}

template <>
std::optional<ItemKind> fromRaw<ItemKind>(QStringView raw)
{
    for (const ItemKind itemKind : kAllCases) {
        if (raw == toRaw(itemKind)) return itemKind;
    }
    return std::nullopt;
}

template <>
std::span<const ItemKind> allCases<ItemKind>()
{
    // The span refers to a constant with static storage, so it stays valid after the call.
    return kAllCases;
}

}  // namespace quorlen
