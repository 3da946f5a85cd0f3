#include "TaskList/TaskListFileIndex.h"

#include "Snapshot/IndexSnapshot.h"
#include "TaskList/PlainOrder.h"
#include "TaskList/ShowFile.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <ranges>

namespace quorlen {

namespace {

using Shared = std::shared_ptr<const TaskListFileIndex>;

// A file's texts normalised, in the order the files are listed in.
struct Key {
    QString root, path;

    static Key of(const RootPath& file)
    {
        return {PlainOrder::key(file.root), PlainOrder::key(file.path)};
    }
    bool operator<(const Key& other) const
    {
        if (root != other.root) return PathOrder::less(root, other.root);
        return PathOrder::less(path, other.path);
    }
    bool operator==(const Key&) const = default;
};

bool isP0(const TaskListItemFacts& facts)
{
    return facts.priority == Priority::p0 && facts.taskOrBug && !facts.taggedHeading && !facts.test;
}

// PlainOrder::byFile's order, snapshot order on a tie.
auto p0Order(const TaskListFileIndex& index)
{
    return [&index](qsizetype a, qsizetype b) {
        const qsizetype x = index.place(a);
        const qsizetype y = index.place(b);
        return x != y ? x < y : a < b;
    };
}

void sortP0s(TaskListFileIndex& index)
{
    std::sort(index.p0s.begin(), index.p0s.end(), p0Order(index));
}

// Reads the facts of the items at `positions` into `into`, and lists the #p0 tasks among them;
// whether the path names a tests file is worked out again only where the path changes.
template <class Positions>
void readFacts(std::vector<TaskListItemFacts>& into, std::vector<qsizetype>& p0s,
               const SnapshotItems& items, const Positions& positions)
{
    const QString* path = nullptr;
    bool tests = false;
    for (const auto at : positions) {
        const IndexedItem& item = items[size_t(at)];
        if (!path || *path != item.item.path) {
            path = &item.item.path;
            tests = matches(ShowFile::tests, *path);
        }
        TaskListItemFacts& made = into.emplace_back(TaskListItemFacts::of(item));
        made.testsFile = tests;
        if (isP0(made)) p0s.push_back(qsizetype(at));
    }
}

template <class Positions>
void sortByLine(const SnapshotItems& items, Positions&& positions)
{
    std::stable_sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) {
        return items[size_t(a)].item.line < items[size_t(b)].item.line;
    });
}

}  // namespace

std::span<const qsizetype> TaskListFileIndex::positions(const RootPath& file) const
{
    const size_t hash = qHash(file);
    auto found = std::lower_bound(hashed.begin(), hashed.end(), hash,
                                  [](const Hashed& entry, size_t h) { return entry.hash < h; });
    for (; found != hashed.end() && found->hash == hash; ++found) {
        const Run& run = runs[size_t(found->run)];
        if (fileOf(run) != file) continue;
        return std::span<const qsizetype>(order).subspan(size_t(run.begin),
                                                         size_t(run.end - run.begin));
    }
    return {};
}

const TaskListFileIndex* TaskListFileIndex::built(const IndexSnapshot& snapshot)
{
    const Shared* index = snapshot.builtFileIndex();
    return index ? index->get() : nullptr;
}

TaskListFileIndex TaskListFileIndex::make(const IndexSnapshot& snapshot)
{
    if (const std::optional<IndexSnapshot::Carried> carry = snapshot.carried()) {
        if (const TaskListFileIndex* before = built(carry->previous)) {
            if (std::optional<TaskListFileIndex> index = carried(snapshot, *before, carry->items))
                return std::move(*index);
        }
    }
    return makeAll(snapshot);
}

