#include "LargeBlocks.h"

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

namespace quorlen {

namespace {

// Every block starts with this, so that a freed block's class is known from its address alone.
struct alignas(64) Header {
    std::uint32_t sizeClass;
    Header* next;  // in its class's list while freed
};

// Classes of four sizes per doubling, from a quarter of a megabyte: a block wastes at most a
// quarter of its size, and only pages that were written are resident.
constexpr std::size_t kSmallest = std::size_t(256) << 10;
constexpr std::size_t kDoublings = 12;
constexpr std::size_t kClasses = kDoublings * 4;
// Address room set aside once; it costs no memory until blocks are cut from it.
constexpr std::size_t kReserved = std::size_t(64) << 30;
// Freed blocks kept resident for the next table of their size; more than this goes back to
// the system as soon as it is freed. About what the tables that one change replaces take on a
// workspace of 100,000 items: a full read frees more than that while it builds, and whatever
// it kept warm beyond the next change's tables only added to its height.
constexpr std::size_t kKeepWarm = std::size_t(20) << 20;

constexpr std::size_t classBytes(std::size_t sizeClass)
{
    return (kSmallest << (sizeClass / 4)) / 4 * (4 + sizeClass % 4);
}

// Where the reserved room starts, once it is set aside: every freed address is compared with it,
// so it is read without taking the pool's lock or building the pool.
std::atomic<char*> g_room = nullptr;

bool inRoom(const void* block)
{
    const char* begin = g_room.load(std::memory_order_acquire);
    const char* at = static_cast<const char*>(block);
    return begin && at >= begin && at < begin + kReserved;
}

class Pool {
public:
    void* take(std::size_t size)
    {
        if (size > classBytes(kClasses - 1) - sizeof(Header)) return nullptr;
        const std::size_t needed = size + sizeof(Header);
        if (needed < kSmallest) return nullptr;
        std::size_t sizeClass = 0;
        while (classBytes(sizeClass) < needed) ++sizeClass;
        const std::size_t bytes = classBytes(sizeClass);
        std::lock_guard lock(m_lock);
        Header* block = nullptr;
        if (Header*& warm = m_warm[sizeClass]) {
            block = warm;
            warm = block->next;
            m_warmBytes -= bytes;
        } else {
            // The block's pages are new to the process: warm blocks of other sizes give back
            // as much first, so that what is kept warm never adds to the height of a build
            // that needs blocks of sizes it does not hold.
            coolOthers(bytes);
            if (Header*& cold = m_cold[sizeClass]) {
                block = cold;
                cold = block->next;
            } else {
                block = cut(bytes);
                if (!block) return nullptr;
                block->sizeClass = std::uint32_t(sizeClass);
            }
        }
        m_inUse += bytes;
        block->next = nullptr;
        return block + 1;
    }

    bool giveBack(void* given)
    {
        Header* block = static_cast<Header*>(given) - 1;
        std::lock_guard lock(m_lock);
        const std::size_t bytes = classBytes(block->sizeClass);
        m_inUse -= bytes;
        if (m_warmBytes + bytes <= kKeepWarm) {
            block->next = m_warm[block->sizeClass];
            m_warm[block->sizeClass] = block;
            m_warmBytes += bytes;
            return true;
        }
        cool(block, bytes);
        return true;
    }

    void release()
    {
        std::lock_guard lock(m_lock);
        for (std::size_t sizeClass = 0; sizeClass < kClasses; ++sizeClass) {
            while (Header* block = m_warm[sizeClass]) {
                m_warm[sizeClass] = block->next;
                cool(block, classBytes(sizeClass));
            }
        }
        m_warmBytes = 0;
    }

    std::size_t inUseBytes()
    {
        std::lock_guard lock(m_lock);
        return m_inUse;
    }

    std::size_t warmBytes()
    {
        std::lock_guard lock(m_lock);
        return m_warmBytes;
    }

private:
    // A new block cut from the reserved room, which is set aside on first use; null once the
    // room is used up or cannot be had.
    Header* cut(std::size_t bytes)
    {
        if (!m_tried) {
            m_tried = true;
            void* room = mmap(nullptr, kReserved, PROT_NONE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (room != MAP_FAILED) {
                m_next = static_cast<char*>(room);
                m_end = m_next + kReserved;
                g_room.store(m_next, std::memory_order_release);
            }
        }
        if (!m_next || std::size_t(m_end - m_next) < bytes) return nullptr;
        if (mprotect(m_next, bytes, PROT_READ | PROT_WRITE) != 0) return nullptr;
        auto* block = reinterpret_cast<Header*>(m_next);
        m_next += bytes;
        return block;
    }

    // Hands warm blocks back, the largest first, until `bytes` or all of them are.
    void coolOthers(std::size_t bytes)
    {
        std::size_t cooled = 0;
        for (std::size_t sizeClass = kClasses; sizeClass-- > 0 && cooled < bytes;) {
            const std::size_t size = classBytes(sizeClass);
            while (cooled < bytes) {
                Header* block = m_warm[sizeClass];
                if (!block) break;
                m_warm[sizeClass] = block->next;
                m_warmBytes -= size;
                cool(block, size);
                cooled += size;
            }
        }
    }

    // Hands the block's pages back, all but its header's, and lists it as cold: its next use
    // finds zeroed pages.
    void cool(Header* block, std::size_t bytes)
    {
        const std::size_t page = 4096;
        madvise(reinterpret_cast<char*>(block) + page, bytes - page, MADV_DONTNEED);
        block->next = m_cold[block->sizeClass];
        m_cold[block->sizeClass] = block;
    }

    std::mutex m_lock;
    bool m_tried = false;
    char* m_end = nullptr;
    char* m_next = nullptr;
    std::array<Header*, kClasses> m_warm{};
    std::array<Header*, kClasses> m_cold{};
    std::size_t m_warmBytes = 0;
    std::size_t m_inUse = 0;
};

// Never destroyed: blocks may be freed by static destructors that run after any of ours.
Pool& pool()
{
    alignas(Pool) static unsigned char storage[sizeof(Pool)];
    static Pool* made = new (storage) Pool;
    return *made;
}

}  // namespace

void* LargeBlocks::take(std::size_t size)
{
    if (size < kSmallest - sizeof(Header)) return nullptr;
    return pool().take(size);
}

bool LargeBlocks::giveBack(void* block)
{
    return inRoom(block) && pool().giveBack(block);
}

void LargeBlocks::release()
{
    pool().release();
}

std::size_t LargeBlocks::inUseBytes()
{
    return pool().inUseBytes();
}

std::size_t LargeBlocks::warmBytes()
{
    return pool().warmBytes();
}

}  // namespace quorlen
