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
    for (size_t begin = 0; begin < items.size();) {
        size_t end = begin + 1;
        while (end < items.size() && sameFile(items[end], items[begin])) ++end;
        const auto first = items.begin() + qsizetype(begin);
        const auto last = items.begin() + qsizetype(end);
        m_runs.push_back({RootPath{items[begin].root, items[begin].item.path},
                          std::make_shared<const Items>(std::make_move_iterator(first),
                                                        std::make_move_iterator(last))});
        begin = end;
    }
    index();
}

SnapshotItems SnapshotItems::fromRuns(std::vector<FileRun> runs)
{
    Q_ASSERT(std::ranges::all_of(
        runs, [](const FileRun& run) { return run.items && !run.items->empty(); }));
    SnapshotItems made;
    made.m_runs = std::move(runs);
    made.index();
    return made;
}

void SnapshotItems::index()
{
    size_t count = 0;
    for (const FileRun& run : m_runs) count += run.items->size();
    m_at.reserve(count);
    std::vector<ItemCarry::Run> places;
    places.reserve(m_runs.size());
    bool ordered = true;
    for (const FileRun& run : m_runs) {
        const auto begin = std::uint32_t(m_at.size());
        for (const IndexedItem& item : *run.items) m_at.push_back(&item);
        if (!ordered) continue;
        // Strictly in file order, so each file has one run.
        if (!places.empty() && !(places.back().file < run.file)) {
            ordered = false;
            continue;
        }
        places.push_back({run.file, begin, std::uint32_t(m_at.size())});
    }
    if (ordered) m_places = std::move(places);
}

qsizetype SnapshotItems::positionOf(const IndexedItem* item) const
{
    std::call_once(m_addresses->made, [this] {
        std::vector<Span>& spans = m_addresses->spans;
        spans.reserve(m_runs.size());
        std::size_t position = 0;
        for (const FileRun& run : m_runs) {
            spans.push_back({run.items->data(), run.items->size(), position});
            position += run.items->size();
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
    if (!std::less<>()(item, span.begin + span.count)) return -1;
    return qsizetype(span.position + std::size_t(item - span.begin));
}

bool SnapshotItems::operator==(const SnapshotItems& other) const
{
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}

bool SnapshotItems::operator==(const Items& other) const
{
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}

}  // namespace quorlen
