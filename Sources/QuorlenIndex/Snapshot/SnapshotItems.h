#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "Snapshot/ItemCarry.h"
#include "Snapshot/ItemStepIterator.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quorlen {

// A snapshot's items, kept as runs of items that never change once made, each run shared by
// every snapshot (and the kept rows) that holds the same items of a file. A change of one file
// makes a new run for that file and a new list of runs; no other file's items are copied.
// Read like a list: an item's position counts across the runs, and finding it costs one look
// into a table of the items' addresses.
class SnapshotItems {
public:
    using Items = std::vector<IndexedItem>;
    using Run = std::shared_ptr<const Items>;
    // One run and the file it is of, as lists are made and patched: a file whose items are all
    // gone is named with no run. A run that is not a whole file's items (a list not made by
    // file) has the file of its items.
    struct FileRun {
        RootPath file;
        Run items;
    };

    class Iterator : public ItemStepIterator<Iterator, const IndexedItem* const*> {
    public:
        Iterator() = default;
        explicit Iterator(const IndexedItem* const* at) : ItemStepIterator(at) {}
        static const IndexedItem& read(const Iterator&, const IndexedItem* const* at)
        {
            return **at;
        }
    };
    using iterator = Iterator;
    using const_iterator = Iterator;
    using value_type = IndexedItem;
    using size_type = std::size_t;

    SnapshotItems() = default;
    // A list made in one piece: each stretch of one file's items becomes a run.
    explicit SnapshotItems(Items items);
    SnapshotItems(std::initializer_list<IndexedItem> items) : SnapshotItems(Items(items)) {}
    // Each file's own run, the files in (root, path) order, no run empty.
    static SnapshotItems fromRuns(std::vector<FileRun> runs);
    // `before` with the runs of the files in `changed` put in place of theirs: `changed` holds
    // each such file once, in (root, path) order, with its run now (none or empty when it has
    // no items left). Every other file's run, place and items are taken over as they stand,
    // so the cost is what changed plus a copy of the tables, never a look at every file. None
    // when `before` does not have one run per file in file order.
    static std::optional<SnapshotItems> patched(const SnapshotItems& before,
                                                const std::vector<FileRun>& changed);
    // This list made what `patched(*this, changed)` gives, in place: the tables are changed
    // where the files are and moved past them, not copied. For a list that no one else reads
    // yet (a copy made ahead for this). False, and the list left as it was, in the cases where
    // `patched` gives none.
    bool patch(const std::vector<FileRun>& changed);
    // A copy to `patch` later, its tables with room to grow by `more` items and files without
    // moving.
    SnapshotItems withRoom(std::size_t more) const;

    std::size_t size() const { return m_at.size(); }
    bool empty() const { return m_at.empty(); }
    const IndexedItem& operator[](std::size_t at) const { return *m_at[at]; }
    const IndexedItem& front() const { return *m_at.front(); }
    const IndexedItem& back() const { return *m_at.back(); }
    Iterator begin() const { return Iterator(m_at.data()); }
    Iterator end() const { return Iterator(m_at.data() + m_at.size()); }

    // The runs, none empty; each run's file is that of its items.
    const std::vector<Run>& itemRuns() const { return m_runs; }
    // The file of one of `itemRuns()`.
    static RootPath fileOf(const Run& run)
    {
        return RootPath{run->front().root, run->front().item.path};
    }
    // Where each file's items lie when each file has one run and the files come in (root, path)
    // order; none otherwise.
    const std::optional<std::vector<ItemCarry::Run>>& places() const { return m_places; }
    // The position of the item at `item` when it is one of these (not a copy); -1 otherwise.
    qsizetype positionOf(const IndexedItem* item) const;
    // The items copied into one list.
    Items toVector() const { return Items(begin(), end()); }

    // Lists are equal when they hold equal items in the same order, however they are split.
    bool operator==(const SnapshotItems& other) const;
    bool operator==(const Items& other) const;

private:
    void index();

    std::vector<Run> m_runs;
    std::vector<const IndexedItem*> m_at;
    std::optional<std::vector<ItemCarry::Run>> m_places;
    // The runs by address, for `positionOf`: made on first use, whichever thread asks first,
    // and shared by copies (which hold the same runs).
    struct Span {
        const IndexedItem* begin = nullptr;
        std::size_t count = 0;
        std::size_t position = 0;
    };
    struct Addresses {
        std::once_flag made;
        std::vector<Span> spans;
    };
    std::shared_ptr<Addresses> m_addresses = std::make_shared<Addresses>();
};

}  // namespace quorlen
