#pragma once

#include "Snapshot/IndexedItem.h"
#include "Snapshot/SnapshotItems.h"

#include <QString>

#include <vector>

namespace quorlen {

// An @handle named in items, counted.
struct Mention {
    QString handle;  // the most frequent written form
    qint64 open = 0;
    qint64 total = 0;

    // The handles of the items (principles left out), most open first, then most named, then
    // by handle in the Finder-like order.
    static std::vector<Mention> gather(const SnapshotItems& items);

    bool operator==(const Mention&) const = default;
};

}  // namespace quorlen
