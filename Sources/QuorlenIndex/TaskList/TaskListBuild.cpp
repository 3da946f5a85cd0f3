#include "Model/WellKnownFile.h"
#include "Mutations/SectionFocus.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/MomentClock.h"
#include "TaskList/PlainOrder.h"
#include "TaskList/RowFacts.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"
#include "TaskList/TaskListFocused.h"
#include "TaskList/TaskListLineChanges.h"
#include "TaskList/TaskListSectioning.h"
#include "TaskList/TaskListShares.h"

#include <algorithm>
#include <limits>
#include <span>
#include <thread>
#include <type_traits>

namespace quorlen {

namespace {

using Key = TaskList::Key;
using Pick = TaskList::Pick;

constexpr qsizetype kNoGroup = std::numeric_limits<qsizetype>::max();
// A search list of at least this many rows is cut into sections by two threads.
constexpr size_t sharedCut = 4096;

// One group's bid for the list's focus: its queue head, its activity and its position.
struct Candidate {
    IndexedItem focus;
    std::optional<QDateTime> activity;
    std::optional<qsizetype> index;  // none only for a #p0 block outside every group
};

bool highPriority(const TaskListItemFacts& facts)
{
    return facts.priority <= 1;
}

bool earlierOrNone(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (!b) return false;
    if (!a) return true;
    return *a < *b;
}

// The done rows of the section's counterpart (found by id) that it does not show.
std::vector<TaskList::SharedItem> heldFinished(const TaskList::Section& section, const QString& id,
                                               const std::vector<TaskList::Section>& regrouped,
                                               const QHash<QString, size_t>& ids)
{
    const auto counterpart = ids.constFind(id);
    if (counterpart == ids.constEnd()) return {};
    const std::vector<TaskList::SharedItem>& rows = regrouped[*counterpart].rows;
    if (rows.empty()) return {};
    QSet<Key> shown;
    for (const IndexedItem& row : section.rows) shown.insert(TaskList::key(row));
    std::vector<TaskList::SharedItem> held;
    for (const TaskList::SharedItem& row : rows) {
        if (row->item.status == ItemStatus::done && !shown.contains(TaskList::key(row)))
            held.push_back(row);
    }
    return held;
}

// One run of the inner build: the request's inputs, the snapshot, and the values the stages
// hand on to each other.
class Build {
public:
    Build(const IndexSnapshot& snapshot, const TaskList::Request& request,
          const std::optional<Pick>& only, const QHash<RootPath, QDateTime>& editing,
          std::shared_ptr<const TaskListFocused> chosen = nullptr)
        : m_chosen(std::move(chosen)),
          m_snapshot(snapshot),
          m_request(request),
          m_only(only),
          m_editing(editing),
          m_clockNow(request.clock ? request.clock->now() : request.now),
          m_clock(m_clockNow),
          m_files(TaskListFileIndex::of(snapshot)),
          m_items(snapshot.items()),
          m_shared(snapshot.sharedItems()),
          m_facts(m_files.facts),
          m_lines(snapshot, m_files),
          m_today(SnoozeDay::make(request.now, request.calendar)),
          m_passes(m_items.size(), -1)
    {
        if (only && only->kind == Pick::Kind::fresh && only->since.isValid())
            m_sinceMs = only->since.toMSecsSinceEpoch();
        if (only && only->kind == Pick::Kind::stale && only->before && only->before->isValid())
            m_limitMs = only->before->toMSecsSinceEpoch();
        if (only && only->kind == Pick::Kind::undated && only->staleBefore.isValid())
            m_limitMs = only->staleBefore.toMSecsSinceEpoch();
    }

    TaskList run();
    // What the focus stage chose (or took over); null when the build stopped before it.
    const std::shared_ptr<const TaskListFocused>& chosen() const { return m_chosen; }

private:
    // Whether the caller no longer wants the list: the stages end early, leaving it unfinished.
    bool stopped() const
    {
        return m_request.stop && m_request.stop->load(std::memory_order_relaxed);
    }
    // Which items the list shows, by position in the snapshot's items.
    // TaskListItemFacts::isSnoozed, each snooze day's start worked out once per build.
    bool snoozed(const TaskListItemFacts& facts, const QDateTime& moment) const;
    bool isOpenFocus(qsizetype at) const;
    bool isToday(qsizetype at) const;
    bool plain(qsizetype at) const;
    bool spends(qsizetype at) const;
    std::optional<QDateTime> newness(qsizetype at) const;
    bool isKept(const IndexedItem& item) const;
    bool admits(qsizetype at, const Pick& pick) const;
    // The kind, pick, file and done-line steps of `shown`, without the scope; worked out once
    // per item and build.
    bool passes(qsizetype at) const;
    bool passing(qsizetype at) const;
    bool shown(qsizetype at) const;
    bool showing(qsizetype at) const;

    void fillFromRecent();
    void place();
    // The focus stage, from the placement to the offers, kept as `m_chosen`.
    void choose();
    void addCandidates();
    void chooseFocus();
    void addP0Block();
    void offerAfterFinish();
    void offerAfterEnded();
    void spendBudget();
    void makeGroups(TaskList& list);

    QString groupID(qsizetype g) const;

    // The first group holding an item of the file that passes the test; kNoGroup without one.
    template <class Test>
    qsizetype firstGroupWith(const RootPath& file, Test&& test, bool rest = false) const;
    std::optional<IndexedItem> nextLine(const RootPath& file, qsizetype line,
                                        const std::optional<Key>& except) const;
    std::optional<IndexedItem> offeredFocus(qsizetype g) const;

    // Taken over from an earlier build of the same request but its search, or made by `choose`.
    std::shared_ptr<const TaskListFocused> m_chosen;
    const IndexSnapshot& m_snapshot;
    const TaskList::Request& m_request;
    const std::optional<Pick>& m_only;
    const QHash<RootPath, QDateTime>& m_editing;
    // The present, read once: every check of the build that looks at it sees one moment.
    const QDateTime m_clockNow;
    const MomentClock m_clock;
    const TaskListFileIndex& m_files;
    const SnapshotItems& m_items;
    const std::shared_ptr<const SnapshotItems> m_shared;  // holds m_items
    const SharedRuns<TaskListItemFacts>& m_facts;
    const TaskListLineChanges m_lines;  // when each item last changed
    const SnoozeDay m_today;
    mutable std::vector<std::pair<SnoozeDay, QDateTime>> m_wakes;  // each day's start
    std::optional<qint64> m_sinceMs;      // a fresh pick's moment, when it is a valid one
    std::optional<qint64> m_limitMs;      // a stale or undated pick's stale date, when valid
    mutable std::vector<qint8> m_passes;  // per snapshot item: -1 not known yet
    // Per snapshot item once the filled set stands (empty before): -1 not known yet.
    mutable std::vector<qint8> m_shown;

    QDateTime m_yesterday;
    qint64 m_yesterdayMs = 0;
    bool m_searching = false;
    bool m_testsFlag = false;
    std::vector<bool> m_hits;
    mutable std::optional<QDateTime> m_rollOff;
    // The roll-off moments worked out on numbers: the earliest and the item giving it.
    std::optional<qint64> m_clearDelayMs;  // the fixed delay, when `now` is a valid moment
    qint64 m_nowMs = 0;
    mutable std::optional<qint64> m_rollOffMs;
    mutable qsizetype m_rollOffAt = -1;
    QSet<Key> m_filled;
    // The files of the filled items, by number: an item of another file is no filled one, and
    // is judged without making its key.
    std::vector<bool> m_filledFiles;

