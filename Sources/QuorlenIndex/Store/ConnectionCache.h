#pragma once

#include "Store/Database.h"
#include "Store/DatabaseQueue.h"

#include <QtGlobal>

#include <optional>
#include <utility>

namespace quorlen {

// The page cache of the connection that writes the index. Its pages are held until the
// connection closes, so its size is what every change touched, held for good: a change of a
// few files touches a few pages, a walk's blocks of saves (or a read of every item row) touch
// the upper pages of the item and seen-mark indexes over and over. It is kept small, and made
// large only while such a walk or read runs.
namespace ConnectionCache {

// Sizes as `PRAGMA cache_size` takes them (negative: in KiB).
inline constexpr qint64 everyday = -4096;
// Room for the pages a walk's blocks of saves touch: with less, a large save reads the upper
// pages of the item and seen-mark indexes back from the system again and again.
inline constexpr qint64 walking = -16384;
// SQLite's own default, for a scan whose pages no one needs again.
inline constexpr qint64 scanning = -2000;

// The connection's cache size; none when it cannot be read.
std::optional<qint64> size(Database& db);
// Sets the connection's cache size (a smaller one lets go of the pages beyond it); failing to
// changes nothing read.
void setSize(Database& db, qint64 size);

// Runs `read` with the cache at `size`, and puts it back as it was once the read ends: for a
// read that passes every page of a large table through the cache once (every file's stamp or
// path, say), whose pages no later save needs.
template <class Read>
auto runWith(Database& db, qint64 size, Read&& read)
{
    const std::optional<qint64> before = ConnectionCache::size(db);
    if (before) setSize(db, size);
    auto result = std::forward<Read>(read)();
    if (before) setSize(db, *before);
    return result;
}

// The cache of `queue`'s connection at `size` for as long as this lives, and as it was after:
// for a walk, or a read of every row, that touches the same upper index pages over and over.
class Widened {
public:
    Widened(DatabaseQueue& queue, qint64 size);
    ~Widened();
    Widened(const Widened&) = delete;
    Widened& operator=(const Widened&) = delete;

private:
    DatabaseQueue& m_queue;
    std::optional<qint64> m_before;
};

}  // namespace ConnectionCache

}  // namespace quorlen
