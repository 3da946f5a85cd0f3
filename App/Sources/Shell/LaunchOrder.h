#pragma once

#include <QFuture>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QObject;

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
    // The same steps in the same order, each in a turn of `context`'s event loop of its own:
    // what arrives meanwhile (another copy's request, a signal, a click) is answered between
    // two steps instead of after the whole launch. Nothing more runs once `going` says no, nor
    // once `context` is gone; `done` follows the last step.
    void runInTurns(QObject* context, std::function<void(const QString&)> observe,
                    std::function<bool()> going, std::function<void()> done) const;
    // The step of that name starts only once `ready` has finished: `run` waits for it there,
    // `runInTurns` lets the event loop go on meanwhile.
    void waitFor(const QString& name, QFuture<void> ready);

private:
    std::vector<Step> m_steps;
    std::vector<std::pair<QString, QFuture<void>>> m_waits;
};

}  // namespace quorlen
