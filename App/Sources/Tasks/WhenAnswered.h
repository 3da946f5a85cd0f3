#pragma once

#include "Model/OffThread.h"

#include <QFuture>
#include <QObject>

#include <utility>

namespace quorlen {

// Runs `handle` with the future's value on the interface thread, and never once the owner (an
// object of the interface thread) is gone.
template <class T, class Handle>
void whenAnswered(QFuture<T> future, QObject* owner, Handle handle)
{
    OffThread::answered(std::move(future), owner, std::move(handle));
}

}  // namespace quorlen
