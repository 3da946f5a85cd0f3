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

void FreedMemory::setUpAllocator()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 4);
    // Setting it also stops the C library from raising it.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
}

}  // namespace quorlen
