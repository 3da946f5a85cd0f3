#pragma once

#include "TimerSource.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace quorlen::support {

// Timers on a clock the test moves: `advance` runs, in order of their time, the actions that
// fall due and were not dropped.
class SteppedTimers final : public TimerSource {
public:
    std::unique_ptr<Pending> after(std::chrono::milliseconds delay,
                                   std::function<void()> action) override
    {
        auto entry = std::make_shared<Entry>(Entry{m_now + delay, m_next++, std::move(action)});
        m_entries.push_back(entry);
        return std::make_unique<Handle>(entry);
    }

    void advance(std::chrono::milliseconds by)
    {
        const auto until = m_now + by;
        for (;;) {
            std::erase_if(m_entries, [](const auto& e) { return e.expired(); });
            std::shared_ptr<Entry> due;
            for (const auto& weak : m_entries) {
                auto entry = weak.lock();
                if (!entry || entry->done || entry->at > until) continue;
                if (!due || std::pair(entry->at, entry->order) < std::pair(due->at, due->order))
                    due = entry;
            }
            if (!due) break;
            m_now = due->at;
            due->done = true;
            auto action = due->action;
            action();
        }
        m_now = until;
    }

    // Actions still waiting to run.
    int waiting() const
    {
        return int(std::ranges::count_if(m_entries, [](const auto& weak) {
            auto entry = weak.lock();
            return entry && !entry->done;
        }));
    }

private:
    struct Entry {
        std::chrono::milliseconds at;
        int order;
        std::function<void()> action;
        bool done = false;
    };
    // Owns its entry; dropping it drops the entry, which `advance` then skips.
    struct Handle final : Pending {
        explicit Handle(std::shared_ptr<Entry> entry) : entry(std::move(entry)) {}
        std::shared_ptr<Entry> entry;
    };

    std::chrono::milliseconds m_now{0};
    int m_next = 0;
    std::vector<std::weak_ptr<Entry>> m_entries;
};

}  // namespace quorlen::support