void TaskListFileIndex::takeRuns(const SnapshotItems& items,
                                 const std::vector<ItemCarry::Run>& from,
                                 const TaskListFileIndex* before, const ItemCarry* carry)
{
    runs.reserve(from.size());
    order.resize(items.size());
    for (const ItemCarry::Run& run : from) {
        Q_ASSERT(run.begin <= run.end && run.end <= items.size());
        runs.push_back({qsizetype(run.begin), qsizetype(run.end)});
    }
    // A run's items by line.
    const auto fill = [&](size_t at) {
        const ItemCarry::Run& run = from[at];
        const auto begin = order.begin() + qsizetype(run.begin);
        const auto end = order.begin() + qsizetype(run.end);
        for (std::uint32_t item = run.begin; item < run.end; ++item) order[item] = qsizetype(item);
        const bool byLine = std::is_sorted(begin, end, [&](qsizetype a, qsizetype b) {
            return items[size_t(a)].item.line < items[size_t(b)].item.line;
        });
        if (!byLine) sortByLine(items, std::span<qsizetype>(begin, end));
    };
    size_t next = 0;
    if (carry) {
        for (const ItemCarry::Stretch& stretch : carry->stretches()) {
            for (; next < stretch.run; ++next) fill(next);
            next = stretch.run + stretch.runs;
            if (stretch.runs == 0) continue;
            // The same items in the same order, file after file: the earlier order, moved.
            const Run& first = before->runs[stretch.earlierRun];
            const Run& last = before->runs[stretch.earlierRun + stretch.runs - 1];
            const qsizetype shift = qsizetype(stretch.item) - first.begin;
            std::transform(before->order.begin() + first.begin, before->order.begin() + last.end,
                           order.begin() + qsizetype(stretch.item),
                           [&](qsizetype position) { return position + shift; });
        }
    }
    for (; next < from.size(); ++next) fill(next);
}

TaskListFileIndex TaskListFileIndex::makeAll(const IndexSnapshot& snapshot)
{
    TaskListFileIndex index;
    const SnapshotItems& items = snapshot.items();
    const std::optional<std::vector<ItemCarry::Run>>& places = snapshot.runs();
    std::vector<TaskListItemFacts> facts;
    facts.reserve(items.size());
    readFacts(facts, index.p0s, items, std::views::iota(size_t(0), items.size()));
    index.facts = SharedRuns<TaskListItemFacts>(std::move(facts));

    // The file of each run.
    std::vector<RootPath> unordered;
    const auto fileOfRun = [&](qsizetype run) -> RootPath {
        return places ? (*places)[size_t(run)].file() : unordered[size_t(run)];
    };
    if (places) {
        index.takeRuns(items, *places);
    } else {
        // Items not in file order: gathered by file first.
        QHash<RootPath, std::vector<qsizetype>> byFile;
        for (qsizetype at = 0; at < qsizetype(items.size()); ++at)
            byFile[RootPath{items[size_t(at)].root, items[size_t(at)].item.path}].push_back(at);
        std::vector<RootPath> files;
        files.reserve(size_t(byFile.size()));
        for (auto entry = byFile.cbegin(); entry != byFile.cend(); ++entry)
            files.push_back(entry.key());
        std::sort(files.begin(), files.end());
        index.order.reserve(items.size());
        for (const RootPath& file : files) {
            std::vector<qsizetype>& positions = byFile[file];
            sortByLine(items, positions);
            const auto begin = qsizetype(index.order.size());
            index.order.insert(index.order.end(), positions.begin(), positions.end());
            index.runs.push_back({begin, qsizetype(index.order.size())});
        }
        unordered = std::move(files);
    }

    // Each text normalised once, not on every comparison.
    struct Named {
        Key key;
        qsizetype run;
    };
    std::vector<Named> named;
    named.reserve(index.runs.size());
    for (qsizetype run = 0; run < qsizetype(index.runs.size()); ++run)
        named.push_back({Key::of(fileOfRun(run)), run});
    std::stable_sort(named.begin(), named.end(),
                     [](const Named& a, const Named& b) { return a.key < b.key; });
    std::vector<RootPath> files;
    files.reserve(named.size());
    index.groups.reserve(named.size());
    index.runOf.reserve(named.size());
    for (size_t at = 0; at < named.size(); ++at) {
        const bool joins = at > 0 && named[at].key == named[at - 1].key;
        index.groups.push_back(index.groups.empty() ? 0 : index.groups.back() + (joins ? 0 : 1));
        files.push_back(fileOfRun(named[at].run));
        index.runOf.push_back(named[at].run);
    }
    index.files = SharedRuns<RootPath>(std::move(files));
    index.number(places.has_value());
    sortP0s(index);
    return index;
}

