#pragma once

#include <cstddef>

namespace quorlen {

// Large blocks (a quarter of a megabyte and up) kept apart from the C library's heap and reused
// from one use to the next. A snapshot's tables (item addresses, file lists, per-item facts) are
// made anew on every change and freed on the next; in the C library's pools the small, long-lived
// allocations made between two changes land in the freed tables' room, so each change's tables
// need fresh memory and the process grows with every edit. Here a block is only ever reused for a
// block of its size class, so a freed table's room waits for the next table of its size.
// Blocks freed beyond what is worth keeping warm are handed back to the system at once, and
// warm blocks of other sizes are handed back before a block needs pages the process does not
// hold: kept warm, they stand in for new pages and never add to the process's height.
// Safe on any thread.
namespace LargeBlocks {

// A block of at least `size` bytes, aligned for any type; null when `size` is not one this keeps
// (too small or too large) or no room is left, so that the caller takes it from the heap.
void* take(std::size_t size);

// Takes back `block` when it is one of these and returns true; false (and nothing done) for any
// other address, including null.
bool giveBack(void* block);

// Hands every block kept warm back to the system; they stay reserved for later use.
void release();

// How many bytes of blocks are taken (their whole size classes).
std::size_t inUseBytes();

// How many bytes of freed blocks are kept ready for reuse (resident).
std::size_t warmBytes();

}  // namespace LargeBlocks

}  // namespace quorlen
