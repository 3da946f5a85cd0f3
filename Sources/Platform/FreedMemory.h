#pragma once

#include <cstddef>

namespace quorlen {

// Memory the process freed but the allocator still holds. After a large short-lived structure
// goes (every stored row read at once, say), the C library keeps its pages for later
// allocations, so the process's resident size stays at its high mark; giving them back lets
// it fall to what is in use. Safe on any thread; it costs a pass over the heap, so it belongs
// after a large build, not after every small change. The large blocks kept warm apart from the
// heap (LargeBlocks) go back too.
namespace FreedMemory {

void giveBack();
// The same for the allocator's pools alone: the large blocks kept warm stay, for the tables of
// the changes that come next, which take blocks of the same sizes again at once. (Given back
// too, their pages would each fault in afresh on the next changes.)
void giveBackHeap();

// From now on what is freed stays with the allocator rather than going back to the system as it
// empties: for a process that is ending, which frees everything it holds at once, and would
// otherwise hand its pages back a run at a time, each run a system call, as it goes.
void keepFreedPages();

// Sets the C library's allocator up for a process that builds and frees a snapshot's worth at a
// time; a program linked with jemalloc brings its settings with it (Allocator/), and this only
// gives the calling thread (the interface's) an arena that keeps its emptied pages a while.
// Call at the start of `main`, on the main thread, before any thread starts.
//
// It keeps the allocator to four pools, shared by every thread: the main thread, the service's
// thread and two builds at once each find one free most of the time. By default the C library
// gives each thread that allocates at once a pool of its own (up to eight per processor), and
// memory freed into a pool is kept there for that pool's later allocations: with a snapshot's
// worth made on the thread pool and freed on the service's thread, every pool keeps a high mark
// of its own.
//
// And it maps every block of a quarter of a megabyte and up on its own, as the large blocks
// made with `new` are kept apart already, so that such a block's pages go back to the system
// the moment it is freed. The C library does so only from a size it raises as large blocks are
// freed (up to 32 MB): past that, the large arrays a full build passes through (rows, texts,
// tables) land in the pools, and what they leave there when freed stays resident, on another
// thread's pool than the one that builds next, until the next give-back.
void setUpAllocator();

// What the allocator's blocks hold now, and what it keeps resident for later allocations, in
// bytes (the large blocks kept apart not counted): for measuring, not for deciding.
struct Held {
    std::size_t inUse = 0;
    std::size_t kept = 0;
};
Held held();

}  // namespace FreedMemory

}  // namespace quorlen
