#include "Tasks/TasksShown.h"

#include "Model/Reply.h"
#include "TaskList/ShowFile.h"
#include "Tasks/ListQueries.h"
#include "Tasks/ReleaseOnPool.h"
#include "Tasks/WhenAnswered.h"
#include "WorkPool.h"

#include <QThreadPool>

#include <algorithm>

namespace quorlen {

namespace {

// More rows than this arriving or leaving at once change the list without marks or fades.
constexpr qsizetype markedRows = 12;
// Lists of more rows than this are compared on the pool: walking tens of thousands of rows
// of two lists costs the interface thread several milliseconds.
constexpr size_t comparedHere = 4000;
constexpr std::chrono::milliseconds fadeStart(20);
constexpr std::chrono::milliseconds fadeSpan(200);
// Lists of more rows than this are counted on the pool when no build counted them (a
// completion hold's still copy, a list with its changes): the set of keys of tens of
// thousands of rows costs the interface thread a few hundred milliseconds.
constexpr qsizetype countedHere = 4000;
// How long a row that came into the Today list counts as just arrived, in milliseconds.
constexpr qint64 arrivalSpan = 2000;

// The group rows of a list in screen order, pointing into it: comparing two lists of tens of
// thousands of rows copies no item.
std::vector<const IndexedItem*> rowsOf(const TaskList& list)
{
    std::vector<const IndexedItem*> rows;
    for (const TaskList::Group& group : list.groups)
        for (const TaskList::Section& section : group.sections)
            for (const TaskList::SharedItem& row : section.rows) rows.push_back(&row.get());
    return rows;
}

// Whether two builds are equal, told first by what differs cheaply between the lists of two
// views (their groups and the sizes of their rows) before their many rows and stamps.
bool equalLists(const TaskList& a, const TaskList& b)
{
    if (a.groups.size() != b.groups.size() || a.p0.size() != b.p0.size() ||
        a.queue.size() != b.queue.size() || a.stamps.size() != b.stamps.size())
        return false;
    for (size_t at = 0; at < a.groups.size(); ++at) {
        const auto& left = a.groups[at].sections;
        const auto& right = b.groups[at].sections;
        if (left.size() != right.size()) return false;
        for (size_t in = 0; in < left.size(); ++in)
            if (left[in].rows.size() != right[in].rows.size()) return false;
    }
    return a.groups == b.groups && a == b;
}

QString linePlace(const IndexedItem& item)
{
    return item.root + u'/' + item.item.path + u'#' + QString::number(item.item.line);
}

// Whether two rows have the same key, told without making the keys.
bool sameKey(const IndexedItem& a, const IndexedItem& b)
{
    return a.item.anchor.text == b.item.anchor.text && a.item.path == b.item.path &&
           a.root == b.root && a.item.anchor.heading == b.item.anchor.heading;
}

// How many rows at the head and at the tail of two lists are alike, row for row. A change
// of a row or two leaves nearly all of a long list alike, so only the rows between need
// their keys compared as sets.
struct Alike {
    size_t head = 0;
    size_t tail = 0;
};

Alike alike(const std::vector<const IndexedItem*>& a, const std::vector<const IndexedItem*>& b)
{
    Alike found;
    const size_t least = std::min(a.size(), b.size());
    while (found.head < least && sameKey(*a[found.head], *b[found.head])) ++found.head;
    while (found.tail < least - found.head &&
           sameKey(*a[a.size() - 1 - found.tail], *b[b.size() - 1 - found.tail]))
        ++found.tail;
    return found;
}

// Which of `keys` a row of the alike runs of `rows` has: those rows are in both lists. Only
// rows whose text is as long as one of the keys' are keyed.
QSet<TaskListKey> amongAlike(const QSet<TaskListKey>& keys,
                             const std::vector<const IndexedItem*>& rows, Alike runs)
{
    QSet<TaskListKey> found;
    if (keys.isEmpty()) return found;
    QSet<qsizetype> lengths;
    for (const TaskListKey& key : keys) lengths.insert(key.text.size());
    const auto look = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const IndexedItem& row = *rows[i];
            if (!lengths.contains(row.item.anchor.text.size())) continue;
            TaskListKey key = TaskList::key(row);
            if (keys.contains(key)) found.insert(std::move(key));
        }
    };
    look(0, runs.head);
    look(rows.size() - runs.tail, rows.size());
    return found;
}

