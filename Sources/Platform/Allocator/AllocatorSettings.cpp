// How jemalloc runs in a program linked with it: it reads this text once, as the program makes
// its first allocation, and it is never changed.
//
// Two arenas, shared by every thread. A walk has the service's thread and the thread pool making
// and freeing a block's worth at a time, and a snapshot's tables are made on one thread and let
// go on another: with an arena of its own for every thread (jemalloc gives four per processor by
// default), memory freed in one thread's arena waits there for that thread, and each arena keeps
// a high mark of its own. Each thread's own cache of small blocks keeps the two from contending.
//
// Pages left empty go back to the system as they empty, not some seconds later. As a launch
// settles, one list build after another makes and frees tens of megabytes on the pool's threads
// while the snapshot they read stays: with jemalloc's default delay, what each build freed was
// still resident while the next ones ran, and the launch's high mark held it on top of what was
// in use (a tenth of the mark on a workspace of 50,000 notes). The pages that are taken again at
// once are the small blocks' slabs, which stay in use; handing back the rest costs a system call
// per emptied run, on the thread that freed it: the interface's thread has an arena of its own
// that keeps them a while (FreedMemory::setUpAllocator), so that letting go of a list is no stall.
extern "C" {
// NOLINTNEXTLINE: the name, type and linkage are jemalloc's
extern const char* malloc_conf;
const char* malloc_conf = "narenas:2,dirty_decay_ms:0,muzzy_decay_ms:0";
}
