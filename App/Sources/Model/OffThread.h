#pragma once

#include "WorkPool.h"

#include <QCoreApplication>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

namespace quorlen {

// The interface thread never waits on the disk: a read, listing, stat or write the interface
// makes itself runs here on a pool, and its answer comes back to the interface thread.
class OffThread final {
public:
    OffThread() = delete;

    // Runs `work` on `pool` (the work pool when none) and gives its answer as the future. A
    // pool of one thread runs the works it is given one after another, in the order given.
    template <class Work>
    static auto run(Work work, QThreadPool* pool = nullptr) -> QFuture<std::invoke_result_t<Work>>;

    // Runs `handle` with the future's value on the interface thread, and never once `owner` (an
    // object of the interface thread) is gone. The application object carries the
    // continuation: Qt's own continuation on a context object asserts when that object is gone
    // before the future finishes, and the owner is only looked at on its own thread, so it
    // cannot go while it is used.
    template <class T, class Handle>
    static void answered(QFuture<T> future, QObject* owner, Handle handle);

    // Runs `work` on the pool, then `handle` with its answer on the interface thread while
    // `owner` lives.
    template <class Work, class Handle>
    static void then(QObject* owner, Work work, Handle handle, QThreadPool* pool = nullptr)
    {
        answered(run(std::move(work), pool), owner, std::move(handle));
    }
};

template <class Work>
auto OffThread::run(Work work, QThreadPool* pool) -> QFuture<std::invoke_result_t<Work>>
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    (pool ? pool : WorkPool::instance())->start([work = std::move(work), promise]() mutable {
        if constexpr (std::is_void_v<Result>)
            work();
        else
            promise->addResult(work());
        promise->finish();
    });
    return future;
}

template <class T, class Handle>
void OffThread::answered(QFuture<T> future, QObject* owner, Handle handle)
{
    Q_ASSERT(owner && owner->thread() == QCoreApplication::instance()->thread());
    auto guard = QPointer<QObject>(owner);
    if constexpr (std::is_void_v<T>)
        future.then(QCoreApplication::instance(), [guard, handle = std::move(handle)]() mutable {
            if (guard) handle();
        });
    else
        future.then(QCoreApplication::instance(),
                    [guard, handle = std::move(handle)](T value) mutable {
                        if (guard) handle(std::move(value));
                    });
}

}  // namespace quorlen