// The keys of the rows new since `previous`; a line whose text changed in place is not new (as
// `ListQueries::newRows` tells them, over rows that point into their lists). The rows of the
// alike runs are in both lists and are not keyed unless a row between asks about them.
QSet<TaskListKey> newRows(const std::vector<const IndexedItem*>& items,
                          const std::vector<const IndexedItem*>& previous, Alike runs)
{
    QSet<TaskListKey> before;
    before.reserve(qsizetype(previous.size() - runs.head - runs.tail));
    for (size_t i = runs.head; i < previous.size() - runs.tail; ++i)
        before.insert(TaskList::key(*previous[i]));
    QSet<TaskListKey> now;
    now.reserve(qsizetype(items.size() - runs.head - runs.tail));
    std::vector<std::pair<const IndexedItem*, TaskListKey>> candidates;
    for (size_t i = runs.head; i < items.size() - runs.tail; ++i) {
        const IndexedItem* item = items[i];
        TaskListKey key = TaskList::key(*item);
        if (!before.contains(key)) candidates.emplace_back(item, key);
        now.insert(std::move(key));
    }
    QSet<TaskListKey> arrived;
    if (candidates.empty()) return arrived;
    // Only the places of the candidates are looked for among the earlier rows.
    QHash<QString, std::optional<TaskListKey>> byPlace;
    QSet<qsizetype> lines;
    for (const auto& [item, key] : candidates) {
        byPlace.insert(linePlace(*item), std::nullopt);
        lines.insert(qsizetype(item->item.line));
    }
    for (const IndexedItem* item : previous) {
        if (!lines.contains(qsizetype(item->item.line))) continue;
        const auto found = byPlace.find(linePlace(*item));
        if (found != byPlace.end() && !*found) *found = TaskList::key(*item);
    }
    // The keys asked about that the alike runs hold, which both lists have.
    QSet<TaskListKey> asked;
    for (const auto& [item, key] : candidates) asked.insert(key);
    for (const std::optional<TaskListKey>& earlier : std::as_const(byPlace))
        if (earlier) asked.insert(*earlier);
    const QSet<TaskListKey> inBoth = amongAlike(asked, items, runs);
    for (const auto& [item, key] : candidates) {
        if (inBoth.contains(key)) continue;
        // The same line with its text changed: the earlier row at that place is gone.
        const std::optional<TaskListKey>& earlier = byPlace.value(linePlace(*item));
        if (earlier && !now.contains(*earlier) && !inBoth.contains(*earlier)) continue;
        arrived.insert(key);
    }
    return arrived;
}

// The rows of the list, counted up to just past `limit`.
size_t rowCount(const TaskList& list, size_t limit)
{
    size_t count = 0;
    for (const TaskList::Group& group : list.groups) {
        for (const TaskList::Section& section : group.sections) count += section.rows.size();
        if (count > limit) break;
    }
    return count;
}

}  // namespace

TasksShown::Change TasksShown::compared(const TaskList& before, const TaskList& after)
{
    const std::vector<const IndexedItem*> was = rowsOf(before);
    const std::vector<const IndexedItem*> now = rowsOf(after);
    const Alike runs = alike(was, now);
    return Change{newRows(now, was, runs), newRows(was, now, runs)};
}

TasksShown::TasksShown(const Clock& clock, const Calendar& calendar, TimerSource& timers,
                       QObject* parent)
    : QObject(parent), m_clock(clock), m_calendar(calendar), m_timers(timers)
{
}

void TasksShown::take(const SharedList& list, const QString& view, qint64 refresh, bool compare)
{
    if (m_leaving && m_leaving->view != view) m_leaving.reset();
    if (!m_lastShown || m_lastShown->view != view) {
        // Another view: its first build is only recorded.
        m_lastShown = LastShown{view, refresh, list};
        return;
    }
    // The build already taken has nothing new, whatever refresh it is taken at: the first
    // redraw after a snapshot may show the build before it while the new one is made.
    if (m_lastShown->list == list) return;
    // Each refresh is compared once per view.
    if (compare && m_lastShown->refresh != refresh) {
        Change change;
        if (rowCount(*m_lastShown->list, comparedHere) + rowCount(*list, comparedHere) <=
            comparedHere) {
            change = compared(*m_lastShown->list, *list);
        } else if (m_comparing && m_comparing->before == m_lastShown->list &&
                   m_comparing->after == list) {
            // The view shows the list before until its comparison is in.
            if (!m_comparing->change) return;
            change = *std::exchange(m_comparing, std::nullopt)->change;
        } else {
            compareOnPool(list);
            return;
        }
        const QSet<Key>& arrived = change.arrived;
        const QSet<Key>& left = change.left;
        if (!arrived.isEmpty() && arrived.size() <= markedRows) {
            const QDateTime now = m_clock.now();
            for (const Key& key : arrived) m_arrivals.insert(key, now);
        }
        if (!left.isEmpty() && left.size() <= markedRows && !m_leaving) {
            ++m_leaves;
            m_leaving = Leaving{view, m_lastShown->list, left, m_leaves};
            const qint64 id = m_leaves;
            m_fade = m_timers.after(fadeStart, [this, id] { fadeStep(id, 1); });
        }
    }
    m_lastShown->refresh = refresh;
    releaseOnPool(std::exchange(m_lastShown->list, list));
    if (m_comparing) releaseOnPool(std::move(std::exchange(m_comparing, std::nullopt)->before));
}

