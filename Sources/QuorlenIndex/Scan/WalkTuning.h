#pragma once

namespace quorlen {

// How a walk spreads its work: reading, hashing, decoding, parsing and encoding run on
// `threads` threads (1: all on the caller's), and saves are written in blocks of up to
// `blockFiles` files or `blockMilliseconds` of work. Neither changes what is stored.
//
// Blocks are large because each commit writes to the log again every page it touched, above
// all the last pages of each table and index, which every block fills a little further: fewer,
// larger commits write each of them fewer times. Against blocks of 2,000 files, blocks of 4,000
// (about 9,000 items) write a third fewer pages again in a workspace's walk, for a few more
// megabytes of saves held at once.
struct WalkTuning {
    int threads = 0;  // 0: one per core
    int blockFiles = 4000;
    int blockMilliseconds = 500;

    // Files go to the pool in chunks of this many, so handing them over costs little per file.
    static constexpr int chunkFiles = 16;
    // Chunks handed to the pool and not yet written, per thread, and at least two blocks' worth
    // in all: while the writer commits one block, the pool still has the whole next one to read
    // instead of running dry halfway through the commit. Also the bound on the parsed files held
    // at once.
    static constexpr int chunksInFlightPerThread = 8;

    // Once every file is handed in, what waits is written in blocks of at least this many
    // whenever the pool has not yet read the next files: the commits overlap the pool's last
    // reads, and the one after the pool is done is small.
    int drainBlockFiles() const { return blockFiles / 4 > 1 ? blockFiles / 4 : 1; }

    // How many chunks may be handed to the pool and not yet written.
    int chunksInFlight(int poolThreads) const
    {
        const int perThread = (poolThreads < 1 ? 1 : poolThreads) * chunksInFlightPerThread;
        const int blocks = 2 * ((blockFiles + chunkFiles - 1) / chunkFiles);
        return perThread > blocks ? perThread : blocks;
    }
};

}  // namespace quorlen
