/*
 * Pairs the runs and items of an index snapshot with those of the one before it, so that work done
 * for unchanged files can be carried over. `make` walks both sorted run lists once, cutting them
 * at the changed files. What lies between the cuts becomes stretches, blocks that moved as a
 * whole; the rest is noted as fresh items and as runs without an unchanged partner. These records
 * are appended in rising order, and the lookups rely on that order because they find their answers
 * by halving. A lookup answers -1 where there is no partner.
 */
#include "Snapshot/ItemCarry.h"

#include <algorithm>

namespace quorlen {

namespace {

// The first run at or after `from` whose file does not sort before `file`.
size_t firstFrom(const std::vector<ItemCarry::Run>& list, size_t from, const RootPath& file)
{
    // The halving starts at `from`, so a caller that asks for files in rising order never searches
    // the part already passed. The result may be the list's size or the run of a later file, so
    // the caller still has to compare the file.
    const auto found = std::lower_bound(
        list.begin() + qsizetype(from), list.end(), file,
        [](const ItemCarry::Run& run, const RootPath& key) { return (run <=> key) < 0; });
    return size_t(found - list.begin());
}

}  // namespace

// For example, files A, B, C with items 0-2, 3-4, 5-8 before and 0-2, 3-5, 6-9 now, with B
// changed, give a stretch for A, the fresh items 3, 4 and 5, and a stretch for C from item 6 to
// earlier item 5. `from(7)` is then 6. The result is none when a file not named as changed has
// another number of items.
std::optional<ItemCarry> ItemCarry::make(const std::vector<Run>& earlierRuns, size_t earlierItems,
                                         const std::vector<Run>& runs, size_t items,
                                         const QSet<RootPath>& changedFiles)
{
    // Both lists of runs in file order, each run where the one before ends, inside their
    // items: the halving and the stretches rely on it.
    const auto fits = [](const std::vector<Run>& list, size_t count) {
        // The first run has to begin at item 0, since `end` starts there.
        std::uint32_t end = 0;
        for (const Run& run : list) {
            if (run.begin != end || run.end < run.begin) return false;
            end = run.end;
        }
        return std::ranges::is_sorted(list,
                                      [](const Run& a, const Run& b) { return (a <=> b) < 0; }) &&
               end <= count;
    };
    // `Q_ASSERT` checks this in debug builds alone, so the caller has to hand over lists that keep
    // the rule. The casts to void keep the names used where the asserts expand to nothing.
    Q_ASSERT(fits(earlierRuns, earlierItems));
    Q_ASSERT(fits(runs, items));
    (void)fits;
    (void)earlierItems;
    (void)items;
    ItemCarry carry;
    // Kept so that `unchangedEarlierRuns` and `laterRuns` can size their answers without the lists
    // of runs.
    carry.m_runCount = runs.size();
    carry.m_earlierRunCount = earlierRuns.size();

    // The changed files in order, each found in both lists by halving; what lies between two
    // of them is unchanged, and stands alike in both lists.
    std::vector<const RootPath*> changed;
    changed.reserve(size_t(changedFiles.size()));
    for (const RootPath& file : changedFiles) changed.push_back(&file);
    // Sorted by the paths pointed to, not by address: `now` and `was` only move forward, so the
    // files have to come in the order of the runs.
    std::ranges::sort(changed, [](const RootPath* a, const RootPath* b) { return *a < *b; });
    size_t now = 0;
    size_t was = 0;
    for (const RootPath* file : changed) {
        const size_t nowAt = firstFrom(runs, now, *file);
        const size_t wasAt = firstFrom(earlierRuns, was, *file);
        // The span before the changed file is recorded ahead of the file itself, which keeps the
        // records in rising order.
        if (!carry.matchSpan(earlierRuns, runs, now, nowAt, was, wasAt)) return std::nullopt;
        // A changed file may have items in both lists, in one or in neither. In neither, nothing
        // is recorded and the stretches on both sides of it can join.
        const bool has = nowAt < runs.size() && runs[nowAt].sameFile(*file);
        const bool had = wasAt < earlierRuns.size() && earlierRuns[wasAt].sameFile(*file);
        // All items of a changed file count as fresh, even when their number stayed the same; its
        // earlier run is still remembered for `earlierRun`.
        if (has) carry.addFresh(runs[nowAt], nowAt, had ? std::int32_t(wasAt) : -1);
        if (had)
            carry.m_earlierOut.push_back({std::uint32_t(wasAt), has ? std::int32_t(nowAt) : -1});
        now = nowAt + (has ? 1 : 0);
        was = wasAt + (had ? 1 : 0);
    }
    // The tail after the last changed file; with no changed files, this is the whole of both
    // lists.
    if (!carry.matchSpan(earlierRuns, runs, now, runs.size(), was, earlierRuns.size()))
        return std::nullopt;
    return carry;
}

bool ItemCarry::matchSpan(const std::vector<Run>& earlierRuns, const std::vector<Run>& runs,
                          size_t now, size_t nowEnd, size_t was, size_t wasEnd)
{
    const size_t count = nowEnd - now;
    // Returning here also keeps `runs[nowEnd - 1]` below from being read for an empty span.
    if (count == 0 && wasEnd == was) return true;
    if (count == wasEnd - was) {
        const Run& first = runs[now];
        const Run& last = runs[nowEnd - 1];
        const Run& earlierFirst = earlierRuns[was];
        const Run& earlierLast = earlierRuns[wasEnd - 1];
        // The same first and last file and as many items between: the unchanged files' items
        // are the same, so these are the same files.
        if (first.sameFile(earlierFirst) && last.sameFile(earlierLast) &&
            last.end - first.begin == earlierLast.end - earlierFirst.begin) {
            // The test above looks at the ends and the total alone, so its cost does not grow with
            // the span; debug builds compare run by run.
            Q_ASSERT(std::equal(runs.begin() + qsizetype(now), runs.begin() + qsizetype(nowEnd),
                                earlierRuns.begin() + qsizetype(was),
                                [](const Run& a, const Run& b) {
                                    return a.sameFile(b) && a.end - a.begin == b.end - b.begin;
                                }));
            addStretch({std::uint32_t(now), std::uint32_t(was), std::uint32_t(count), first.begin,
                        earlierFirst.begin, last.end - first.begin});
            return true;
        }
    }
    // The spans differ although no file in them was named as changed, so they are paired file by
    // file.
    return walkSpan(earlierRuns, runs, now, nowEnd, was, wasEnd);
}

bool ItemCarry::walkSpan(const std::vector<Run>& earlierRuns, const std::vector<Run>& runs,
                         size_t now, size_t nowEnd, size_t was, size_t wasEnd)
{
    for (size_t is = now; is < nowEnd; ++is) {
        const Run& run = runs[is];
        // Earlier files before this one have no items now.
        while (was < wasEnd && (earlierRuns[was] <=> run) < 0) addGone(was++);
        if (was == wasEnd || !earlierRuns[was].sameFile(run)) {
            addFresh(run, is, -1);  // a file with its first items
            continue;
        }
        const Run& old = earlierRuns[was];
        // With another number of items, positions inside the file cannot be paired, and the whole
        // carry is given up.
        if (old.end - old.begin != run.end - run.begin) return false;
        addStretch(
            {std::uint32_t(is), std::uint32_t(was), 1, run.begin, old.begin, run.end - run.begin});
        ++was;
    }
    while (was < wasEnd) addGone(was++);
    return true;
}

void ItemCarry::addStretch(const Stretch& stretch)
{
    // Joins a stretch that goes on where the last one ended, in runs and items of both lists:
    // files with items 0-2 and 3-4 in both become one stretch of two runs and five items. If a
    // file vanished between them, the earlier positions do not meet and a new stretch starts.
    if (!m_stretches.empty()) {
        Stretch& last = m_stretches.back();
        if (last.run + last.runs == stretch.run &&
            last.earlierRun + last.runs == stretch.earlierRun &&
            last.item + last.items == stretch.item &&
            last.earlierItem + last.items == stretch.earlierItem) {
            last.runs += stretch.runs;
            last.items += stretch.items;
            return;
        }
    }
    m_stretches.push_back(stretch);
}

void ItemCarry::addFresh(const Run& run, size_t at, std::int32_t earlier)
{
    // Callers pass rising positions, which leaves both lists sorted; `otherOf` needs that for the
    // runs.
    m_changedRuns.push_back({std::uint32_t(at), earlier});
    for (std::uint32_t item = run.begin; item < run.end; ++item) m_fresh.push_back(item);
}

void ItemCarry::addGone(size_t earlier)
{
    m_earlierOut.push_back({std::uint32_t(earlier), -1});
}

template <auto Start, auto Count>
const ItemCarry::Stretch* ItemCarry::holding(size_t at) const
{
    // Finds the first stretch that starts after `at`, so the one before it is the only candidate.
    // It holds `at` only if its length reaches that far, as changed files leave gaps between
    // stretches.
    const auto after =
        std::upper_bound(m_stretches.begin(), m_stretches.end(), at,
                         [](size_t key, const Stretch& stretch) { return key < stretch.*Start; });
    if (after == m_stretches.begin()) return nullptr;
    const Stretch& stretch = *(after - 1);
    return at < size_t(stretch.*Start) + stretch.*Count ? &stretch : nullptr;
}

std::int32_t ItemCarry::from(size_t at) const
{
    // The offset inside the stretch is the same on both sides: with `item` 6, `earlierItem` 5 and
    // `items` 4, position 9 gives 8, and position 10 lies outside.
    const Stretch* stretch = holding<&Stretch::item, &Stretch::items>(at);
    return stretch ? std::int32_t(stretch->earlierItem + (at - stretch->item)) : -1;
}

std::int32_t ItemCarry::to(size_t previousAt) const
{
    const Stretch* stretch = holding<&Stretch::earlierItem, &Stretch::items>(previousAt);
    return stretch ? std::int32_t(stretch->item + (previousAt - stretch->earlierItem)) : -1;
}

namespace {

std::int32_t otherOf(const auto& matches, size_t run)
{
    const auto found =
        std::lower_bound(matches.begin(), matches.end(), run,
                         [](const auto& match, size_t key) { return match.run < key; });
    return found != matches.end() && found->run == run ? found->other : -1;
}

}  // namespace

std::int32_t ItemCarry::earlierRun(size_t run) const
{
    // Stretches are asked first; a run outside them is a changed file, with its earlier run, or a
    // file new to the list, with -1.
    if (const Stretch* stretch = holding<&Stretch::run, &Stretch::runs>(run))
        return std::int32_t(stretch->earlierRun + (run - stretch->run));
    return otherOf(m_changedRuns, run);
}

std::int32_t ItemCarry::laterRun(size_t earlier) const
{
    if (const Stretch* stretch = holding<&Stretch::earlierRun, &Stretch::runs>(earlier))
        return std::int32_t(stretch->run + (earlier - stretch->earlierRun));
    return otherOf(m_earlierOut, earlier);
}

bool ItemCarry::changed(size_t run) const
{
    // Also true for a file that was not named as changed but has its first items now.
    return holding<&Stretch::run, &Stretch::runs>(run) == nullptr;
}

namespace {

// For each run of one list (`count` of them), the run of the same file in the other wherever a
// stretch holds it, from the field `From` to the field `To`; -1 elsewhere.
template <auto From, auto To>
std::vector<std::int32_t> acrossStretches(const std::vector<ItemCarry::Stretch>& stretches,
                                          size_t count)
{
    std::vector<std::int32_t> other(count, -1);
    for (const ItemCarry::Stretch& stretch : stretches)
        for (std::uint32_t run = 0; run < stretch.runs; ++run)
            other[stretch.*From + run] = std::int32_t(stretch.*To + run);
    return other;
}

}  // namespace

std::vector<std::int32_t> ItemCarry::unchangedEarlierRuns() const
{
    // Changed files stay at -1 here, even where `earlierRun` knows their earlier run.
    return acrossStretches<&Stretch::run, &Stretch::earlierRun>(m_stretches, m_runCount);
}

std::vector<std::int32_t> ItemCarry::laterRuns() const
{
    std::vector<std::int32_t> later =
        acrossStretches<&Stretch::earlierRun, &Stretch::run>(m_stretches, m_earlierRunCount);
    // Fills in the runs no stretch covers: a changed file gets its present run, a file without
    // items now keeps -1.
    for (const Match& out : m_earlierOut) later[out.run] = out.other;
    return later;
}

}  // namespace quorlen
