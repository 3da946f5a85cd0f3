#pragma once

// Marks a hand-over of data between threads that ThreadSanitizer cannot see for itself: one
// made through a library that is not built with it (Qt's futex-based locks, for one). The
// thread that hands over calls `handOver` after its last write; the thread that takes over
// calls `takeOver` before its first read, with the same address. Both compile to nothing in a
// build without ThreadSanitizer.

#if defined(__SANITIZE_THREAD__)
#define QUORLEN_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUORLEN_THREAD_SANITIZER 1
#endif
#endif

#ifdef QUORLEN_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace quorlen {

inline void handOver([[maybe_unused]] const void* token)
{
#ifdef QUORLEN_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(token));
#endif
}

inline void takeOver([[maybe_unused]] const void* token)
{
#ifdef QUORLEN_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(token));
#endif
}

}  // namespace quorlen