void TasksShown::compareOnPool(const SharedList& list)
{
    const qint64 id = ++m_compares;
    m_comparing = Comparing{id, m_lastShown->list, list, std::nullopt};
    Reply<std::shared_ptr<Change>> reply;
    WorkPool::instance()->start([before = m_lastShown->list, after = list, reply] {
        reply(std::make_shared<Change>(compared(*before, *after)));
    });
    whenAnswered(reply.future(), this, [this, id](const std::shared_ptr<Change>& change) {
        // A newer build asked meanwhile is compared on its own.
        if (!m_comparing || m_comparing->id != id) return;
        m_comparing->change = std::move(*change);
        emit compareDone();
        // Every view drawing lists builds them again.
        emit listInputsChanged();
    });
}

bool TasksShown::comparing(const QString& view) const
{
    return m_comparing && m_lastShown && m_lastShown->view == view &&
           m_comparing->before == m_lastShown->list;
}

TasksShown::SharedList TasksShown::shownFor(const QString& view, const SharedList& displayed) const
{
    if (m_leaving && m_leaving->view == view) return m_leaving->list;
    // A build being compared on the pool shows once its arrivals and leaves are known.
    if (comparing(view) && m_comparing->after == displayed) return m_lastShown->list;
    return displayed;
}

void TasksShown::fadeStep(qint64 id, int step)
{
    // Keeps the handle alive until this step is over.
    const auto firing = std::move(m_fade);
    if (!m_leaving || m_leaving->id != id) return;
    if (step == 1) {
        if (m_leavingFaded.set(true)) emit rowStateChanged();
        m_fade = m_timers.after(fadeSpan, [this, id] { fadeStep(id, 2); });
        return;
    }
    m_leaving.reset();
    if (m_leavingFaded.set(false)) emit rowStateChanged();
    if (m_leaveSteps.set(m_leaveSteps.get() + 1)) emit listInputsChanged();
}

bool TasksShown::isLeaving(const IndexedItem& item) const
{
    return m_leavingFaded.get() && m_leaving && m_leaving->keys.contains(TaskList::key(item));
}

void TasksShown::noteArrivals(const std::shared_ptr<const BuiltList>& built, const QDateTime& now)
{
    // Walking thousands of held rows on every redraw would cost more than the build saved.
    if (m_noted.lock() != built) noteArrivals(built->list, now);
    m_noted = built;
}

void TasksShown::noteArrivals(const TaskList& list, const QDateTime& now)
{
    for (const Key& key : m_heldBack)
        if (list.budgeted.contains(key)) m_arrivals.insert(key, now);
    m_arrivals.removeIf(
        [&](const auto& entry) { return entry.value().msecsTo(now) >= arrivalSpan; });
    // An equal set keeps the one held, so the next request compares to its build's request in
    // one step instead of key by key.
    if (m_heldBack != list.heldBack) m_heldBack = list.heldBack;
}

bool TasksShown::arrived(const IndexedItem& item) const
{
    const auto found = m_arrivals.constFind(TaskList::key(item));
    return found != m_arrivals.cend() && found->msecsTo(m_clock.now()) < arrivalSpan;
}

bool TasksShown::same(const KnownList& known, const SharedList& list)
{
    return list && known.lock() == list;
}

