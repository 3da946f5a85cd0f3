#pragma once

#include "Snapshot/IndexedItem.h"

#include <vector>

namespace quorlen {

// The items of one project: those that lie in it and those elsewhere that a category tag links
// to it, both in the order of the snapshot's items.
struct ProjectLists {
    std::vector<IndexedItem> located;
    std::vector<IndexedItem> tagged;

    bool operator==(const ProjectLists&) const = default;
};

}  // namespace quorlen
