/*
 * Finds an anchor's item again by trying ever looser matches: same text under the same heading,
 * then same text under any heading, then same neighbours alone. The first group that isn't empty
 * settles the result, even when that result is ambiguous. The groups hold pointers into the
 * caller's items, which are copied only into the result.
 */
#include "Locator.h"

#include <optional>
#include <vector>

namespace quorlen {

namespace {

using ItemRefs = std::vector<const Item*>;

std::vector<Candidate> candidatesOf(const ItemRefs& items)
{
    std::vector<Candidate> out;
    out.reserve(items.size());
    for (const Item* item : items) out.push_back(Candidate{item->line, item->section});
    return out;
}

// Decides among items that read alike: one is found; several are told apart by their
// neighbours, and when that does not single one out the user is asked.
std::optional<LocateResult> decide(const ItemRefs& items, const Anchor& anchor)
{
    // No result means there was nothing to decide on, which lets locate() go on to its next group.
    if (items.empty()) return std::nullopt;
    if (items.size() == 1) return LocateResult::found(*items.front());
    ItemRefs narrowed;
    for (const Item* item : items) {
        if (item->anchor.neighbours == anchor.neighbours) narrowed.push_back(item);
    }
    if (narrowed.size() == 1) return LocateResult::found(*narrowed.front());
    // Of three items alike, two with matching neighbours leave those two to choose from; if none
    // match, all three are offered.
    return LocateResult::ambiguous(candidatesOf(narrowed.empty() ? items : narrowed));
}

}  // namespace

LocateResult Locator::locate(const Anchor& anchor, std::span<const Item> items)
{
    ItemRefs sameText;
    for (const Item& item : items) {
        if (item.anchor.text == anchor.text) sameText.push_back(&item);
    }
    ItemRefs sameHeading;
    for (const Item* item : sameText) {
        if (item->anchor.heading == anchor.heading) sameHeading.push_back(item);
    }
    if (auto decided = decide(sameHeading, anchor)) return *decided;
    if (auto decided = decide(sameText, anchor)) return *decided;

    const Item* byNeighbours = nullptr;
    for (const Item& item : items) {
        if (item.anchor.neighbours != anchor.neighbours) continue;
        // Neighbours are the only evidence left here, so a second match gives missing rather than
        // a list of candidates whose text differs from the anchor's.
        if (byNeighbours) return LocateResult::missing();
        byNeighbours = &item;
    }
    return byNeighbours ? LocateResult::found(*byNeighbours) : LocateResult::missing();
}

}  // namespace quorlen
