#pragma once

#include <QStringView>

namespace quorlen {

// The Finder-like order of names: letter case ignored, runs of digits compared by their
// numeric value, other text in the current locale's order.
namespace StandardOrder {

// Negative, zero or positive as `a` sorts before, with or after `b`.
int compare(QStringView a, QStringView b);
inline bool less(QStringView a, QStringView b)
{
    return compare(a, b) < 0;
}

}  // namespace StandardOrder
}  // namespace quorlen
