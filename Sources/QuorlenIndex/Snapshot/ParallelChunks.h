#pragma once

#include <QThread>

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace quorlen {

// Runs `work(index)` for every index below `count`, split into as many runs of neighbouring
// indices as there are cores to run them (the calling thread takes one), and returns when all
// are done. Below `least` indices everything runs on the calling thread: a thread costs more
// than a little work. Each index must write only what is its own, so that the result is the
// same whichever thread ran it.
template <class Work>
void inParallelChunks(std::size_t count, Work&& work, std::size_t least = 2048)
{
    const std::size_t cores = std::size_t(std::max(1, QThread::idealThreadCount()));
    const std::size_t runs = count < least ? 1 : std::min(cores, count / (least / 2));
    const auto run = [&](std::size_t part) {
        for (std::size_t index = count * part / runs, end = count * (part + 1) / runs; index < end;
             ++index)
            work(index);
    };
    if (runs <= 1) {
        run(0);
        return;
    }
    std::vector<std::jthread> others;
    others.reserve(runs - 1);
    for (std::size_t part = 1; part < runs; ++part) others.emplace_back(run, part);
    run(0);
}

}  // namespace quorlen
