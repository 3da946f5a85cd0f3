#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <utility>

namespace quorlen {

// Runs `handle` with the future's value on the owner's thread, and never once the owner is
// gone. Unlike a continuation bound to a context object, an owner destroyed while the answer
// is still on its way (or a future cancelled then) is simply passed over.
template <class T, class Handle>
void whenAnswered(QFuture<T> future, QObject* owner, Handle handle)
{
    QPointer<QObject> guard(owner);
    future.then(QtFuture::Launch::Sync, [guard, handle = std::move(handle)](T value) mutable {
        if (!guard) return;
        if (QThread::currentThread() == guard->thread()) {
            handle(std::move(value));
            return;
        }
        QMetaObject::invokeMethod(
            guard.data(), [guard, handle = std::move(handle), value = std::move(value)]() mutable {
                if (guard) handle(std::move(value));
            });
    });
}

}  // namespace quorlen
