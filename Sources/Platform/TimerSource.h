#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace quorlen {

// Where delayed work is scheduled: the event loop's timers in the app, a clock the test steps in
// tests. Every wait of the interface (typing delays, animations) goes through one.
class TimerSource {
public:
    // A scheduled action; dropping it cancels the action if it has not run yet.
    class Pending {
    public:
        virtual ~Pending() = default;
    };

    virtual ~TimerSource() = default;
    // Runs `action` once, on this thread, `delay` from now.
    [[nodiscard]] virtual std::unique_ptr<Pending> after(std::chrono::milliseconds delay,
                                                         std::function<void()> action) = 0;
};

// The event loop's single-shot timers on the calling thread.
class EventLoopTimers final : public TimerSource {
public:
    std::unique_ptr<Pending> after(std::chrono::milliseconds delay,
                                   std::function<void()> action) override;
};

}  // namespace quorlen
