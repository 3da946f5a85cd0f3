/*
 * Builds and patches a list of items held as shared runs, beside a flat table of item addresses
 * and, when each file has one run in file order, a table of where each file's items lie. The
 * constructor and fromRuns fill the runs and let index derive both tables, while patched and patch
 * rework the tables around the files that changed. Where places exist, run n and place n must
 * describe the same items. positionOf goes from address back to position through a lookup built on
 * first use.
 */
#include "Snapshot/SnapshotItems.h"

#include <algorithm>
#include <functional>

namespace quorlen {

SnapshotItems::SnapshotItems(Items items)
{
    // The common case, a list already in runs of one file each, splits without copying an
    // item twice: the stretches are moved out of the list.
    const auto sameFile = [](const IndexedItem& a, const IndexedItem& b) {
        return RootPath::sameText(a.item.path, b.item.path) && RootPath::sameText(a.root, b.root);
    };
    // Each item is compared with the first of its stretch, so a file whose items stand apart gets
    // several runs: files A, A, B, A give runs of 2, 1 and 1 items, and index then keeps no
    // places.
    for (size_t begin = 0; begin < items.size();) {
        size_t end = begin + 1;
        while (end < items.size() && sameFile(items[end], items[begin])) ++end;
        const auto first = items.begin() + qsizetype(begin);
        const auto last = items.begin() + qsizetype(end);
        m_runs.push_back(std::make_shared<const Items>(std::make_move_iterator(first),
                                                       std::make_move_iterator(last)));
        begin = end;
    }
    index();
}

SnapshotItems SnapshotItems::fromRuns(std::vector<FileRun> runs)
{
    // A run must have items because index and fileOf read its front one. Files out of order are
    // accepted, but leave the list without places, so it cannot be patched.
    Q_ASSERT(std::ranges::all_of(
        runs, [](const FileRun& run) { return run.items && !run.items->empty(); }));
    SnapshotItems made;
    made.m_runs.reserve(runs.size());
    for (FileRun& run : runs) {
        Q_ASSERT(fileOf(run.items) == run.file);
        made.m_runs.push_back(std::move(run.items));
    }
    made.index();
    return made;
}

std::optional<SnapshotItems> SnapshotItems::patched(const SnapshotItems& before,
                                                    const std::vector<FileRun>& changed)
{
    if (!before.m_places) return std::nullopt;
    const std::vector<ItemCarry::Run>& places = *before.m_places;
    Q_ASSERT(places.size() == before.m_runs.size());
    SnapshotItems made;
    std::vector<ItemCarry::Run> madePlaces;
    made.m_runs.reserve(before.m_runs.size() + changed.size());
    madePlaces.reserve(places.size() + changed.size());
    size_t count = before.m_at.size();
    for (const FileRun& run : changed)
        if (run.items) count += run.items->size();
    made.m_at.reserve(count);

    // The earlier runs [next, end), their places moved by what changed before them.
    size_t next = 0;
    const auto takeTo = [&](size_t end) {
        if (end <= next) return;
        const std::uint32_t from = places[next].begin;
        const std::uint32_t to = places[end - 1].end;
        const auto begin = std::uint32_t(made.m_at.size());
        made.m_runs.insert(made.m_runs.end(), before.m_runs.begin() + qsizetype(next),
                           before.m_runs.begin() + qsizetype(end));
        // With A at [0, 2) and B at [2, 5), a new run of 3 items for A makes from 2 and begin 3,
        // so B lands at [3, 6). The item addresses are copied unchanged, since the runs themselves
        // are shared.
        for (size_t run = next; run < end; ++run)
            madePlaces.push_back({places[run].first, places[run].begin - from + begin,
                                  places[run].end - from + begin});
        made.m_at.insert(made.m_at.end(), before.m_at.begin() + qsizetype(from),
                         before.m_at.begin() + qsizetype(to));
        next = end;
    };
    const RootPath* last = nullptr;
    for (const FileRun& run : changed) {
        // Each changed file once, in file order: its run goes where its place is.
        if (last && !(*last < run.file)) return std::nullopt;
        last = &run.file;
        const auto at = std::lower_bound(
            places.begin() + qsizetype(next), places.end(), run.file,
            [](const ItemCarry::Run& place, const RootPath& file) { return (place <=> file) < 0; });
        takeTo(size_t(at - places.begin()));
        // When the file had a run, stepping past it drops it from the result; otherwise next
        // already points at the file that follows, which is still to be taken.
        if (at != places.end() && at->sameFile(run.file)) next = size_t(at - places.begin()) + 1;
        if (!run.items || run.items->empty()) continue;
        Q_ASSERT(fileOf(run.items) == run.file);
        const auto begin = std::uint32_t(made.m_at.size());
        for (const IndexedItem& item : *run.items) made.m_at.push_back(&item);
        made.m_runs.push_back(run.items);
        madePlaces.push_back({&run.items->front(), begin, std::uint32_t(made.m_at.size())});
    }
    takeTo(places.size());
    made.m_places = std::move(madePlaces);
    return made;
}

SnapshotItems SnapshotItems::withRoom(std::size_t more) const
{
    SnapshotItems copy;
    // Room is reserved before the assignments, which keep a capacity that is already large enough.
    copy.m_runs.reserve(m_runs.size() + more);
    copy.m_runs = m_runs;
    copy.m_at.reserve(m_at.size() + more);
    copy.m_at = m_at;
    if (m_places) {
        copy.m_places.emplace().reserve(m_places->size() + more);
        *copy.m_places = *m_places;
    }
    copy.m_addresses = m_addresses;
    return copy;
}

bool SnapshotItems::patch(const std::vector<FileRun>& changed)
{
    if (!m_places) return false;
    // The whole order is checked before the first write, so a refusal leaves the list as it was;
    // patched can check as it goes because it fills a separate list.
    for (size_t at = 1; at < changed.size(); ++at)
        if (!(changed[at - 1].file < changed[at].file)) return false;
    std::vector<ItemCarry::Run>& places = *m_places;
    // Each changed file's run put in, replaced or taken out where its place is, and the places
    // after it moved by as many items as it gained or lost.
    bool touched = false;
    size_t next = 0;
    for (const FileRun& run : changed) {
        const auto at = std::lower_bound(
            places.begin() + qsizetype(next), places.end(), run.file,
            [](const ItemCarry::Run& place, const RootPath& file) { return (place <=> file) < 0; });
        const auto place = size_t(at - places.begin());
        const bool had = at != places.end() && at->sameFile(run.file);
        const bool has = run.items && !run.items->empty();
        // A run put in or replaced is stepped over; after a removal the following file slides into
        // this place, so the search goes on from here.
        next = place + (has ? 1 : 0);
        if (!had && !has) continue;
        // Only a change of runs calls for a new address lookup at the end. It is replaced rather
        // than cleared, because copies may share the old one and a once_flag cannot be reset.
        touched = true;
        // Where the file's items lie in the list: from its place's begin (or the next file's,
        // already moved by the changes before it), or at the end.
        const std::uint32_t begin =
            place < places.size() ? places[place].begin : std::uint32_t(m_at.size());
        const std::uint32_t end = had ? places[place].end : begin;
        std::vector<const IndexedItem*> items;
        if (has) {
            items.reserve(run.items->size());
            for (const IndexedItem& item : *run.items) items.push_back(&item);
        }
        const auto from = m_at.begin() + qsizetype(begin);
        // Slots that old and new items both fill are overwritten, and only the difference is
        // inserted or erased: a file at [2, 5) that now has 4 items gets 3 overwritten, 1 inserted
        // at 5, and a shift of 1 for the files after it.
        const size_t common = std::min(items.size(), size_t(end - begin));
        std::copy_n(items.begin(), common, from);
        if (items.size() > common)
            m_at.insert(from + qsizetype(common), items.begin() + qsizetype(common), items.end());
        else
            m_at.erase(from + qsizetype(common), from + qsizetype(end - begin));
        Q_ASSERT(!has || fileOf(run.items) == run.file);
        const ItemCarry::Run sized{has ? &run.items->front() : nullptr, begin,
                                   begin + std::uint32_t(items.size())};
        if (had && has) {
            places[place] = sized;
            m_runs[place] = run.items;
        } else if (has) {
            places.insert(at, sized);
            m_runs.insert(m_runs.begin() + qsizetype(place), run.items);
        } else {
            places.erase(at);
            m_runs.erase(m_runs.begin() + qsizetype(place));
        }
        const auto shift = std::int64_t(items.size()) - std::int64_t(end - begin);
        if (shift == 0) continue;
        // The file's own place is already right; after a removal its slot holds the next file,
        // which must move too.
        for (size_t later = place + (has ? 1 : 0); later < places.size(); ++later) {
            places[later].begin = std::uint32_t(std::int64_t(places[later].begin) + shift);
            places[later].end = std::uint32_t(std::int64_t(places[later].end) + shift);
        }
    }
    // Other runs are at other addresses now.
    if (touched) m_addresses = std::make_shared<Addresses>();
    return true;
}

// Derives the address table and the places from m_runs, which must be filled first and hold no
// empty run. It appends to m_at, so it is for a fresh list.
void SnapshotItems::index()
{
    size_t count = 0;
    for (const Run& run : m_runs) count += run->size();
    m_at.reserve(count);
    std::vector<ItemCarry::Run> places;
    places.reserve(m_runs.size());
    bool ordered = true;
    for (const Run& run : m_runs) {
        const auto begin = std::uint32_t(m_at.size());
        for (const IndexedItem& item : *run) m_at.push_back(&item);
        if (!ordered) continue;
        const ItemCarry::Run place{&run->front(), begin, std::uint32_t(m_at.size())};
        // Strictly in file order, so each file has one run.
        if (!places.empty() && !((places.back() <=> place) < 0)) {
            ordered = false;
            continue;
        }
        places.push_back(place);
    }
    if (ordered) m_places = std::move(places);
}

qsizetype SnapshotItems::positionOf(const IndexedItem* item) const
{
    std::call_once(m_addresses->made, [this] {
        std::vector<Span>& spans = m_addresses->spans;
        spans.reserve(m_runs.size());
        // Positions are counted in list order before the sort, which rearranges the spans by
        // address.
        std::size_t position = 0;
        for (const Run& run : m_runs) {
            spans.push_back({run->data(), run->size(), position});
            position += run->size();
        }
        std::ranges::sort(spans, std::less<>(), &Span::begin);
    });
    const std::vector<Span>& spans = m_addresses->spans;
    // The last run that starts at or before the item; addresses compare by std::less, which
    // orders any two pointers.
    const auto after = std::upper_bound(
        spans.begin(), spans.end(), item,
        [](const IndexedItem* at, const Span& span) { return std::less<>()(at, span.begin); });
    if (after == spans.begin()) return -1;
    const Span& span = *(after - 1);
    // The address lies past the end of the nearest run, so it belongs to none. This comes before
    // the subtraction below, which is defined only within one array.
    if (!std::less<>()(item, span.begin + span.count)) return -1;
    return qsizetype(span.position + std::size_t(item - span.begin));
}

bool SnapshotItems::operator==(const SnapshotItems& other) const
{
    // The sizes are compared first because std::equal, given only the start of the other list,
    // would read past a shorter one.
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}

bool SnapshotItems::operator==(const Items& other) const
{
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}

}  // namespace quorlen
