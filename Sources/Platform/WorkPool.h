#pragma once

class QThreadPool;

namespace quorlen {

// The pool the app's own work runs on: list builds, a snapshot's facts and search entries, the
// last holds of large lists let go of, small reads. Qt's own painting splits a large fill over
// Qt's global pool and waits for the pieces on the interface thread; were the app's long tasks
// queued there too, a paint would wait for a list build to end before the window could answer.
// Kept apart, the global pool is left to Qt, and a paint never waits behind the app's work.
namespace WorkPool {

// As many threads as the processors the app may run on, like the global pool. Drained as the
// application object goes, as the global pool is, so no task outlives what it posts to.
QThreadPool* instance();

}  // namespace WorkPool

}  // namespace quorlen
