/*
 * Turns the list's state into the kind of view on show and the item its card draws, without
 * touching any widget.
 */
#include "Today/FocusLeadModel.h"

namespace quorlen::FocusLeadModel {

Shown shown(bool hasOffer, bool hasFocus, bool asksForFocus)
{
    if (hasOffer) return Shown::offer;
    if (!hasFocus) return asksForFocus ? Shown::prompt : Shown::nothing;
    return Shown::card;
}

std::optional<IndexedItem> shownItem(const TaskList& list, qsizetype peek)
{
    // Entry 0 and a peek past the end both fall back to the focus: with three queued entries, 2
    // gives the last one and 3 gives the focus.
    if (peek > 0 && peek < qsizetype(list.queue.size())) return list.queue[size_t(peek)];
    return list.focus;
}

}  // namespace quorlen::FocusLeadModel