    TaskList::Placement m_placed;
    std::vector<std::vector<qsizetype>> m_searchRows;  // per group, only under a search
    // Per group, shared with the snapshot (or the placement) that holds them, so that thousands
    // of focus lines are not copied for each build; let go of once the focus is chosen.
    std::vector<std::vector<TaskList::SharedItem>> m_focusable;
    QSet<Key> m_focusableKeys;            // the keys of its items
    std::vector<qsizetype> m_firstGroup;  // per snapshot item: the first group holding it
    std::vector<qsizetype> m_restGroup;   // per snapshot item: its group without a project
    QHash<RootPath, qsizetype> m_projectGroup;

    std::vector<std::vector<TaskList::SharedItem>> m_queues;
    QHash<qsizetype, IndexedItem> m_focusByGroup;
    std::vector<Candidate> m_candidates;
    std::optional<IndexedItem> m_focus;
    std::optional<Candidate> m_top;
    std::vector<TaskList::SharedItem> m_queueList;
    std::optional<IndexedItem> m_p0Block;
    std::optional<TaskList::Offer> m_offer;

    bool m_budgetOn = false;
    std::vector<QSet<Key>> m_budgeted;
    std::vector<QSet<qsizetype>> m_budgetedAt;  // per group: the snapshot positions it spends on
    std::vector<qsizetype> m_held;
    QSet<Key> m_heldBack;
};

bool Build::snoozed(const TaskListItemFacts& facts, const QDateTime& moment) const
{
    if (facts.snooze == TaskListItemFacts::Snooze::none) return false;
    if (facts.snooze == TaskListItemFacts::Snooze::always) return true;
    auto found = std::find_if(m_wakes.begin(), m_wakes.end(),
                              [&](const auto& known) { return known.first == facts.wakes; });
    if (found == m_wakes.end()) {
        m_wakes.emplace_back(facts.wakes, facts.wakes.start(m_request.calendar));
        found = m_wakes.end() - 1;
    }
    return moment < found->second;
}

bool Build::isOpenFocus(qsizetype at) const
{
    const TaskListItemFacts& facts = m_facts[size_t(at)];
    return facts.taskOrBug && facts.focus && !facts.done && !snoozed(facts, m_clockNow);
}

bool Build::isToday(qsizetype at) const
{
    const IndexedItem& item = m_items[size_t(at)];
    const TaskListItemFacts& facts = m_facts[size_t(at)];
    if (isOpenFocus(at)) return true;
    if (highPriority(facts)) return true;
    if (facts.done && facts.taskOrBug) return true;
    if (facts.openSince) {
        const std::optional<qint64> since = facts.openSinceMs();
        if (since && m_yesterday.isValid() ? *since >= m_yesterdayMs
                                           : *item.openSince >= m_yesterday)
            return true;
    }
    return !m_request.keep.isEmpty() && m_request.keep.contains(TaskList::key(item));
}

bool Build::plain(qsizetype at) const
{
    return !m_facts[size_t(at)].done && !highPriority(m_facts[size_t(at)]) && !isOpenFocus(at);
}

bool Build::spends(qsizetype at) const
{
    const TaskListItemFacts& facts = m_facts[size_t(at)];
    return facts.taskOrBug && !highPriority(facts) && !isOpenFocus(at);
}

std::optional<QDateTime> Build::newness(qsizetype at) const
{
    const IndexedItem& item = m_items[size_t(at)];
    if (item.openSince) return item.openSince;
    if (!m_filled.isEmpty() && m_filled.contains(TaskList::key(item))) {
        if (const QDateTime* changed = m_snapshot.changed().find(RowFacts::file(item)))
            return *changed;
    }
    return std::nullopt;
}

bool Build::isKept(const IndexedItem& item) const
{
    return !m_request.keep.isEmpty() && m_request.keep.contains(TaskList::key(item)) &&
           (m_request.clearFinished == ClearFinished::nextDay || !item.doneSince);
}

bool Build::admits(qsizetype at, const Pick& pick) const
{
    // The item itself is read only where its facts do not tell.
    const IndexedItem& indexed = m_items[size_t(at)];
    const TaskListItemFacts& facts = m_facts[size_t(at)];
    const std::optional<TestState> test = facts.test;
    const bool taskOrBug = facts.taskOrBug;
    const bool idea = facts.idea;
    const bool open = !facts.done;
    const QDateTime& now = m_request.now;
    const Calendar& calendar = m_request.calendar;
    using Kind = Pick::Kind;
    switch (pick.kind) {
        case Kind::fresh: {
            if (test || (open && !facts.openSince)) return false;
            if (m_sinceMs) {
                // The same test on numbers, for valid moments.
                const std::optional<qint64> ms = open ? facts.openSinceMs() : facts.doneSinceMs();
                if (ms && (open || !facts.doneBeforeFirstRead)) {
                    if (*ms < *m_sinceMs) return false;
                    return !open || !facts.wakesOn(m_today);
                }
                if (!open && (facts.doneBeforeFirstRead || !facts.doneSince)) return false;
            }
            const OptionalDateTime* date = nullptr;
            if (open) {
                date = &indexed.openSince;
            } else if (!indexed.doneBeforeFirstRead) {
                date = &indexed.doneSince;
            }
            if (!date || !*date || **date < pick.since) return false;
            return !open || !facts.wakesOn(m_today);
        }
        case Kind::stale: {
            if (!taskOrBug || test || !open || snoozed(facts, now)) return false;
            if (facts.staleSquashed) return false;
            return pick.before && m_lines.before(at, *pick.before, m_limitMs);
        }
        case Kind::waking: {
            if (!(taskOrBug || idea) || test || !open) return false;
            if (facts.taggedHeading || !snoozed(facts, now)) return false;
            if (facts.snooze != TaskListItemFacts::Snooze::until) return false;
            return !pick.before || facts.wakes.start(calendar) < *pick.before;
        }
        case Kind::undated: {
            if (!(taskOrBug || (idea && !pick.sample))) return false;
            if (test || !open || facts.taggedHeading) return false;
            if (!snoozed(facts, now) || facts.snooze == TaskListItemFacts::Snooze::until)
                return false;
            if (!pick.sample) return true;
            if (facts.staleSquashed) return false;
            return m_lines.before(at, pick.staleBefore, m_limitMs);
        }
        case Kind::top:
            return taskOrBug && !test && highPriority(facts);
        case Kind::unsnoozed:
            return (taskOrBug || idea) && !test && open && !facts.taggedHeading &&
                   facts.wakesOn(m_today);
        case Kind::failed:
            return test == TestState::fail;
    }
    return false;
}

bool Build::passes(qsizetype at) const
{
    qint8& known = m_passes[size_t(at)];
    if (known < 0) known = passing(at) ? 1 : 0;
    return known == 1;
}

bool Build::passing(qsizetype at) const
{
    const IndexedItem& indexed = m_items[size_t(at)];
    const TaskListItemFacts& facts = m_facts[size_t(at)];
    const Item& item = indexed.item;
    // The facts first: an open item is judged without reading it.
    switch (facts.kind) {
        case ItemKind::todo:
        case ItemKind::bug:
            if (!m_request.tasks) return false;
            break;
        case ItemKind::idea:
            if (!m_request.ideas) return false;
            break;
        case ItemKind::principle:
            return false;
        case ItemKind::triage:
            if (!m_request.tasks || m_request.scope.kind == TaskList::Scope::Kind::today || m_only)
                return false;
            break;
    }
    if (m_only && !admits(at, *m_only)) return false;

    const bool listRules =
        !m_only || m_only->kind == Pick::Kind::fresh || m_only->kind == Pick::Kind::top;
    if (!listRules) return !(m_searching && facts.taggedHeading);

    if (m_request.files && !matches(*m_request.files, item.path)) return false;
    if (!m_testsFlag && facts.testsFile) return false;
    if (m_searching) return !facts.taggedHeading;
    if (snoozed(facts, m_request.now)) return false;
    if (!facts.done) return true;
    if (facts.squashed) return false;
    if (!facts.doneBeforeFirstRead && facts.doneSince) {
        if (!m_request.rolledBack.isEmpty() &&
            m_request.rolledBack.contains(TaskList::key(indexed)))
            return true;
        if (m_clearDelayMs && facts.doneSinceValid) {
            // The same test on numbers: a fixed delay moves the instant.
            const qint64 clear = facts.doneSinceNumber + *m_clearDelayMs;
            if (clear > m_nowMs) {
                if (!m_rollOffMs || clear < *m_rollOffMs) {
                    m_rollOffMs = clear;
                    m_rollOffAt = at;
                }
                return true;
            }
            return isKept(indexed);
        }
        const QDateTime clear =
            clears(m_request.clearFinished, *indexed.doneSince, m_request.calendar);
        if (clear > m_request.now) {
            if (!m_rollOff || clear < *m_rollOff) m_rollOff = clear;
            return true;
        }
    }
    return isKept(indexed);
}

bool Build::shown(qsizetype at) const
{
    if (m_shown.empty()) return showing(at);
    qint8& known = m_shown[size_t(at)];
    if (known < 0) known = showing(at) ? 1 : 0;
    return known == 1;
}

bool Build::showing(qsizetype at) const
{
    if (!passes(at)) return false;
    if (m_request.scope.kind != TaskList::Scope::Kind::today || m_searching) return true;
    if (!m_facts[size_t(at)].done && m_facts[size_t(at)].staleSquashed) return false;
    if (isToday(at)) return true;
    return !m_filled.isEmpty() && m_filledFiles[size_t(m_files.file(at))] &&
           m_filled.contains(TaskList::key(m_items[size_t(at)]));
}

void Build::fillFromRecent()
{
    const SnapshotItems& items = m_items;
    const qsizetype size = qsizetype(items.size());
    // Every item is judged, as the roll-off moment takes in every shown finished line.
    qsizetype count = 0;
    bool anyOpenSince = false;
    for (qsizetype at = 0; at < size; ++at) {
        if (shown(at) && plain(at)) ++count;
        if (m_facts[size_t(at)].openSince) anyOpenSince = true;
    }
    if (count > 3 || anyOpenSince) return;

    // Newest change first, an unknown one last, then by place, then in snapshot order. Only
    // the first few are taken, so only those are put in order, and the times are compared as
    // numbers kept by file number.
    struct Dated {
        const IndexedItem* item;
        qsizetype place;
        qint64 changed;
        bool known;
        qsizetype at;
    };
    std::vector<Dated> candidates;
    const std::shared_ptr<const TaskListFileChanged::Made> times =
        m_files.changedTimes->of(m_files, m_snapshot.changed());
    for (qsizetype at = 0; at < size; ++at) {
        const IndexedItem& item = items[size_t(at)];
        if (item.openSince || !plain(at) || RowFacts::isTaggedHeading(item)) continue;
        if (!passes(at) || isToday(at)) continue;
        const qint64 changed = times->ms[size_t(m_files.file(at))];
        const bool known = changed != TaskListFileChanged::unknown;
        candidates.push_back({&item, m_files.place(at), known ? changed : 0, known, at});
    }
    const qsizetype take = 2 * (m_request.budget ? m_request.budget->total : 12);
    const auto taken = std::min(qsizetype(candidates.size()), std::max(take, qsizetype(0)));
    std::partial_sort(candidates.begin(), candidates.begin() + taken, candidates.end(),
                      [](const Dated& a, const Dated& b) {
                          if (a.known != b.known) return a.known;
                          if (a.known && a.changed != b.changed) return a.changed > b.changed;
                          if (a.place != b.place) return a.place < b.place;
                          return a.at < b.at;
                      });
    m_filledFiles.assign(m_files.files.size(), false);
    for (qsizetype at = 0; at < taken; ++at) {
        m_filled.insert(TaskList::key(*candidates[size_t(at)].item));
        m_filledFiles[size_t(m_files.file(candidates[size_t(at)].at))] = true;
    }
    // What was judged shown before the fill is judged again with it.
    if (!m_filled.isEmpty()) m_shown.assign(m_items.size(), -1);
}

void Build::place()
{
    // Today and all read the snapshot's shares, with the focusable items at the build's moment
    // (the snapshot keeps those of the first moment asked for); a project's share is placed for
    // each build. A focus taken over needs only the groups and their rows.
    const bool choosing = !m_chosen;
    std::vector<std::vector<qsizetype>> focusableNow;
    const std::vector<std::vector<qsizetype>>* focusable = nullptr;
    if (m_request.scope.isProject()) {
        m_placed = TaskList::placed(m_snapshot, m_request.scope, m_clockNow, m_request.calendar);
    } else {
        m_placed = TaskListShares::of(m_snapshot).placed;
        if (choosing) {
            focusableNow = TaskListShares::focusable(m_snapshot, m_clockNow, m_request.calendar);
            focusable = &focusableNow;
        }
    }
    const std::vector<TaskList::Placed>& placed = *m_placed;
    if (choosing) {
        const size_t items = m_snapshot.items().size();
        m_firstGroup.assign(items, kNoGroup);
        m_restGroup.assign(items, kNoGroup);
        m_focusable.resize(placed.size());
    }
    if (m_searching) m_searchRows.resize(placed.size());
    for (qsizetype g = 0; g < qsizetype(placed.size()) && !stopped(); ++g) {
        const TaskList::Placed& share = placed[size_t(g)];
        if (m_searching) {
            for (const qsizetype at : share.indices) {
                if (m_hits[size_t(at)] || m_facts[size_t(at)].taggedHeading)
                    m_searchRows[size_t(g)].push_back(at);
            }
        }
        if (!choosing) continue;
        if (share.project && !m_projectGroup.contains(*share.project))
            m_projectGroup.insert(*share.project, g);
        for (const qsizetype at : share.indices) {
            qsizetype& first = m_firstGroup[size_t(at)];
            first = std::min(first, g);
            if (!share.project) {
                qsizetype& rest = m_restGroup[size_t(at)];
                rest = std::min(rest, g);
            }
        }
        const auto offer = [&](TaskList::SharedItem item) {
            if (!m_request.notNow.contains(TaskList::key(item)))
                m_focusable[size_t(g)].push_back(std::move(item));
        };
        if (focusable)
            for (const qsizetype at : (*focusable)[size_t(g)])
                offer(TaskList::SharedItem(m_shared, m_items[size_t(at)]));
        else
            for (const IndexedItem& item : share.focusable)
                offer(TaskList::SharedItem(m_placed, item));
    }
}

template <class Test>
qsizetype Build::firstGroupWith(const RootPath& file, Test&& test, bool rest) const
{
    const std::vector<qsizetype>& groups = rest ? m_restGroup : m_firstGroup;
    qsizetype first = kNoGroup;
    for (const qsizetype at : m_files.positions(file))
        if (test(m_snapshot.items()[size_t(at)])) first = std::min(first, groups[size_t(at)]);
    return first;
}

void Build::addCandidates()
{
    const std::vector<TaskList::Placed>& placed = *m_placed;
    const Calendar& calendar = m_request.calendar;
    const auto admit = [&](const std::optional<IndexedItem>& candidate, qsizetype g) {
        if (!candidate || g == kNoGroup) return;
        if (m_request.notNow.contains(TaskList::key(*candidate))) return;
        m_focusable[size_t(g)].push_back(*candidate);
    };
    const auto projectGroup = [&](const RootPath& project) {
        return m_projectGroup.value(project, kNoGroup);
    };
    const auto any = [](const IndexedItem&) { return true; };

    // Focus files, and kept files without a focus line on their first line; in file order so
    // that the lists come out the same every time.
    QHash<RootPath, qint64> files = m_snapshot.focusFiles();
    for (const RootPath& file : m_request.kept.files)
        if (!files.contains(file)) files.insert(file, 1);
    std::vector<RootPath> order;
    for (auto entry = files.constBegin(); entry != files.constEnd(); ++entry)
        order.push_back(entry.key());
    const auto byFile = [](const RootPath& a, const RootPath& b) {
        if (const int c = PlainOrder::compare(a.root, b.root); c != 0) return c < 0;
        return PlainOrder::less(a.path, b.path);
    };
    std::sort(order.begin(), order.end(), byFile);
    for (const RootPath& file : order) {
        std::optional<IndexedItem> focus =
            TaskList::fileFocus(file, files.value(file), m_snapshot, m_clock, calendar);
        if (!focus) continue;
        qsizetype g = kNoGroup;
        if (const std::optional<RootPath> project = m_snapshot.projectContaining(file)) {
            g = projectGroup(*project);
        } else {
            // The first group of the file's folder that holds one of its items; a tag's group
            // that holds one of them too may come before it.
            const std::span<const qsizetype> positions = m_files.positions(file);
            for (qsizetype at = 0; at < qsizetype(placed.size()) && g == kNoGroup; ++at) {
                const TaskList::Placed& share = placed[size_t(at)];
                if (share.project || !share.folder || share.folder->root != file.root) continue;
                if (std::ranges::any_of(share.indices, [&](qsizetype index) {
                        return std::ranges::find(positions, index) != positions.end();
                    }))
                    g = at;
            }
        }
        admit(focus, g);
    }

    // Focused headings. Only the files with one are sorted: most headings are not focused,
    // and sorting every file with headings would cost a build more than the rest of it.
    std::vector<RootPath> headed;
    m_snapshot.headings().forEach(
        [&](const RootPath& file, const IndexSnapshot::FileHeadings& headings) {
            if (std::ranges::any_of(
                    headings, [](const SectionFocus::Heading& heading) { return heading.focus; }))
                headed.push_back(file);
        });
    std::sort(headed.begin(), headed.end(), byFile);
    for (const RootPath& file : headed) {
        for (const SectionFocus::Heading& heading : m_snapshot.headings().value(file)) {
            if (!heading.focus) continue;
            std::optional<IndexedItem> focus =
                TaskList::sectionFocus(file, heading, m_snapshot, m_clock, calendar);
            if (!focus) continue;
            admit(focus, firstGroupWith(file, [&](const IndexedItem& item) {
                      return heading.contains(item.item.line);
                  }));
        }
    }

    // Kept failed tests.
    for (const FailedTests& tests : m_request.kept.tests) {
        std::optional<IndexedItem> focus = TaskList::testsFocus(tests, m_snapshot);
        if (!focus) continue;
        const std::optional<RootPath> project = m_snapshot.projectContaining(tests.file);
        admit(focus, project ? projectGroup(*project) : firstGroupWith(tests.file, any, true));
    }

    // Kept projects, each with what its group offers so far.
    std::vector<RootPath> projects(m_request.kept.projects.begin(), m_request.kept.projects.end());
    std::sort(projects.begin(), projects.end(), byFile);
    for (const RootPath& project : projects) {
        const qsizetype g = projectGroup(project);
        if (g == kNoGroup) continue;
        // Few projects are kept: their candidates are copied for the finder.
        const std::vector<IndexedItem> others(m_focusable[size_t(g)].begin(),
                                              m_focusable[size_t(g)].end());
        admit(TaskList::projectFocus(project, others, m_request.setToday, m_request.queue,
                                     m_snapshot, m_clock, calendar),
              g);
    }
}

void Build::chooseFocus()
{
    const std::vector<TaskList::Placed>& placed = *m_placed;
    m_queues.resize(placed.size());
    for (qsizetype g = 0; g < qsizetype(placed.size()) && !stopped(); ++g) {
        m_queues[size_t(g)] = TaskList::queueOfRows(m_focusable[size_t(g)], m_request.setToday,
                                                    m_request.queue, m_request.skipped, m_snapshot);
        if (m_queues[size_t(g)].empty()) continue;
        const IndexedItem& head = m_queues[size_t(g)].front();
        m_candidates.push_back({head, placed[size_t(g)].activity, g});
        m_focusByGroup.insert(g, head);
    }

    const QHash<Key, qsizetype> skipRank = TaskList::skipPositions(m_request.skipped);
    struct Facts {
        qsizetype skip;
        bool today, block, carried;
        int priority;
    };
    std::vector<Facts> facts;
    facts.reserve(m_candidates.size());
    for (const Candidate& candidate : m_candidates) {
        const Key key = TaskList::key(candidate.focus);
        facts.push_back({skipRank.value(key, -1), m_request.setToday.contains(key),
                         candidate.focus.fileFocus && !candidate.focus.fileFocus->p0s,
                         m_request.carried && *m_request.carried == key,
                         RowFacts::priorityRank(candidate.focus)});
    }
    std::vector<size_t> order(m_candidates.size());
    for (size_t at = 0; at < order.size(); ++at) order[at] = at;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        const Facts& a = facts[x];
        const Facts& b = facts[y];
        if (a.skip != b.skip) return a.skip < b.skip;
        if (a.today != b.today) return a.today;
        if (a.block != b.block) return a.block;
        if (a.carried != b.carried) return a.carried;
        if (a.priority != b.priority) return a.priority < b.priority;
        const auto& p = m_candidates[x].activity;
        const auto& q = m_candidates[y].activity;
        if (p != q) return earlierOrNone(q, p);
        return *m_candidates[x].index < *m_candidates[y].index;
    });
    // The order the user gave (Focus Now, Focus Next, a task brought forward) stands above
    // the ranking across groups as it does inside one; skipped ones still come last.
    std::vector<Key> ranked;
    ranked.reserve(order.size());
    for (const size_t at : order) ranked.push_back(TaskList::key(m_candidates[at].focus));
    std::vector<size_t> chosen;
    chosen.reserve(order.size());
    for (const size_t at : TaskList::placedOrder(ranked, m_request.queue))
        chosen.push_back(order[at]);
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](size_t x, size_t y) { return facts[x].skip < facts[y].skip; });
    order = std::move(chosen);
    std::vector<Candidate> sorted;
    sorted.reserve(order.size());
    for (const size_t at : order) sorted.push_back(std::move(m_candidates[at]));
    m_candidates = std::move(sorted);
    if (!m_candidates.empty()) {
        m_top = m_candidates.front();
        m_focus = m_top->focus;
    }

    // The queues are read here only: their entries move into the list.
    QSet<Key> seen;
    size_t queued = 0;
    for (const Candidate& candidate : m_candidates)
        queued += m_queues[size_t(*candidate.index)].size();
    m_queueList.reserve(queued + 1);  // and room for the #p0 block
    seen.reserve(qsizetype(queued));
    for (const Candidate& candidate : m_candidates) {
        for (TaskList::SharedItem& item : m_queues[size_t(*candidate.index)]) {
            Key key = TaskList::key(item);
            if (seen.contains(key)) continue;
            seen.insert(std::move(key));
            m_queueList.push_back(std::move(item));
        }
    }
    // Neither is read again, and over thousands of focus lines each holds megabytes of item
    // copies (the queues' moved-from shells among them): they go before the groups are made.
    m_queues = {};
    m_focusable = {};
}

