#include "LargeBlocks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

constexpr std::size_t kMB = std::size_t(1) << 20;

bool filledWith(const void* block, std::size_t size, unsigned char value)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t at = 0; at < size; at += 997)
        if (bytes[at] != value) return false;
    return bytes[size - 1] == value;
}

}  // namespace

// Small and huge sizes are left to the heap; addresses that are not blocks are refused without
// being read.
TEST(LargeBlocks, LeavesOtherSizesAndAddressesToTheHeap)
{
    EXPECT_EQ(LargeBlocks::take(0), nullptr);
    EXPECT_EQ(LargeBlocks::take(64 * 1024), nullptr);
    EXPECT_EQ(LargeBlocks::take(std::size_t(4) << 30), nullptr);
    EXPECT_FALSE(LargeBlocks::giveBack(nullptr));
    void* heap = std::malloc(16);
    EXPECT_FALSE(LargeBlocks::giveBack(heap));
    std::free(heap);
    int onStack = 0;
    EXPECT_FALSE(LargeBlocks::giveBack(&onStack));
}

// A freed block waits warm for the next block of its size class and is reused as it stands;
// a block of another class is not given it. Released blocks are reused too.
TEST(LargeBlocks, ReusesAFreedBlockForTheNextOfItsSize)
{
    LargeBlocks::release();
    void* other = LargeBlocks::take(kMB / 2);
    ASSERT_NE(other, nullptr);
    void* first = LargeBlocks::take(3 * kMB);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % alignof(std::max_align_t), 0u);
    std::memset(first, 0x5a, 3 * kMB);
    EXPECT_TRUE(LargeBlocks::giveBack(first));
    EXPECT_GE(LargeBlocks::warmBytes(), 3 * kMB);

    EXPECT_TRUE(LargeBlocks::giveBack(other));
    void* smaller = LargeBlocks::take(kMB / 2);
    EXPECT_EQ(smaller, other);
    void* again = LargeBlocks::take(3 * kMB + 100000);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(filledWith(again, 3 * kMB, 0x5a));
    EXPECT_TRUE(LargeBlocks::giveBack(again));
    EXPECT_TRUE(LargeBlocks::giveBack(smaller));

    LargeBlocks::release();
    EXPECT_EQ(LargeBlocks::warmBytes(), 0u);
    void* cooled = LargeBlocks::take(3 * kMB);
    EXPECT_EQ(cooled, first);
    std::memset(cooled, 0x33, 3 * kMB);
    EXPECT_TRUE(filledWith(cooled, 3 * kMB, 0x33));
    EXPECT_TRUE(LargeBlocks::giveBack(cooled));
}

// A block of a size none is kept warm for needs new pages: warm blocks of other sizes are
// handed back for it first, so what is kept warm never adds to the height. The one handed back
// is still reused for its size, its pages fresh.
TEST(LargeBlocks, HandsWarmBlocksBackBeforeANewBlockNeedsPages)
{
    LargeBlocks::release();
    void* large = LargeBlocks::take(4 * kMB);
    ASSERT_NE(large, nullptr);
    std::memset(large, 0x5a, 4 * kMB);
    EXPECT_TRUE(LargeBlocks::giveBack(large));
    EXPECT_GE(LargeBlocks::warmBytes(), 4 * kMB);

    void* needing = LargeBlocks::take(kMB);
    ASSERT_NE(needing, nullptr);
    EXPECT_NE(needing, large);
    EXPECT_EQ(LargeBlocks::warmBytes(), 0u);
    void* again = LargeBlocks::take(4 * kMB);
    EXPECT_EQ(again, large);
    // Past the page that holds its header, which stays.
    constexpr std::size_t kPage = 4096;
    EXPECT_TRUE(filledWith(static_cast<char*>(again) + kPage, 4 * kMB - kPage, 0));
    EXPECT_TRUE(LargeBlocks::giveBack(again));
    EXPECT_TRUE(LargeBlocks::giveBack(needing));
    LargeBlocks::release();
}

// However many blocks are freed at once, only so much is kept warm; the rest is handed back
// and still reusable.
TEST(LargeBlocks, KeepsABoundedAmountWarm)
{
    LargeBlocks::release();
    std::vector<void*> blocks;
    for (int i = 0; i < 24; ++i) {
        void* block = LargeBlocks::take(4 * kMB);
        ASSERT_NE(block, nullptr);
        std::memset(block, i, 4 * kMB);
        blocks.push_back(block);
    }
    for (void* block : blocks) EXPECT_TRUE(LargeBlocks::giveBack(block));
    EXPECT_GT(LargeBlocks::warmBytes(), 0u);
    EXPECT_LE(LargeBlocks::warmBytes(), 32 * kMB);
    for (void*& block : blocks) {
        block = LargeBlocks::take(4 * kMB);
        ASSERT_NE(block, nullptr);
    }
    for (void* block : blocks) EXPECT_TRUE(LargeBlocks::giveBack(block));
    LargeBlocks::release();
}

// Threads taking and freeing blocks at once each keep their own block's contents.
TEST(LargeBlocks, ThreadsEachGetBlocksOfTheirOwn)
{
    std::vector<std::thread> threads;
    std::vector<int> bad(4, 0);
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([thread, &bad] {
            for (int round = 0; round < 50; ++round) {
                const std::size_t size = kMB / 2 + std::size_t(thread) * 300000;
                void* block = LargeBlocks::take(size);
                if (!block) {
                    ++bad[std::size_t(thread)];
                    continue;
                }
                std::memset(block, thread + 1, size);
                if (!filledWith(block, size, static_cast<unsigned char>(thread + 1)))
                    ++bad[std::size_t(thread)];
                LargeBlocks::giveBack(block);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(bad, std::vector<int>(4, 0));
}
