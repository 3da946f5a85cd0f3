// How jemalloc runs in a program linked with it: it reads this text once, as the program makes
// its first allocation, and it is never changed.
//
// Two arenas, shared by every thread. A walk has the service's thread and the thread pool making
// and freeing a block's worth at a time, and a snapshot's tables are made on one thread and let
// go on another: with an arena of its own for every thread (jemalloc gives four per processor by
// default), memory freed in one thread's arena waits there for that thread, and each arena keeps
// a high mark of its own. Each thread's own cache of small blocks keeps the two from contending.
extern "C" {
// NOLINTNEXTLINE: the name, type and linkage are jemalloc's
extern const char* malloc_conf;
const char* malloc_conf = "narenas:2";
}
