#include "MemorySample.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

constexpr std::size_t kMB = std::size_t(1) << 20;

}  // namespace

// The kernel's figures are read by their names alone, in kilobytes; a field missing or spelt
// otherwise leaves its figure at 0, and the allocator's figures are left as they were.
TEST(MemorySample, ReadsTheKernelsFiguresFromTheStatusText)
{
    struct Case {
        const char* status;
        MemorySample expected;
    };
    const Case cases[] = {
        {"Name:\tquorlen\nVmHWM:\t  486400 kB\nVmRSS:\t  421888 kB\nRssAnon:\t  374784 kB\n"
         "RssFile:\t   47104 kB\nRssShmem:\t    1024 kB\n",
         {.resident = 412 * kMB,
          .highMark = 475 * kMB,
          .anonymous = 366 * kMB,
          .fileBacked = 46 * kMB,
          .heapInUse = 7}},
        // The last line without its end of line; a longer name that starts alike is not it.
        {"VmRSSX:\t 1 kB\nVmRSS:\t 2048 kB", {.resident = 2 * kMB, .heapInUse = 7}},
        {"VmRSS: lots\nVmHWM:\t 1024 MB\n", {.heapInUse = 7}},
        {"", {.heapInUse = 7}},
    };
    for (const Case& c : cases) {
        MemorySample sample;
        sample.heapInUse = 7;
        sample.readStatus(c.status);
        EXPECT_EQ(sample, c.expected) << c.status;
    }
}

// A line names each figure in whole megabytes, rounded; the process's own figures now are
// there (a test process has a resident size).
TEST(MemorySample, DescribesEachFigureInMegabytes)
{
    const MemorySample sample{.resident = 412 * kMB,
                              .highMark = 475 * kMB + kMB / 2,
                              .anonymous = 366 * kMB,
                              .fileBacked = 46 * kMB - kMB / 4,
                              .heapInUse = 208 * kMB,
                              .heapActive = 230 * kMB,
                              .heapResident = 273 * kMB,
                              .largeInUse = 181 * kMB,
                              .largeWarm = 15 * kMB};
    EXPECT_EQ(sample.describe(),
              QStringLiteral("rss 412 hwm 476 anon 366 file 46 heap 208/230/273 large 181+15"));
    const MemorySample now = MemorySample::now();
    EXPECT_GT(now.resident, 0u);
    EXPECT_GE(now.highMark, now.resident);
}
