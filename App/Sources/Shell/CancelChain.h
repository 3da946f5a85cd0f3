#pragma once

#include <functional>
#include <initializer_list>

namespace quorlen {

// Escape walks one fixed chain: each step closes one thing and answers whether it did; the
// first that did ends the walk. The last step's answer is the chain's.
struct CancelChain {
    static bool run(std::initializer_list<std::function<bool()>> steps)
    {
        const std::function<bool()>* last = nullptr;
        for (const auto& step : steps) {
            if (last && (*last)()) return true;
            last = &step;
        }
        return last && (*last)();
    }
};

}  // namespace quorlen
