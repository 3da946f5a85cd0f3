#pragma once

#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskList.h"

#include <optional>

namespace quorlen {

// What the slot at the top of Today holds, decided from the list alone: an offer wins over the
// focus card, and the prompt only stands in when there is no focus and the controller asks.
namespace FocusLeadModel {

enum class Shown { nothing, offer, prompt, card };

Shown shown(bool hasOffer, bool hasFocus, bool asksForFocus);
inline bool shows(bool hasOffer, bool hasFocus, bool asksForFocus)
{
    return shown(hasOffer, hasFocus, asksForFocus) != Shown::nothing;
}
// The item the card draws: the queue entry being peeked at, else the list's focus.
std::optional<IndexedItem> shownItem(const TaskList& list, qsizetype peek);

}  // namespace FocusLeadModel

}  // namespace quorlen
