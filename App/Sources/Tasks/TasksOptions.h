#pragma once

#include "Tasks/SearchRequest.h"

#include <QDateTime>

#include <atomic>
#include <functional>

namespace quorlen {

class IndexSnapshot;
class TimerSource;

// How a Tasks controller is run, fixed when it is made; every member may be left empty.
struct TasksOptions {
    // Where the roll-off timer and the fades wait; null: the event loop's timers.
    TimerSource* timers = nullptr;
    // Builds one list request; empty: the controller's own build. Runs on any thread. `stop`,
    // when given, is raised once a newer request of the view makes the build pointless: a
    // build that heeds it ends early with `stopped` set.
    std::function<BuiltList(const SearchRequest&, const IndexSnapshot&, const QDateTime&,
                            const std::atomic<bool>* stop)>
        builder = {};
    // Runs a build away from the interface thread and hands its result to `done` back on it;
    // empty: the thread pool. `done` does nothing once the controller is gone.
    std::function<void(std::function<BuiltList()> build, std::function<void(BuiltList)> done)>
        background = {};
};

}  // namespace quorlen
