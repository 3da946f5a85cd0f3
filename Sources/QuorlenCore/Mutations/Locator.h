#pragma once

#include "Model/Anchor.h"
#include "Model/Item.h"
#include "Mutations/LocateResult.h"

#include <span>

namespace quorlen {

// Finds the item an anchor means among the items of a freshly parsed file: by its text first
// (under its heading before elsewhere), told apart by its neighbours; a reworded line is found
// by its neighbours alone.
namespace Locator {

// `items` in the parser's order.
LocateResult locate(const Anchor& anchor, std::span<const Item> items);

}  // namespace Locator
}  // namespace quorlen