std::optional<TaskListFileIndex> TaskListFileIndex::carried(const IndexSnapshot& snapshot,
                                                            const TaskListFileIndex& before,
                                                            const ItemCarry& carry)
{
    const std::optional<std::vector<ItemCarry::Run>>& runs = snapshot.runs();
    if (!runs || before.runs.size() != carry.earlierRunCount() || runs->size() != carry.runCount())
        return std::nullopt;
    TaskListFileIndex index;
    const SnapshotItems& items = snapshot.items();
    index.takeRuns(items, *runs, &before, &carry);

    if (keepsFiles(before, carry))
        index.keepFiles(before, carry);
    else
        index.listFiles(*runs, before, carry);

    // An unchanged file's items keep their facts (the earlier index's very values): nothing in
    // them depends on where the files are listed. Only the changed files' items are read.
    std::vector<SharedRuns<TaskListItemFacts>::Span> kept;
    kept.reserve(carry.stretches().size());
    size_t keptItems = 0;
    for (const ItemCarry::Stretch& stretch : carry.stretches()) {
        if (size_t(stretch.earlierItem) + stretch.items > before.facts.size()) return std::nullopt;
        kept.push_back({stretch.item, stretch.earlierItem, stretch.items});
        keptItems += stretch.items;
    }
    std::vector<TaskListItemFacts> made;
    made.reserve(carry.fresh().size());
    readFacts(made, index.p0s, items, carry.fresh());
    if (keptItems + made.size() != items.size()) return std::nullopt;
    index.facts =
        SharedRuns<TaskListItemFacts>::spliced(before.facts, std::move(made), items.size(), kept);
    // So do their #p0 tasks, where their items went. Files keep their order among themselves
    // and so do items among the files that did not change: those tasks are still in order, and
    // only the changed files' are sorted and merged in.
    const auto fresh = std::ptrdiff_t(index.p0s.size());
    for (const qsizetype at : before.p0s)
        if (const std::int32_t to = carry.to(size_t(at)); to >= 0) index.p0s.push_back(to);
    const auto order = p0Order(index);
    const auto middle = index.p0s.begin() + fresh;
    if (std::is_sorted(middle, index.p0s.end(), order)) {
        std::sort(index.p0s.begin(), middle, order);
        std::inplace_merge(index.p0s.begin(), middle, index.p0s.end(), order);
    } else {
        sortP0s(index);
    }
    return index;
}

bool TaskListFileIndex::keepsFiles(const TaskListFileIndex& before, const ItemCarry& carry)
{
    // As many runs as before, and every changed file had a run at the same place: no file
    // came or went, so every run is the earlier one's file.
    if (carry.runCount() != before.runs.size()) return false;
    const auto inPlace = [](const ItemCarry::Match& changed) {
        return changed.other == std::int32_t(changed.run);
    };
    const auto samePlace = [](const ItemCarry::Stretch& stretch) {
        return stretch.run == stretch.earlierRun;
    };
    return std::ranges::all_of(carry.changedRuns(), inPlace) &&
           std::ranges::all_of(carry.stretches(), samePlace);
}

void TaskListFileIndex::keepFiles(const TaskListFileIndex& before, const ItemCarry& carry)
{
    files = before.files;
    groups = before.groups;
    runOf = before.runOf;
    // The same files at the same runs: found by name as before.
    hashed = before.hashed;
    for (size_t run = 0; run < runs.size(); ++run) runs[run].number = before.runs[run].number;
    // An unchanged file's items keep their file's number where they went; a changed file's
    // take it anew.
    numbers.resize(order.size());
    for (const ItemCarry::Stretch& stretch : carry.stretches()) {
        const auto from = before.numbers.begin() + stretch.earlierItem;
        std::copy(from, from + stretch.items, numbers.begin() + stretch.item);
    }
    for (const ItemCarry::Match& changed : carry.changedRuns()) {
        const Run& run = runs[changed.run];
        std::fill(numbers.begin() + run.begin, numbers.begin() + run.end, std::int32_t(run.number));
    }
}

