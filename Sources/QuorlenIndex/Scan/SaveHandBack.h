#pragma once

#include "Store/FileSave.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace quorlen {

// Written saves handed back to the threads that made them, to be let go there. Memory let go on
// another thread than the one that took it waits for the lock of that thread's allocator, and a
// pool that let go of the blocks its own threads had made spent about a tenth of a walk asleep
// on those locks, each thread waiting for the other.
class SaveHandBack {
public:
    SaveHandBack() = default;
    SaveHandBack(const SaveHandBack&) = delete;
    SaveHandBack& operator=(const SaveHandBack&) = delete;
    // What no thread took back is let go with it.
    ~SaveHandBack() = default;

    // On the thread that met the files: keeps each save for the thread that made it, but for
    // its path, which is let go at once.
    void hand(std::vector<FileSave>&& saves);
    // On a thread that makes saves: lets go of those handed back to it.
    void letGoOfMine();

private:
    std::mutex m_lock;
    std::vector<std::pair<std::thread::id, std::vector<FileSave>>> m_waiting;
};

}  // namespace quorlen
