#pragma once

namespace quorlen {

// How a walk spreads its work: reading, hashing, decoding, parsing and encoding run on
// `threads` threads (1: all on the caller's), and saves are written in blocks of up to
// `blockFiles` files or `blockMilliseconds` of work. Neither changes what is stored.
//
// Blocks are large because each commit writes to the log again every page it touched, above
// all the last pages of each table and index, which every block fills a little further: fewer,
// larger commits write each of them fewer times.
struct WalkTuning {
    int threads = 0;  // 0: one per core
    int blockFiles = 2000;
    int blockMilliseconds = 500;

    // Files go to the pool in chunks of this many, so handing them over costs little per file.
    static constexpr int chunkFiles = 16;
    // Chunks handed to the pool and not yet written, per thread, and at least a block's worth
    // in all: while the writer commits a block the pool goes on with the next one instead of
    // waiting for it. Also the bound on the parsed files held at once.
    static constexpr int chunksInFlightPerThread = 8;

    // How many chunks may be handed to the pool and not yet written.
    int chunksInFlight(int poolThreads) const
    {
        const int perThread = (poolThreads < 1 ? 1 : poolThreads) * chunksInFlightPerThread;
        const int block = (blockFiles + chunkFiles - 1) / chunkFiles;
        return perThread > block ? perThread : block;
    }
};

}  // namespace quorlen
