#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace quorlen {

// The fixed order the app comes up in once it holds the single-copy lock: each step is named
// and given by the app, so the order is kept in one place and a test can follow it with fakes.
class LaunchOrder {
public:
    using Step = std::pair<QString, std::function<void()>>;

    // The step names in launch order.
    static const std::vector<QString>& names();

    // Gives the step of that name (a name not in `names()` is a programming error).
    void set(const QString& name, std::function<void()> step);
    // Runs every given step in order, telling `observe` each name first; steps not given are
    // passed over.
    void run(const std::function<void(const QString&)>& observe = {}) const;

private:
    std::vector<Step> m_steps;
};

}  // namespace quorlen
