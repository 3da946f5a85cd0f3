#pragma once

#include "Store/DatabaseError.h"
#include "Store/StoredItem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <expected>

namespace quorlen {

// The forms an item row's payload is kept in. Rows are written in the compact form: a form
// byte, then every member of the stored item in a fixed order, integers as variable-length
// numbers and texts as UTF-8 with their length. Reading it back builds no JSON tree, which
// counts when a launch reads every item row. Rows written before it hold JSON text.
struct StoredItemCoding {
    static QByteArray toBinary(const StoredItem& stored);
    // Fails on a form this version does not know, or bytes that end early or run on.
    static std::expected<StoredItem, DatabaseError> fromBinary(QByteArrayView bytes);
    // The earlier form: the JSON text of `StoredItem::toJson()`.
    static std::expected<StoredItem, DatabaseError> fromJsonText(const QString& text);
};

}  // namespace quorlen
