#pragma once

#include <QStringView>

namespace quorlen {

// The plain text order of the task lists: Unicode scalar values of the canonically composed
// (NFC) text, letter case counting. Texts that are canonically equivalent compare equal.
namespace PlainOrder {

// Negative, zero or positive as `a` sorts before, with or after `b`.
int compare(QStringView a, QStringView b);
inline bool less(QStringView a, QStringView b)
{
    return compare(a, b) < 0;
}

}  // namespace PlainOrder
}  // namespace quorlen
