#pragma once

#include "HotKeyGrabs.h"

#include <map>
#include <set>
#include <utility>

namespace quorlen::support {

// Key grabs the test holds: combinations in `taken` belong to another client; `press` reports
// the id of the grab that holds the combination, as the desktop would.
class FakeHotKeyGrabs final : public HotKeyGrabs {
public:
    using Combination = std::pair<std::uint32_t, std::uint32_t>;  // keysym, X modifiers
    std::set<Combination> taken;
    std::map<int, Combination> held;

    bool grab(int id, std::uint32_t keysym, std::uint32_t modifiers) override
    {
        held.erase(id);
        if (taken.contains({keysym, modifiers})) return false;
        held[id] = {keysym, modifiers};
        return true;
    }
    void release(int id) override { held.erase(id); }

    // Whether a press of the combination reached a grab.
    bool press(std::uint32_t keysym, std::uint32_t modifiers)
    {
        for (const auto& [id, combination] : held)
            if (combination == Combination{keysym, modifiers}) {
                emit pressed(id);
                return true;
            }
        return false;
    }
};

}  // namespace quorlen::support
