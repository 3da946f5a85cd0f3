#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QObject>
#include <QPointer>

#include <utility>

namespace quorlen {

// Runs `handle` with the future's value on the interface thread, and never once the owner (an
// object of the interface thread) is gone. The application object carries the continuation:
// Qt's own continuation on a context object asserts when that object is gone before the future
// finishes, and the owner is only looked at on its own thread, so it cannot go while it is used.
template <class T, class Handle>
void whenAnswered(QFuture<T> future, QObject* owner, Handle handle)
{
    Q_ASSERT(owner && owner->thread() == QCoreApplication::instance()->thread());
    future.then(QCoreApplication::instance(),
                [guard = QPointer<QObject>(owner), handle = std::move(handle)](T value) mutable {
                    if (guard) handle(std::move(value));
                });
}

}  // namespace quorlen