void Build::addP0Block()
{
    if (!m_request.kept.p0s || !m_request.tasks || m_request.scope.isProject()) return;
    std::optional<IndexedItem> block = TaskList::p0sFocus(m_snapshot, m_clock, m_request.calendar);
    if (!block) return;
    const Key blockKey = TaskList::key(*block);
    if (m_request.notNow.contains(blockKey)) return;
    m_p0Block = block;

    qsizetype g = kNoGroup;
    const FileFocusFacts& facts = *block->fileFocus;
    if (facts.nextFile && facts.nextLine) {
        g = firstGroupWith(*facts.nextFile, [&](const IndexedItem& item) {
            return item.item.line + 1 == *facts.nextLine;
        });
    }

    size_t place = 0;
    const FocusPrompts::Placement* last = nullptr;
    for (const FocusPrompts::Placement& placement : m_request.queue)
        if (placement.key == blockKey) last = &placement;
    if (last && last->behind) {
        for (size_t at = 0; at < m_queueList.size(); ++at)
            if (TaskList::key(m_queueList[at]) == *last->behind) {
                place = at + 1;
                break;
            }
    }
    m_queueList.insert(m_queueList.begin() + qsizetype(place), *block);
    if (!m_request.skipped.empty())
        m_queueList = TaskList::skippingRows(m_queueList, m_request.skipped);

    if (TaskList::key(m_queueList.front()) == blockKey) {
        m_focus = block;
        if (g != kNoGroup) {
            m_top = Candidate{*block, std::nullopt, g};
        } else {
            m_top.reset();
        }
    }
}

