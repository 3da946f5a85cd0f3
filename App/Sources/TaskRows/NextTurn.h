#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace quorlen {

// Runs `run` on the event loop's next turn unless a run is already waiting, which `queued`
// (owned by `owner`) records: several asks in one turn run it once. Nothing runs once the owner
// is gone.
template <typename Run>
void onNextTurn(QObject* owner, bool& queued, Run run)
{
    if (queued) return;
    queued = true;
    QMetaObject::invokeMethod(
        owner,
        [&queued, run = std::move(run)] {
            queued = false;
            run();
        },
        Qt::QueuedConnection);
}

}  // namespace quorlen
