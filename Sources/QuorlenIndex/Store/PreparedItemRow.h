#pragma once

#include "Store/SqlValue.h"

#include <QString>

#include <optional>

namespace quorlen {

// One item as its row and the keys of its seen mark, ready to be bound and written.
struct PreparedItemRow {
    SqlValues values;  // the item table's columns, in order; the payload in its compact form
    std::optional<QString> doneKey;  // the anchor key of a done item
    QString seenKey;                 // heading, U+001F, text
};

}  // namespace quorlen