std::optional<IndexedItem> Build::nextLine(const RootPath& file, qsizetype line,
                                           const std::optional<Key>& except) const
{
    std::optional<IndexedItem> first;
    for (const qsizetype at : m_files.positions(file)) {
        const IndexedItem& item = m_snapshot.items()[size_t(at)];
        if (item.item.isDone() || !RowFacts::isTaskOrBug(item) || RowFacts::isTaggedHeading(item))
            continue;
        if (item.item.isSnoozed(m_clockNow, m_request.calendar)) continue;
        const Key key = TaskList::key(item);
        if ((except && key == *except) || m_request.notNow.contains(key)) continue;
        if (item.item.line >= line) return item;  // positions run by line
        if (!first) first = item;
    }
    return first;
}

std::optional<IndexedItem> Build::offeredFocus(qsizetype g) const
{
    if (const auto own = m_focusByGroup.constFind(g); own != m_focusByGroup.constEnd()) return *own;
    const bool broad = m_request.scope.kind != TaskList::Scope::Kind::project;
    if (broad && !m_request.fromRow && m_focus) return m_focus;
    return std::nullopt;
}

void Build::offerAfterFinish()
{
    if (!m_request.finished) return;
    const IndexedItem& finished = *m_request.finished;
    const RootPath file = RowFacts::file(finished);
    const Key finishedKey = TaskList::key(finished);
    const auto same = [&](const IndexedItem& item) { return TaskList::key(item) == finishedKey; };
    bool landed = false;
    for (const qsizetype at : m_files.positions(file)) {
        const IndexedItem& item = m_snapshot.items()[size_t(at)];
        if (same(item) && item.item.isDone()) landed = true;
    }
    if (!landed) return;  // the write has not reached the snapshot yet
    const qsizetype g = firstGroupWith(file, same);
    if (g == kNoGroup) return;
    std::optional<IndexedItem> candidate = offeredFocus(g);
    if (!candidate) candidate = nextLine(file, finished.item.line, finishedKey);
    if (candidate) m_offer = TaskList::Offer{candidate, std::nullopt, groupID(g)};
}

