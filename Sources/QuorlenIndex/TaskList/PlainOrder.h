#pragma once

#include "Paths/PathOrder.h"
#include "Snapshot/IndexedItem.h"
#include "Text/Unicode.h"

#include <QString>
#include <QStringView>

namespace quorlen {

// Plain text order for the task lists: Unicode code points of the composed (NFC) text, no
// locale rules, letter case counts.
namespace PlainOrder {

// Negative, zero or positive as `a` sorts before, with or after `b`.
inline int compare(QStringView a, QStringView b)
{
    if (a == b) return 0;
    // ASCII text is its own composed form: no copies needed.
    if (Unicode::isAscii(a) && Unicode::isAscii(b)) return PathOrder::less(a, b) ? -1 : 1;
    const QString x = Unicode::nfc(a);
    const QString y = Unicode::nfc(b);
    if (x == y) return 0;
    return PathOrder::less(x, y) ? -1 : 1;
}

// The text `compare` orders by: two texts compare equal exactly when their keys are equal, and
// PathOrder::less on the keys gives their order.
inline QString key(QStringView text)
{
    return Unicode::nfc(text);
}

inline bool less(QStringView a, QStringView b)
{
    return compare(a, b) < 0;
}

// By watched folder id, then path, both in plain order, then line.
inline bool byFile(const IndexedItem& a, const IndexedItem& b)
{
    if (const int order = compare(a.root, b.root)) return order < 0;
    if (const int order = compare(a.item.path, b.item.path)) return order < 0;
    return a.item.line < b.item.line;
}

}  // namespace PlainOrder
}  // namespace quorlen