void TaskListFileIndex::listFiles(const std::vector<ItemCarry::Run>& from,
                                  const TaskListFileIndex& before, const ItemCarry& carry)
{
    // The earlier order without the files that lost their items; files that gained items
    // go in after every file whose texts are not greater.
    struct Listed {
        qsizetype run;
        qsizetype group = -1;  // the earlier group; -1 for a file new to the list
        qsizetype at = -1;     // the earlier place in the list
    };
    std::vector<Listed> kept;
    kept.reserve(before.files.size());
    const std::vector<std::int32_t> later = carry.laterRuns();
    for (size_t at = 0; at < before.files.size(); ++at) {
        const std::int32_t run = later[size_t(before.runOf[at])];
        if (run >= 0) kept.push_back({run, before.groups[at], qsizetype(at)});
    }
    // A file with no earlier run is one of the changed ones.
    std::vector<std::pair<Key, qsizetype>> added;
    for (const ItemCarry::Match& changed : carry.changedRuns())
        if (changed.other < 0)
            added.emplace_back(Key::of(from[changed.run].file()), qsizetype(changed.run));
    std::stable_sort(added.begin(), added.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const size_t count = kept.size() + added.size();
    // The files listed before are the earlier list's very entries; only new ones are copied.
    std::vector<std::ptrdiff_t> picks;
    std::vector<RootPath> newFiles;
    picks.reserve(count);
    groups.reserve(count);
    runOf.reserve(count);
    std::optional<Key> lastKey;  // the last listed file's key, when it was worked out
    qsizetype lastGroup = -1;    // the last listed file's earlier group (-1: new or none)
    const ItemCarry::Run* lastFile = nullptr;
    const auto list = [&](qsizetype run, bool joins, qsizetype earlier) {
        groups.push_back(groups.empty() ? 0 : groups.back() + (joins ? 0 : 1));
        runOf.push_back(run);
        picks.push_back(earlier);
        if (earlier < 0) newFiles.push_back(from[size_t(run)].file());
        lastFile = &from[size_t(run)];
    };
    size_t next = 0;
    for (const auto& [key, run] : added) {
        // The first kept file greater than the new one.
        const auto stop = std::upper_bound(kept.begin() + qsizetype(next), kept.end(), key,
                                           [&](const Key& k, const Listed& listed) {
                                               return k < Key::of(from[size_t(listed.run)].file());
                                           });
        for (; kept.begin() + qsizetype(next) != stop; ++next) {
            list(kept[next].run, lastGroup >= 0 && kept[next].group == lastGroup, kept[next].at);
            lastGroup = kept[next].group;
            lastKey.reset();
        }
        if (!lastKey && lastFile) lastKey = Key::of(lastFile->file());
        list(run, lastKey && *lastKey == key, -1);
        lastKey = key;
        lastGroup = -1;
    }
    for (; next < kept.size(); ++next) {
        list(kept[next].run, lastGroup >= 0 && kept[next].group == lastGroup, kept[next].at);
        lastGroup = kept[next].group;
    }
    files = SharedRuns<RootPath>::merged(&before.files, std::move(newFiles), picks);

    number(true);
}

void TaskListFileIndex::number(bool runsHoldTheirItems)
{
    numbers.resize(order.size());
    for (size_t at = 0; at < files.size(); ++at) runs[size_t(runOf[at])].number = qsizetype(at);
    hashed.clear();
    hashed.reserve(runs.size());
    for (size_t at = 0; at < runs.size(); ++at)
        hashed.push_back({qHash(fileOf(runs[at])), qsizetype(at)});
    std::sort(hashed.begin(), hashed.end(), [](const Hashed& a, const Hashed& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.run < b.run;
    });
    // Runs taken from items in file order each list the positions of their own stretch of
    // items: those are numbered straight through, not one looked-up position at a time.
    if (runsHoldTheirItems) {
        for (const Run& run : runs)
            std::fill(numbers.begin() + run.begin, numbers.begin() + run.end,
                      std::int32_t(run.number));
        return;
    }
    for (const Run& run : runs)
        for (qsizetype in = run.begin; in < run.end; ++in)
            numbers[size_t(order[size_t(in)])] = std::int32_t(run.number);
}

const TaskListFileIndex& TaskListFileIndex::of(const IndexSnapshot& snapshot)
{
    return *snapshot.fileIndex([](const IndexSnapshot& from) {
        return Shared(std::make_shared<const TaskListFileIndex>(make(from)));
    });
}

}  // namespace quorlen
