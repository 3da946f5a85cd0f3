#pragma once

namespace quorlen {

// Memory the process freed but the allocator still holds. After a large short-lived structure
// goes (every stored row read at once, say), the C library keeps its pages for later
// allocations, so the process's resident size stays at its high mark; giving them back lets
// it fall to what is in use. Safe on any thread; it costs a pass over the heap, so it belongs
// after a large build, not after every small change.
namespace FreedMemory {

void giveBack();

}  // namespace FreedMemory

}  // namespace quorlen
