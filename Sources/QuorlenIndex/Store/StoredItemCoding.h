#pragma once

#include "Store/DatabaseError.h"
#include "Store/PayloadTexts.h"
#include "Store/StoredItem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <expected>
#include <optional>

namespace quorlen {

// The forms an item row's payload is kept in. Rows are written in the compact form: a form
// byte, then every member of the stored item in a fixed order, integers as variable-length
// numbers and texts as UTF-8 with their length. Reading it back builds no JSON tree, which
// counts when a launch reads every item row. Rows written before it hold JSON text.
struct StoredItemCoding {
    static QByteArray toBinary(const StoredItem& stored);
    // Appends the compact form of `StoredItem(item)` to `out`, the same bytes `toBinary` gives,
    // without the stored item made first: a walk makes one for every item it saves.
    static void appendBinary(QByteArray& out, const Item& item);
    // Fails on a form this version does not know, or bytes that end early or run on.
    static std::expected<StoredItem, DatabaseError> fromBinary(QByteArrayView bytes);
    // The item of a compact payload at once, as `fromBinary` and then `StoredItem::item(path)`
    // give it (none when a word is unknown or a tag's range runs backwards), its texts shared
    // with the other items of its file that `texts` has met.
    static std::expected<std::optional<Item>, DatabaseError> itemFrom(QByteArrayView bytes,
                                                                      PayloadTexts& texts);
    // The UTF-8 size of the item's line in a compact payload: about the UTF-16 units its text
    // takes; 0 for another form.
    static qsizetype textSize(QByteArrayView bytes);
    // The earlier form: the JSON text of `StoredItem::toJson()`.
    static std::expected<StoredItem, DatabaseError> fromJsonText(const QString& text);
};

}  // namespace quorlen
