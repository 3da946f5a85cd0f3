#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>

namespace quorlen {

// What the process's resident memory is made of at one moment, in bytes: the kernel's count
// (the whole, its high mark, and its anonymous and file-backed parts), what the heap allocator
// hands out and keeps, and the large blocks kept apart from it (LargeBlocks). Resident
// anonymous memory beyond the allocator's resident pages and the large blocks' is neither's:
// thread stacks, and mappings made by libraries directly.
struct MemorySample {
    std::size_t resident = 0;      // VmRSS
    std::size_t highMark = 0;      // VmHWM
    std::size_t anonymous = 0;     // RssAnon
    std::size_t fileBacked = 0;    // RssFile
    std::size_t heapInUse = 0;     // jemalloc's stats.allocated (0 without jemalloc)
    std::size_t heapActive = 0;    // its stats.active: the pages of the blocks in use
    std::size_t heapResident = 0;  // its stats.resident: in use, kept dirty and its own
    std::size_t largeInUse = 0;    // LargeBlocks::inUseBytes
    std::size_t largeWarm = 0;     // LargeBlocks::warmBytes

    // The kernel's figures read from the text of /proc/self/status; the others left as they
    // are. A figure the text lacks stays 0.
    void readStatus(QByteArrayView status);

    // The figures now.
    static MemorySample now();

    // One line, in whole megabytes: "rss 412 hwm 475 anon 366 file 46 heap 208/230/273
    // large 181+15".
    QString describe() const;

    bool operator==(const MemorySample&) const = default;
};

}  // namespace quorlen
