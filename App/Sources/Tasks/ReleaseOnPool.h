#pragma once

#include "WorkPool.h"

#include <QThreadPool>

#include <memory>
#include <utility>

namespace quorlen {

// Lets go of a hold of a built list: the last hold of a list of tens of thousands of rows frees
// them, and the snapshot items they point into, which on the interface thread would cost
// several milliseconds; so the last hold is let go of on the pool. Any other is let go of here.
template <class T>
void releaseOnPool(std::shared_ptr<T>&& held)
{
    std::shared_ptr<T> last = std::move(held);
    if (!last || last.use_count() > 1) return;
    WorkPool::instance()->start([last = std::move(last)]() mutable { last.reset(); });
}

}  // namespace quorlen
