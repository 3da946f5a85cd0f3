#include "FreedMemory.h"

#include "LargeBlocks.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorlen {

void FreedMemory::giveBack()
{
    LargeBlocks::release();
    giveBackHeap();
}

void FreedMemory::giveBackHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void FreedMemory::keepFewPools()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 4);
#endif
}

}  // namespace quorlen