void Build::offerAfterEnded()
{
    if (m_offer || !m_request.ended) return;
    const TaskList::EndedBlock& ended = *m_request.ended;
    if (m_focusableKeys.contains(ended.key)) return;  // the block still stands
    if (m_p0Block && TaskList::key(*m_p0Block) == ended.key) return;
    qsizetype g = kNoGroup;
    for (qsizetype at = 0; at < qsizetype(m_placed->size()); ++at)
        if (groupID(at) == ended.group) {
            g = at;
            break;
        }
    if (g == kNoGroup) return;

    std::optional<IndexedItem> candidate;
    if (ended.key != TaskList::fileKey(ended.file)) {
        candidate = offeredFocus(g);
        if (!candidate) {
            const std::vector<IndexedItem> open = TaskList::offerCandidates(
                ended, m_request.notNow, m_snapshot, m_clockNow, m_request.calendar);
            const IndexedItem* best = nullptr;
            const IndexedItem* lowest = nullptr;
            for (const IndexedItem& item : open) {
                if (!lowest || item.item.line < lowest->item.line) lowest = &item;
                if (item.item.line >= ended.line && (!best || item.item.line < best->item.line))
                    best = &item;
            }
            if (best || lowest) candidate = best ? *best : *lowest;
        }
    }
    std::optional<FailedTests> failed;
    if (!ended.failed.isEmpty()) {
        const bool kept = std::any_of(m_request.kept.tests.begin(), m_request.kept.tests.end(),
                                      [&](const FailedTests& t) {
                                          if (t.file != ended.file) return false;
                                          for (const QString& name : ended.failed)
                                              if (!t.tests.contains(name)) return false;
                                          return true;
                                      });
        if (!kept) failed = FailedTests{ended.file, ended.failed};
    }
    if (candidate || failed) m_offer = TaskList::Offer{candidate, failed, groupID(g)};
}

