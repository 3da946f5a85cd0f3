#pragma once

#include "Snapshot/ItemsView.h"

namespace quorlen {

// The items of one project: those that lie in it and those elsewhere that a category tag links
// to it, both in the order of the snapshot's items. Both are views into the snapshot's items.
struct ProjectLists {
    ItemsView located;
    ItemsView tagged;

    bool operator==(const ProjectLists&) const = default;
};

}  // namespace quorlen
