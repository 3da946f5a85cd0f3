#pragma once

#include "Model/Item.h"
#include "Mutations/Candidate.h"

#include <optional>
#include <vector>

namespace quorlen {

// What re-finding an item from its anchor gave: the item, several equally good candidates, or
// nothing.
class LocateResult {
public:
    enum class Kind { found, ambiguous, missing };

    static LocateResult found(Item item) { return LocateResult(Kind::found, std::move(item), {}); }
    static LocateResult ambiguous(std::vector<Candidate> candidates)
    {
        return LocateResult(Kind::ambiguous, std::nullopt, std::move(candidates));
    }
    static LocateResult missing() { return LocateResult(Kind::missing, std::nullopt, {}); }

    Kind kind() const { return m_kind; }
    // Set exactly for `found`.
    const std::optional<Item>& item() const { return m_item; }
    // Set for `ambiguous` only; empty otherwise.
    const std::vector<Candidate>& candidates() const { return m_candidates; }

    bool operator==(const LocateResult&) const = default;

private:
    LocateResult(Kind kind, std::optional<Item> item, std::vector<Candidate> candidates)
        : m_kind(kind), m_item(std::move(item)), m_candidates(std::move(candidates))
    {
    }

    Kind m_kind;
    std::optional<Item> m_item;
    std::vector<Candidate> m_candidates;
};

}  // namespace quorlen