std::shared_ptr<const ShownList> TasksShown::wrapped(const SharedList& list) const
{
    if (m_p0Card && list && m_p0List == list) return m_p0Card;
    if (m_wrapped && same(m_wrappedSource, list)) return m_wrapped;
    // A wrapper still alive holds its build: one of the same address is the same build.
    std::shared_ptr<const ShownList> found;
    for (const auto& earlier : m_earlierWrapped)
        if (auto alive = earlier.lock(); alive && list && &alive->list() == list.get()) {
            found = std::move(alive);
            break;
        }
    if (!found && m_wrapped && list && equalLists(m_wrapped->list(), *list)) found = m_wrapped;
    if (!found)
        for (const auto& earlier : m_earlierWrapped)
            if (auto alive = earlier.lock(); alive && list && equalLists(alive->list(), *list)) {
                found = std::move(alive);
                break;
            }
    m_wrappedSource = list;
    if (found && found == m_wrapped) return m_wrapped;
    if (!found) found = std::make_shared<const ShownList>(list);
    // The one handed out last goes first among the earlier ones; the one found leaves them.
    decltype(m_earlierWrapped) earlier;
    size_t at = 0;
    if (m_wrapped) earlier[at++] = m_wrapped;
    for (const auto& before : m_earlierWrapped)
        if (auto alive = before.lock(); at < earlier.size() && alive && alive != found)
            earlier[at++] = alive;
    m_earlierWrapped = std::move(earlier);
    releaseOnPool(std::exchange(m_wrapped, std::move(found)));
    return m_wrapped;
}

TasksShown::Progress TasksShown::progress(const SharedList& list) const
{
    if (!list) return {};
    const QDateTime now = m_clock.now();
    // Whether a task is snoozed changes only with the day.
    const QDate day = m_calendar.day(now);
    for (const std::optional<Counted>& kept : m_progress)
        if (kept && same(kept->list, list) && kept->day == day) return kept->progress;
    if (rowsIn(*list) <= countedHere) {
        counted(list, Counted{list, day, progress(*list, now, m_calendar)});
        return m_progress.front()->progress;
    }
    // The last count stands in until the pool's is in; a list equal in count to it draws
    // nothing new when it comes.
    const Progress standIn = m_progress.front() ? m_progress.front()->progress : Progress{};
    countOnPool(list, now, standIn);
    return standIn;
}

qsizetype TasksShown::rowsIn(const TaskList& list)
{
    qsizetype rows = 0;
    for (const TaskList::Group& group : list.groups)
        for (const TaskList::Section& section : group.sections)
            rows += qsizetype(section.rows.size() + section.folded().size());
    return rows;
}

bool TasksShown::counting() const
{
    return m_counting.has_value();
}

void TasksShown::countOnPool(const SharedList& list, const QDateTime& now,
                             const Progress& standIn) const
{
    const QDate day = m_calendar.day(now);
    if (m_counting && same(m_counting->list, list) && m_counting->day == day) return;
    const qint64 id = ++m_counts;
    m_counting = Counting{id, list, day, standIn};
    Reply<Progress> reply;
    WorkPool::instance()->start(
        [list, now, calendar = m_calendar, reply] { reply(progress(*list, now, calendar)); });
    auto* self = const_cast<TasksShown*>(this);
    whenAnswered(reply.future(), self, [self, id](const Progress& answer) {
        // A list asked for later is counted on its own.
        if (!self->m_counting || self->m_counting->id != id) return;
        Counting done = *std::exchange(self->m_counting, std::nullopt);
        // A list no one shows any more needs no count.
        const SharedList counted = done.list.lock();
        if (!counted) return;
        self->counted(counted, Counted{counted, done.day, answer});
        // The views drawing lists draw the count; one that drew the same count stays.
        if (answer != done.standIn) emit self->listInputsChanged();
    });
}

void TasksShown::counted(const SharedList& list, const BuiltProgress& progress) const
{
    counted(list, Counted{list, progress.day, Progress{progress.done, progress.total}});
}

void TasksShown::counted(const SharedList& list, Counted counted) const
{
    // The list shown before is kept too: a new build's count comes while the view still
    // draws the list before it.
    std::optional<Counted>& latest = m_progress.front();
    std::optional<Counted>& before = m_progress.back();
    if (latest && !same(latest->list, list)) before = std::move(latest);
    latest = std::move(counted);
}

BuiltProgress TasksShown::count(const TaskList& list, const QDateTime& now,
                                const Calendar& calendar)
{
    const Progress counted = progress(list, now, calendar);
    return BuiltProgress{counted.done, counted.total, calendar.day(now)};
}

