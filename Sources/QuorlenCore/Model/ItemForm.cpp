/*
 * Converts ItemForm values to their raw text and back, and lists them. The spellings stand only in
 * toRaw; fromRaw finds a value by comparing the text with toRaw of each entry in kAllCases, so the
 * two directions agree for every listed case.
 */
#include "ItemForm.h"

#include <array>

namespace quorlen {

namespace {

// Kept by hand: a form left out here would still be written by toRaw, but fromRaw would not read
// it back.
constexpr std::array kAllCases = {ItemForm::checkbox,     ItemForm::plainBullet,
                                  ItemForm::line,         ItemForm::headerStandalone,
                                  ItemForm::headerNested, ItemForm::pattern};

}  // namespace

QString toRaw(ItemForm itemForm)
{
    switch (itemForm) {
        case ItemForm::checkbox:
            return QStringLiteral("checkbox");
        case ItemForm::plainBullet:
            return QStringLiteral("plainBullet");
        case ItemForm::line:
            return QStringLiteral("line");
        case ItemForm::headerStandalone:
            return QStringLiteral("headerStandalone");
        case ItemForm::headerNested:
            return QStringLiteral("headerNested");
        case ItemForm::pattern:
            return QStringLiteral("pattern");
    }
    return {};
}

template <>
std::optional<ItemForm> fromRaw<ItemForm>(QStringView raw)
{
    for (const ItemForm itemForm : kAllCases) {
        if (raw == toRaw(itemForm)) return itemForm;
    }
    return std::nullopt;
}

template <>
std::span<const ItemForm> allCases<ItemForm>()
{
    return kAllCases;
}

}  // namespace quorlen