void Build::spendBudget()
{
    const std::vector<TaskList::Placed>& placed = *m_placed;
    m_budgeted.resize(placed.size());
    m_held.assign(placed.size(), 0);
    m_budgetOn = m_request.scope.kind == TaskList::Scope::Kind::today && !m_searching &&
                 m_request.budget.has_value();
    if (!m_budgetOn) return;

    struct Spender {
        qsizetype group;
        qsizetype at;
        const IndexedItem* item;
        qsizetype place;
        bool done;
        bool has;         // it has a newness
        qint64 ms;        // the newness as a number, when it is a valid moment
        size_t slot = 0;  // where it was listed; its newness in `newnesses` when one is needed
    };
    // Trivially copied, so that sorting moves no dates.
    static_assert(std::is_trivially_copyable_v<Spender>);
    std::vector<Spender> candidates;
    bool numbered = true;  // every newness is none or a valid moment
    for (qsizetype g = 0; g < qsizetype(placed.size()); ++g)
        for (const qsizetype at : placed[size_t(g)].indices) {
            const TaskListItemFacts& facts = m_facts[size_t(at)];
            if (!shown(at) || facts.taggedHeading || !spends(at)) continue;
            const IndexedItem& item = m_items[size_t(at)];
            Spender spender{g,          at,    &item, m_files.place(at),
                            facts.done, false, 0,     candidates.size()};
            if (facts.openSinceValid) {
                // The newness is `openSince`, a valid moment: its number, from the facts.
                spender.has = true;
                spender.ms = facts.openSinceNumber;
            } else if (facts.openSince || !m_filled.isEmpty()) {
                const std::optional<QDateTime> made = newness(at);
                spender.has = made.has_value();
                if (made && made->isValid())
                    spender.ms = made->toMSecsSinceEpoch();
                else if (made)
                    numbered = false;
            }
            candidates.push_back(spender);
        }
    std::vector<std::optional<QDateTime>> newnesses;
    if (!numbered) {
        newnesses.reserve(candidates.size());
        for (const Spender& spender : candidates) newnesses.push_back(newness(spender.at));
    }
    // Finished rows first, then the newest, then by place; listing order on a tie, as a stable
    // sort keeps it.
    const auto before = [&](const Spender& a, const Spender& b) {
        if (a.done != b.done) return a.done;
        if (numbered) {
            // The same order on numbers: valid moments compare as their instants.
            if (a.has != b.has) return a.has;
            if (a.has && a.ms != b.ms) return a.ms > b.ms;
        } else {
            const std::optional<QDateTime>& x = newnesses[a.slot];
            const std::optional<QDateTime>& y = newnesses[b.slot];
            if (x != y) return earlierOrNone(y, x);
        }
        if (a.place != b.place) return a.place < b.place;
        return a.slot < b.slot;
    };
    // Only the rows up to the last one spent on need their order: the budget runs out long
    // before the thousands of rows a day can show do. The front is sorted as far as it is read,
    // in growing steps.
    size_t sortedTo = 0;
    const auto sortTo = [&](size_t end) {
        if (end <= sortedTo) return;
        end = std::min(candidates.size(), std::max({end, 2 * sortedTo, size_t(32)}));
        const auto from = candidates.begin() + qsizetype(sortedTo);
        const auto to = candidates.begin() + qsizetype(end);
        if (to != candidates.end()) std::nth_element(from, to, candidates.end(), before);
        std::sort(from, to, before);
        sortedTo = end;
    };

    const TaskList::Budget& budget = *m_request.budget;
    std::vector<qsizetype> count(placed.size(), 0);
    qsizetype total = 0;
    std::vector<std::vector<size_t>> spent(placed.size());  // per group, by candidate
    std::vector<bool> spentOn(candidates.size(), false);
    // The held back items: an item in several groups is listed once, and the set of their keys
    // is sized for them before it is filled.
    std::vector<bool> heldAt(m_items.size(), false);
    std::vector<const IndexedItem*> held;
    for (size_t at = 0; at < candidates.size(); ++at) {
        // Once the budget is spent every row left is held back, whatever its order.
        if (total < budget.total) sortTo(at + 1);
        const Spender& spender = candidates[at];
        const size_t g = size_t(spender.group);
        const bool heldBefore = spender.done && !m_request.heldBefore.isEmpty() &&
                                m_request.heldBefore.contains(TaskList::key(*spender.item));
        if (!heldBefore && count[g] < budget.perProject && total < budget.total) {
            m_budgeted[g].insert(TaskList::key(*spender.item));
            spent[g].push_back(at);
            spentOn[at] = true;
            ++count[g];
            ++total;
        } else {
            ++m_held[g];
            if (!heldAt[size_t(spender.at)]) {
                heldAt[size_t(spender.at)] = true;
                held.push_back(spender.item);
            }
        }
    }
    m_heldBack.reserve(qsizetype(held.size()));
    for (const IndexedItem* item : held) m_heldBack.insert(TaskList::key(*item));
    // A row shows when its key was spent on in its group, even if another line spent it.
    m_budgetedAt.resize(placed.size());
    // The same key: the same file, anchor text and anchor heading.
    const auto sameKey = [](const IndexedItem& a, const IndexedItem& b) {
        return a.item.anchor.text == b.item.anchor.text && a.item.path == b.item.path &&
               a.root == b.root && a.item.anchor.heading == b.item.anchor.heading;
    };
    for (size_t at = 0; at < candidates.size(); ++at) {
        const size_t g = size_t(candidates[at].group);
        const std::vector<size_t>& ones = spent[g];
        bool spentKey = spentOn[at];
        if (!spentKey && ones.size() > 8) {
            spentKey = m_budgeted[g].contains(TaskList::key(*candidates[at].item));
        } else if (!spentKey) {
            for (const size_t one : ones)
                if (sameKey(*candidates[one].item, *candidates[at].item)) spentKey = true;
        }
        if (spentKey) m_budgetedAt[g].insert(candidates[at].at);
    }
}

QString Build::groupID(qsizetype g) const
{
    const TaskList::Placed& share = (*m_placed)[size_t(g)];
    if (share.project) return share.project->root + u'/' + share.project->path;
    if (share.folder) return share.folder->root + u'/' + share.folder->path;
    return QStringLiteral("other/") + share.title;
}

