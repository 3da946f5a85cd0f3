#pragma once

#include "Model/Item.h"

#include <functional>

namespace quorlen {

// Takes the items of a read one at a time, as they are made, so a caller that turns each into
// something smaller never holds them all.
using ItemSink = std::function<void(Item&&)>;

}  // namespace quorlen
