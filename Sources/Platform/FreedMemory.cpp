#include "FreedMemory.h"

#include "LargeBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/types.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// jemalloc's control call, present when the program is linked with it (see Allocator/): the
// C library's calls below then reach an allocator no one uses.
extern "C" int mallctl(const char* name, void* old, std::size_t* oldLength, void* value,
                       std::size_t length) __attribute__((weak));

namespace quorlen {

namespace {

bool onJemalloc()
{
    return mallctl != nullptr;
}

// A statistic of jemalloc's, in bytes, as of now.
std::size_t jemallocStatistic(const char* name)
{
    // Its statistics are those of the last "epoch": moving it on brings them up to date.
    std::uint64_t epoch = 1;
    std::size_t length = sizeof epoch;
    (void)mallctl("epoch", &epoch, &length, &epoch, length);
    std::size_t value = 0;
    length = sizeof value;
    if (mallctl(name, &value, &length, nullptr, 0) != 0) return 0;
    return value;
}

}  // namespace

void FreedMemory::giveBack()
{
    LargeBlocks::release();
    giveBackHeap();
}

void FreedMemory::giveBackHeap()
{
    if (onJemalloc()) {
        // Every arena's unused pages, dirty or already advised, back to the system; 4096 is
        // jemalloc's name for all arenas at once (MALLCTL_ARENAS_ALL).
        (void)mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
        return;
    }
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void FreedMemory::keepFreedPages()
{
    if (!onJemalloc()) return;
    unsigned arenas = 0;
    std::size_t length = sizeof arenas;
    if (mallctl("arenas.narenas", &arenas, &length, nullptr, 0) != 0) return;
    // Never, in jemalloc's terms; an arena not in use refuses it, which changes nothing.
    ssize_t never = -1;
    for (unsigned arena = 0; arena < arenas; ++arena) {
        const std::string dirty = "arena." + std::to_string(arena) + ".dirty_decay_ms";
        (void)mallctl(dirty.c_str(), nullptr, nullptr, &never, sizeof never);
    }
}

void FreedMemory::setUpAllocator()
{
    // jemalloc takes its settings from the program itself (Allocator/), all but one: the
    // thread that calls this, the interface's, gets an arena of its own whose emptied pages stay
    // for some seconds, as is jemalloc's default. Everywhere else pages go back to the system as
    // they empty, each run a system call on the thread that frees it; on the interface's thread,
    // which lets go of a whole list's rows at once, that would be a stall.
    if (onJemalloc()) {
        unsigned arena = 0;
        std::size_t length = sizeof arena;
        if (mallctl("arenas.create", &arena, &length, nullptr, 0) != 0) return;
        const std::string dirty = "arena." + std::to_string(arena) + ".dirty_decay_ms";
        ssize_t later = 10000;
        if (mallctl(dirty.c_str(), nullptr, nullptr, &later, sizeof later) != 0) return;
        (void)mallctl("thread.arena", nullptr, nullptr, &arena, sizeof arena);
        return;
    }
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 4);
    // Setting it also stops the C library from raising it.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
}

FreedMemory::Held FreedMemory::held()
{
    if (onJemalloc()) {
        const std::size_t allocated = jemallocStatistic("stats.allocated");
        const std::size_t resident = jemallocStatistic("stats.resident");
        return {allocated, resident > allocated ? resident - allocated : 0};
    }
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return {info.uordblks + info.hblkhd, info.fordblks};
#else
    return {};
#endif
}

}  // namespace quorlen
