#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"

#include <optional>

namespace quorlen {

// The five forms of a task row, decided in this order: tracked in another project (whatever
// the item's kind and status), triage, open idea, open task, done.
enum class TaskRowForm { tracked, triage, openIdea, openTask, done };

TaskRowForm taskRowForm(const Item& item, const std::optional<RootPath>& tracked);

}  // namespace quorlen
