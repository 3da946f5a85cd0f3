#pragma once

namespace quorlen {

// How a walk spreads its work: reading, hashing, decoding, parsing and encoding run on
// `threads` threads (1: all on the caller's), and saves are written in blocks of up to
// `blockFiles` files or `blockMilliseconds` of work. Neither changes what is stored.
struct WalkTuning {
    int threads = 0;  // 0: one per core
    int blockFiles = 500;
    int blockMilliseconds = 250;
};

}  // namespace quorlen
