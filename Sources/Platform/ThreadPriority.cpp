#include "ThreadPriority.h"

#include <sys/resource.h>

namespace quorlen {

void ThreadPriority::lowerForHelperWork()
{
    // On Linux a niceness belongs to each thread, and process 0 names the calling one. Raising
    // it past where it already is only ever lowers the thread's share, so a failure changes
    // nothing but the speed.
    if (getpriority(PRIO_PROCESS, 0) < helperNiceness)
        (void)setpriority(PRIO_PROCESS, 0, helperNiceness);
}

}  // namespace quorlen
