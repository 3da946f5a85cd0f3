// The program's allocation functions: large blocks come from LargeBlocks, the rest from the
// C library as before. Left out of sanitizer builds, which put their own in place to check
// every allocation.
#include "LargeBlocks.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUORLEN_OWN_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUORLEN_OWN_NEW 0
#endif
#endif
#ifndef QUORLEN_OWN_NEW
#define QUORLEN_OWN_NEW 1
#endif

#if QUORLEN_OWN_NEW

namespace {

void* allocate(std::size_t size) noexcept
{
    // Null here means a size LargeBlocks does not keep, or no room left there, and both fall
    // through to the heap. With its 64-byte header, 262,080 bytes is the smallest request it
    // takes, filling a block of 262,144.
    if (void* block = quorlen::LargeBlocks::take(size)) return block;
    // malloc(0) may return null, which the loop below would take for exhausted memory.
    return std::malloc(size ? size : 1);
}

void release(void* block) noexcept
{
    // The address alone decides where a block goes; null is refused there too and reaches free,
    // which ignores it.
    if (!quorlen::LargeBlocks::giveBack(block)) std::free(block);
}

void* allocateOrThrow(std::size_t size)
{
    for (;;) {
        if (void* block = allocate(size)) return block;
        // Read afresh on each pass, since a handler may install another one or none before it
        // returns.
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        // Goes through the throwing version so that the new handler still gets its turn; whatever
        // is thrown becomes null.
        return allocateOrThrow(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocateOrThrow(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept
{
    release(block);
}

void operator delete[](void* block) noexcept
{
    release(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    release(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    release(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    release(block);
}

#endif