void Build::makeGroups(TaskList& list)
{
    const std::vector<TaskList::Placed>& placed = *m_placed;
    const bool project = m_request.scope.isProject();

    TaskList::Layout layout;
    if (project && m_request.tasks) {
        layout = TaskList::Layout::make(m_request.scope.project, m_snapshot);
        layout.phaseStates = layout.planFile ? m_request.phaseStates.value(*layout.planFile)
                                             : QHash<QString, bool>();
        if (m_request.files == ShowFile::tests || m_request.files == ShowFile::bugs ||
            m_searching) {
            layout.planFile.reset();
            layout.plan.reset();
        }
    }
    layout.headings = m_snapshot.headings();
    if (!m_searching) layout.editing = m_editing;
    // The files with focus headings, by number: only their sections look for their block.
    const std::vector<bool> headed = m_files.headed->of(m_files, layout.headings);

    const TaskListFileTexts::Lists& lists = m_files.texts->of(m_files, m_items);
    const SharedRuns<TaskListFileText>& texts = lists.files;
    // Each file's entry in the layout's `editing`, by number: the sections rank by it. The
    // entries point into storage the layout's hash shares, which the answer keeps.
    const std::shared_ptr<const TaskListEditedFiles::Made> editedFiles =
        m_files.edited->of(m_files, layout.editing);
    const std::vector<const QDateTime*>& edited = editedFiles->edited;

    // Each group's shown rows and its tagged headings, picked in one pass for every cut, group
    // after group: what is judged shown is remembered per item, and an item may stand in more
    // than one group.
    const auto count = size_t(placed.size());
    std::vector<std::vector<qsizetype>> visibleOf(count);
    std::vector<std::vector<IndexedItem>> headingsOf(count);
    size_t visibleRows = 0;
    for (size_t g = 0; g < count; ++g) {
        if (stopped()) return;
        const std::vector<qsizetype>& rows = m_searching ? m_searchRows[g] : placed[g].indices;
        std::vector<qsizetype>& visible = visibleOf[g];
        visible.reserve(rows.size());
        for (const qsizetype at : rows) {
            if (lists.taggedHeadings[size_t(at)])
                headingsOf[g].push_back(m_items[size_t(at)]);
            else if (shown(at))
                visible.push_back(at);
        }
        visibleRows += visible.size();
    }

    // Cutting a group into sections reads the build and changes nothing in it; the group made,
    // or the folded one the budget held back.
    std::vector<std::optional<TaskList::Group>> shownGroups(count);
    std::vector<std::optional<TaskList::Group>> foldedGroups(count);
    const auto makeGroup = [&](qsizetype g) {
        if (stopped()) return;
        const TaskList::Placed& share = placed[size_t(g)];
        const auto led = m_chosen->byGroup.constFind(g);
        const std::optional<IndexedItem> focus =
            led != m_chosen->byGroup.constEnd() ? std::optional(*led) : std::nullopt;
        const std::optional<RootPath> owner = share.project ? share.project : share.folder;
        std::optional<HealthSignal::Tone> tone;
        if (share.project)
            if (const auto health = m_snapshot.health().constFind(*share.project);
                health != m_snapshot.health().constEnd())
                tone = TaskList::tone(*health);
        const bool opened = m_request.opened.contains(groupID(g));
        std::vector<TaskList::Snoozed> snoozed;
        if (project && m_request.tasks && !m_searching)
            snoozed = TaskList::snoozed(share.items.list(), m_request.now, m_request.calendar);

        const std::vector<qsizetype>& visible = visibleOf[size_t(g)];
        const std::vector<IndexedItem>& headings = headingsOf[size_t(g)];
        const auto cut = [&](bool budgeted, bool finishedOnly) {
            std::vector<TaskListRow> shownRows;
            shownRows.reserve(visible.size());
            for (const qsizetype at : visible) {
                const IndexedItem& item = m_items[size_t(at)];
                const TaskListItemFacts& facts = m_facts[size_t(at)];
                if (budgeted && m_budgetOn && !opened && spends(at) &&
                    !m_budgetedAt[size_t(g)].contains(at))
                    continue;
                const auto file = size_t(m_files.file(at));
                shownRows.push_back({&item, m_files.place(at), facts.priority, facts.idea,
                                     qsizetype(file), &m_shared, &facts, headed[file],
                                     &m_files.files[file], &texts[file], true, edited[file]});
            }
            if (finishedOnly && layout.tagged.isEmpty() && layout.claimed.isEmpty()) {
                // Without lines pulled in by tags a section lies within one file, so a file
                // without a done row adds only sections that end up empty; the others keep
                // their order and what ranks them.
                std::vector<qsizetype> done;
                for (const TaskListRow& row : shownRows)
                    if (row.item->item.isDone()) done.push_back(row.file);
                std::sort(done.begin(), done.end());
                std::erase_if(shownRows, [&](const TaskListRow& row) {
                    return !std::binary_search(done.begin(), done.end(), row.file);
                });
            }
            return TaskListSectioning::ranked(
                std::move(shownRows),
                [&]() -> const std::vector<IndexedItem>& { return share.items.list(); }, headings,
                owner, focus, layout, finishedOnly, m_request.stop);
        };
        const auto make = [&](bool budgeted) -> std::optional<TaskList::Group> {
            std::vector<TaskList::Section> sections = cut(budgeted, false);
            if (sections.empty()) return std::nullopt;
            TaskList::Group group;
            group.title = share.title;
            group.project = share.project;
            group.folder = share.folder;
            group.health = tone;
            group.focus = focus;
            group.sections = std::move(sections);
            return group;
        };
        std::optional<TaskList::Group> group = make(true);
        if (!group && !snoozed.empty()) {
            group = TaskList::Group{};
            group->title = share.title;
            group->project = share.project;
            group->folder = share.folder;
            group->health = tone;
            group->focus = focus;
        }
        const qsizetype held = m_held[size_t(g)];
        if (group) {
            group->snoozed = std::move(snoozed);
            group->held = held;
            group->opened = opened && held > 0;
            if (held > 0) {
                // Only the done rows of the unbudgeted cut can be held.
                const std::vector<TaskList::Section> all = cut(false, true);
                if (!all.empty()) {
                    // As TaskList::heldFinished, each id spelled once: the first section of
                    // an id is the counterpart.
                    std::vector<QString> allIDs;
                    allIDs.reserve(all.size());
                    QHash<QString, size_t> ids;
                    for (size_t at = 0; at < all.size(); ++at) {
                        allIDs.push_back(all[at].id());
                        if (!ids.contains(allIDs.back())) ids.insert(allIDs.back(), at);
                    }
                    QSet<QString> own;
                    for (TaskList::Section& section : group->sections) {
                        const QString id = section.id();
                        own.insert(id);
                        section.set(&TaskList::Section::Extras::heldFinished,
                                    heldFinished(section, id, all, ids));
                    }
                    std::vector<TaskList::SharedItem> left;
                    for (size_t at = 0; at < all.size(); ++at) {
                        if (own.contains(allIDs[at])) continue;
                        for (const TaskList::SharedItem& row : all[at].rows)
                            if (row->item.status == ItemStatus::done) left.push_back(row);
                    }
                    group->heldFinished = std::move(left);
                }
            }
            shownGroups[size_t(g)] = std::move(group);
        } else if (held > 0) {
            foldedGroups[size_t(g)] = make(false);
        }
    };
    // The cut of a long search (the rows of tens of thousands of lines) is shared with a second
    // thread, each taking about half the rows; a search cuts only (its groups have no budget,
    // nothing snoozed to sum up). Shorter lists are cut here, in order.
    const unsigned processors = std::thread::hardware_concurrency();
    if (m_searching && visibleRows >= sharedCut && processors > 1) {
        size_t half = 0;
        size_t rowsBefore = 0;
        while (half < count && rowsBefore < visibleRows / 2) rowsBefore += visibleOf[half++].size();
        std::thread second([&] {
            for (size_t g = half; g < count; ++g) makeGroup(qsizetype(g));
        });
        for (size_t g = 0; g < half; ++g) makeGroup(qsizetype(g));
        second.join();
    } else {
        for (size_t g = 0; g < count; ++g) makeGroup(qsizetype(g));
    }
    if (stopped()) return;
    std::vector<TaskList::Group> groups;
    std::vector<TaskList::Group> folded;
    for (size_t g = 0; g < count; ++g) {
        if (shownGroups[g])
            groups.push_back(std::move(*shownGroups[g]));
        else if (foldedGroups[g])
            folded.push_back(std::move(*foldedGroups[g]));
    }

    if (m_request.scope.kind != TaskList::Scope::Kind::project && !m_chosen->offer &&
        m_chosen->top && m_chosen->topGroup) {
        const QString id = groupID(*m_chosen->topGroup);
        const auto found = std::find_if(groups.begin(), groups.end(),
                                        [&](const TaskList::Group& g) { return g.id() == id; });
        if (found != groups.end()) std::rotate(groups.begin(), found, found + 1);
    }

    for (const TaskList::Group& group : folded) {
        list.foldedGroups.append(group.title);
        if (group.project) list.foldedProjects.push_back(*group.project);
        for (const TaskList::Section& section : group.sections)
            list.foldedRows += qsizetype(section.rows.size());
    }
    if (m_request.foldOpen) {
        if (!folded.empty()) list.firstFoldedGroup = folded.front().id();
        groups.insert(groups.end(), folded.begin(), folded.end());
    } else {
        for (const TaskList::Group& group : folded) {
            const std::vector<TaskList::SharedItem> done = group.finished();
            list.foldedFinished.insert(list.foldedFinished.end(), done.begin(), done.end());
        }
    }
    list.groups = std::move(groups);

    if (!m_filled.isEmpty()) {
        for (const TaskList::Group& group : list.groups)
            for (const TaskList::Section& section : group.sections)
                for (const IndexedItem& row : section.rows)
                    if (m_filled.contains(TaskList::key(row))) list.filledFromRecent = true;
    }
}