TasksShown::Progress TasksShown::progress(const TaskList& list, const QDateTime& now,
                                          const Calendar& calendar)
{
    QSet<Key> counted;
    Progress progress;
    const auto count = [&](const IndexedItem& item) {
        if (item.item.kind == ItemKind::idea || item.item.isSnoozed(now, calendar) ||
            matches(ShowFile::tests, item.item.path))
            return;
        const Key key = TaskList::key(item);
        if (counted.contains(key)) return;
        counted.insert(key);
        ++progress.total;
        if (item.item.isDone()) ++progress.done;
    };
    if (list.focus) count(*list.focus);
    for (const TaskList::Group& group : list.groups)
        if (group.focus) count(*group.focus);
    for (const TaskList::Group& group : list.groups) {
        for (const TaskList::Section& section : group.sections) {
            for (const TaskList::SharedItem& row : section.rows) count(row.get());
            for (const TaskList::SharedItem& row : section.folded()) count(row.get());
        }
    }
    return progress;
}

qsizetype TasksShown::rows(const SharedList& list) const
{
    if (!list) return 0;
    if (!same(m_rowsOf, list)) {
        m_rowsOf = list;
        m_rows = ListQueries::keyRowCount(*list);
    }
    return m_rows;
}

void TasksShown::builtFor(const SharedList& list, const SearchQuery& search) const
{
    if (!list) return;
    const QString text = search.terms.join(u' ');
    if (m_searched.front() && same(m_searched.front()->list, list) &&
        m_searched.front()->search == text)
        return;
    std::shift_right(m_searched.begin(), m_searched.end(), 1);
    m_searched.front() = Searched{list, text};
}

std::optional<QString> TasksShown::searchOf(const SharedList& list) const
{
    for (const auto& searched : m_searched)
        if (searched && same(searched->list, list)) return searched->search;
    return std::nullopt;
}

TasksShown::SharedList TasksShown::withP0(const SharedList& list, const TaskListRows& p0,
                                          const P0Rows& from) const
{
    if (!list) return list;
    // A page drawn again asks with the same build and rows: thousands of #p0 rows are neither
    // copied nor compared for it.
    if (m_p0Rows == from && m_p0Answer && (m_p0Answer == list || same(m_p0Of, list))) {
        if (m_p0Answer != list) carryCount(list, m_p0Answer);
        return m_p0Answer;
    }
    const auto keeps = [&](const IndexedItem& item) {
        return item.item.kind == ItemKind::idea ? from.ideas : from.tasks;
    };
    TaskListRows rows = p0;
    if (m_p0KeptFrom == from && p0.sharesWith(m_p0Source)) {
        rows = m_p0Kept;
    } else if (!std::ranges::all_of(p0, keeps)) {
        std::vector<IndexedItem> kept;
        for (const IndexedItem& item : p0)
            if (keeps(item)) kept.push_back(item);
        rows = std::move(kept);
    }
    m_p0Source = p0;
    m_p0KeptFrom = from;
    m_p0Kept = rows;
    SharedList made = withP0(list, std::move(rows));
    m_p0Rows = from;
    releaseOnPool(std::exchange(m_p0Answer, made));
    return made;
}

void TasksShown::carryCount(const SharedList& list, const SharedList& made) const
{
    for (const std::optional<Counted>& kept : m_progress)
        if (kept && same(kept->list, list)) {
            Counted carried{made, kept->day, kept->progress};
            counted(made, std::move(carried));
            return;
        }
}

void TasksShown::offerCard(const SharedList& list,
                           const std::shared_ptr<const ShownList>& card) const
{
    m_offered = Offered{list, card};
}

TasksShown::SharedList TasksShown::withP0(const SharedList& list, TaskListRows rows) const
{
    if (!list || rows == list->p0) return list;
    if (!(same(m_p0Of, list) && m_p0List && m_p0List->p0 == rows)) {
        m_p0Of = list;
        const auto card =
            m_offered && same(m_offered->list, list) ? m_offered->card.lock() : nullptr;
        if (card && card->list().p0.sharesWith(rows)) {
            // Made in the pool with the build: the list is not copied here.
            m_p0List = SharedList(card, &card->list());
            m_p0Card = card;
        } else {
            auto with = std::make_shared<TaskList>(*list);
            with->p0 = std::move(rows);
            m_p0List = std::move(with);
            m_p0Card.reset();
        }
    }
    const SharedList& made = m_p0List;
    // The card's list keeps the count of the build it was made from.
    carryCount(list, made);
    return made;
}

void TasksShown::reset()
{
    m_heldBack.clear();
    m_arrivals.clear();
    m_lastShown.reset();
    m_leaving.reset();
    m_comparing.reset();
    if (m_leavingFaded.set(false)) emit rowStateChanged();
}

}  // namespace quorlen
