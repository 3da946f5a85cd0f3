// Linked into the test programs of the ThreadSanitizer build only.
//
// QProcess starts its child the way vfork does: `clone` with CLONE_VM and CLONE_VFORK, so the
// child runs in the parent's memory, on the parent thread's own ThreadSanitizer state, until
// it calls exec. ThreadSanitizer's `clone` treats every child as a forked copy: in the child it
// runs its after-fork handling, which in a process with more than one thread tells that state
// to ignore from then on every read, write and synchronisation, in the hope that exec follows.
// The child does exec, but the state it changed is the parent thread's. That thread (the test's
// main thread, which runs git or the app's own processes) turns invisible to ThreadSanitizer
// for good: what it takes over from one thread is not passed on to the next, so a correct
// hand-over through it is reported as a race, and its own races are no longer seen.
//
// So a child that shares the parent's memory is started by the C library's own `clone`, past
// ThreadSanitizer's: it leaves the parent thread's state as it was, as the C library's own
// posix_spawn does. A child with memory of its own (a real fork) still goes through
// ThreadSanitizer's handling, which is right for it. A definition in the program takes
// precedence over the library's for every call, Qt's included.

#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// The C library's own entry point of `clone`, under the name ThreadSanitizer does not take over.
extern "C" int __clone(int (*fn)(void*), void* stack, int flags, void* arg, ...);

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) noexcept
{
    // The optional arguments are read as the C library reads them: those that `flags` does not
    // name are passed on and never used.
    va_list more;
    va_start(more, arg);
    auto* const parentTid = va_arg(more, pid_t*);
    void* const tls = va_arg(more, void*);
    auto* const childTid = va_arg(more, pid_t*);
    va_end(more);

    if ((flags & CLONE_VM) && !(flags & CLONE_THREAD))
        return __clone(fn, stack, flags, arg, parentTid, tls, childTid);

    using Definition = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto sanitizer = [] {
        void* found = dlsym(RTLD_NEXT, "clone");
        if (!found) {
            std::fprintf(stderr, "ThreadSanitizer's clone was not found\n");
            std::abort();
        }
        return reinterpret_cast<Definition>(found);
    }();
    return sanitizer(fn, stack, flags, arg, parentTid, tls, childTid);
}
