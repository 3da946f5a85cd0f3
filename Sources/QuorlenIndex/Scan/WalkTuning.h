#pragma once

namespace quorlen {

// How a walk spreads its work: reading, hashing, decoding, parsing and encoding run on
// `threads` threads (1: all on the caller's), and saves are written in blocks of up to
// `blockFiles` files or `blockMilliseconds` of work. Neither changes what is stored.
struct WalkTuning {
    int threads = 0;  // 0: one per core
    int blockFiles = 500;
    int blockMilliseconds = 250;

    // Files go to the pool in chunks of this many, so handing them over costs little per file.
    static constexpr int chunkFiles = 16;
    // Chunks handed to the pool and not yet written, per thread: enough to keep every thread
    // busy while the writer commits a block, and a bound on the parsed files held at once.
    static constexpr int chunksInFlightPerThread = 8;
};

}  // namespace quorlen