void Build::choose()
{
    if (m_request.tasks) addCandidates();
    if (stopped()) return;
    for (const std::vector<TaskList::SharedItem>& list : m_focusable)
        for (const IndexedItem& item : list) m_focusableKeys.insert(TaskList::key(item));
    chooseFocus();
    if (stopped()) return;
    addP0Block();
    offerAfterFinish();
    offerAfterEnded();

    auto made = std::make_shared<TaskListFocused>();
    made->generation = m_snapshot.generation();
    made->day = m_request.calendar.day(m_request.now);
    made->byGroup = std::move(m_focusByGroup);
    made->top = m_top.has_value();
    if (m_top) made->topGroup = m_top->index;
    made->focus = m_focus;
    made->offer = m_offer;
    made->queued = qsizetype(m_focusableKeys.size()) + (m_p0Block ? 1 : 0);
    // Only a list that shows its focus shows the queue.
    if (!m_offer && m_focus) {
        // The queue list is not read after this.
        made->queue = TaskListRows(m_request.skipped.empty()
                                       ? std::move(m_queueList)
                                       : TaskList::skippingRows(m_queueList, m_request.skipped));
        if (!m_request.skipped.empty()) {
            QSet<Key> queued;
            for (const IndexedItem& item : made->queue) queued.insert(TaskList::key(item));
            for (const Key& key : m_request.skipped)
                if (queued.contains(key)) made->skipped.insert(key);
        }
    }
    m_chosen = std::move(made);
}

TaskList Build::run()
{
    const Calendar& calendar = m_request.calendar;
    const QDateTime& now = m_request.now;
    m_yesterday = calendar.startOfDay(calendar.day(now).addDays(-1));
    if (!m_yesterday.isValid()) m_yesterday = now;
    m_yesterdayMs = m_yesterday.isValid() ? m_yesterday.toMSecsSinceEpoch() : 0;
    if (const std::optional<qint64> seconds = delay(m_request.clearFinished);
        seconds && now.isValid()) {
        m_clearDelayMs = *seconds * 1000;
        m_nowMs = now.toMSecsSinceEpoch();
    }
    m_searching = !m_request.search.isEmpty();
    if (m_searching) m_hits = TaskList::matching(m_snapshot, m_request.search);
    m_testsFlag = m_request.files ? *m_request.files == ShowFile::tests
                                  : (m_request.tasks && m_request.ideas);
    m_shown.assign(m_items.size(), -1);
    if (stopped()) return {};
    if (m_request.scope.kind == TaskList::Scope::Kind::today && !m_searching) fillFromRecent();
    place();
    if (stopped()) return {};
    if (!m_chosen) choose();
    if (stopped() || !m_chosen) return {};
    spendBudget();

    TaskList list;
    makeGroups(list);
    if (stopped()) return list;
    const TaskListFocused& chosen = *m_chosen;
    list.offer = chosen.offer;
    if (!chosen.offer) {
        list.focus = chosen.focus;
        if (chosen.top && chosen.topGroup) list.focusGroup = groupID(*chosen.topGroup);
    }
    list.queued = chosen.queued;
    if (list.focus) {
        list.queue = chosen.queue;
        list.skipped = chosen.skipped;
    }
    std::optional<QDateTime> clear = m_rollOff;
    if (m_rollOffMs) {
        const QDateTime numbered =
            m_items[size_t(m_rollOffAt)].doneSince->addMSecs(*m_clearDelayMs);
        if (!clear || numbered < *clear) clear = numbered;
    }
    // The first of the files being edited to settle is the one edited first: with every file
    // of a checkout changed within the hour, one sum serves instead of one per file.
    const QDateTime* firstEdited = nullptr;
    bool allValid = true;
    for (auto edit = m_editing.constBegin(); edit != m_editing.constEnd() && allValid; ++edit) {
        allValid = edit.value().isValid();
        if (!firstEdited || edit.value() < *firstEdited) firstEdited = &edit.value();
    }
    if (!allValid) {
        for (auto edit = m_editing.constBegin(); edit != m_editing.constEnd(); ++edit) {
            const QDateTime settles = edit.value().addSecs(TaskList::settlingTime);
            if (!clear || settles < *clear) clear = settles;
        }
    } else if (firstEdited) {
        const QDateTime settles = firstEdited->addSecs(TaskList::settlingTime);
        if (!clear || settles < *clear) clear = settles;
    }
    list.nextClear = clear;
    list.promptID = TaskList::promptIDOf(m_request.scope);
    for (const QSet<Key>& keys : m_budgeted) list.budgeted.unite(keys);
    list.heldBack = m_heldBack;
    return list;
}

}  // namespace

QHash<RootPath, QDateTime> TaskList::editing(const IndexSnapshot& snapshot, const QDateTime& now)
{
    // The snapshot's change times are put in order once; each build reads the last hour's.
    return TaskListFileIndex::of(snapshot).changes->within(snapshot.changed(), now, settlingTime);
}

TaskList TaskList::build(const IndexSnapshot& snapshot, const Request& request,
                         std::shared_ptr<const Focused>& focused)
{
    if (request.pick) {
        focused = nullptr;
        return build(snapshot, request);
    }
    // A choice made over another snapshot or on another day is made again.
    if (focused && (focused->generation != snapshot.generation() ||
                    focused->day != request.calendar.day(request.now)))
        focused = nullptr;
    const QHash<RootPath, QDateTime> editing =
        request.editing ? *request.editing : TaskList::editing(snapshot, request.now);
    const std::optional<Pick> unpicked;  // held by the build for as long as it runs
    Build made(snapshot, request, unpicked, editing, focused);
    TaskList list = made.run();
    focused = made.chosen();
    return list;
}

TaskList TaskList::build(const IndexSnapshot& snapshot, const Request& request)
{
    if (!request.pick) {
        const QHash<RootPath, QDateTime> editing =
            request.editing ? *request.editing : TaskList::editing(snapshot, request.now);
        return Build(snapshot, request, std::nullopt, editing).run();
    }

    const Pick& pick = *request.pick;
    Request picked;
    picked.scope = Scope::all();
    picked.tasks = true;
    switch (pick.kind) {
        case Pick::Kind::fresh:
        case Pick::Kind::waking:
        case Pick::Kind::unsnoozed:
            picked.ideas = true;
            break;
        case Pick::Kind::undated:
            picked.ideas = !pick.sample;
            break;
        case Pick::Kind::stale:
        case Pick::Kind::top:
        case Pick::Kind::failed:
            picked.ideas = false;
            break;
    }
    picked.search = request.search;
    picked.keep = request.keep;
    picked.clearFinished = request.clearFinished;
    picked.rolledBack = request.rolledBack;
    picked.kept = request.kept;
    picked.now = request.now;
    picked.calendar = request.calendar;
    picked.clock = request.clock;
    picked.stop = request.stop;
    const QHash<RootPath, QDateTime> none;
    const std::optional<Pick> only = pick;
    return Build(snapshot, picked, only, none)
        .run()
        .picking(pick, request.within, snapshot, request.now);  // the built list moves in
}

}  // namespace quorlen
