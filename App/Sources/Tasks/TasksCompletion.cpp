/*
 * Completes, reopens and tests rows, and keeps what is on screen steady while the library reads
 * the write back. finishRow and finishFocus first start a hold on the list being drawn and then
 * call toggle, which sends the write through the controller. The hold then runs on timers:
 * holdCheck polls for a refresh, holdReadBack waits out the minimum showing time, holdDecide
 * compares with the latest live list, and holdStep plays the leaving and arriving phases.
 * tickInPlace runs a shorter course of its own for each row. Every timed step carries an id and
 * stops when a newer hold or tick has replaced its own.
 */
#include "Tasks/TasksCompletion.h"

#include "Model/Library.h"
#include "Tasks/ListQueries.h"
#include "Tasks/ReleaseOnPool.h"
#include "Tasks/TasksChoices.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksFocus.h"

#include "Tasks/TasksLog.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <QPointer>
#include <QThread>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen {

namespace {

// The hold looks for the read-back this often, and stops looking once it has waited this long.
constexpr std::chrono::milliseconds pollEvery = 100ms;
// The same interval as pollEvery, in seconds. The time waited is summed from these steps and not
// read from a clock, so the two values must change together.
constexpr double pollStep = 0.1;
constexpr double pollLimit = 2.0;
// A flipped row shows in its new state at least this long.
constexpr double shownAtLeast = 0.6;
constexpr std::chrono::milliseconds leavingFor = 200ms;
constexpr std::chrono::milliseconds arrivingFor = 250ms;
// How many of the lists handed to the views lately a hold can begin on without a copy.
constexpr size_t shownKept = 8;

// What is left of the minimum showing time: 0.2 s waited leaves 400 ms, and 0.6 s or more leaves
// 0, never a negative delay.
std::chrono::milliseconds remaining(double waited)
{
    return std::chrono::milliseconds(
        qint64(std::lround(std::max(0.0, shownAtLeast - waited) * 1000)));
}

// Compares root, path and anchor text but not the status, so a row still matches its own copy
// after one of them has been flipped.
bool sameRow(const IndexedItem& a, const IndexedItem& b)
{
    return a.root == b.root && a.item.path == b.item.path &&
           a.item.anchor.text == b.item.anchor.text;
}

IndexedItem withStatus(IndexedItem item, bool done)
{
    item.item.status = done ? ItemStatus::done : ItemStatus::open;
    return item;
}

// Shows every row of the list that is `item` as done (or open).
void flipRows(TaskList& list, const IndexedItem& item, bool done)
{
    const auto flip = [&](IndexedItem& row) {
        if (sameRow(row, item)) row = withStatus(std::move(row), done);
    };
    if (list.focus) flip(*list.focus);
    // The #p0 rows are shared with the list held: only a row that flips gives the copy its own.
    for (size_t at = 0; at < list.p0.size(); ++at)
        if (sameRow(std::as_const(list.p0)[at], item))
            list.p0[at] = withStatus(std::as_const(list.p0)[at], done);
    for (TaskList::Group& group : list.groups) {
        if (group.focus) flip(*group.focus);
        // A matching row is replaced by a new SharedItem and not altered through the old one, as
        // the source list may share it.
        for (TaskList::Section& section : group.sections)
            for (TaskList::SharedItem& row : section.rows)
                if (sameRow(row.get(), item))
                    row = TaskList::SharedItem(withStatus(row.get(), done));
    }
}

QString seconds(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

TasksCompletion::TasksCompletion(TasksController& owner, Library& library, TimerSource& timers,
                                 QObject* parent)
    : QObject(parent), m_owner(owner), m_library(library), m_timers(timers)
{
}

void TasksCompletion::onMainThread() const
{
    Q_ASSERT(QThread::currentThread() == thread());
}

void TasksCompletion::traceHold(qint64 id, const QString& message)
{
    // Traces only when the app was started with this argument.
    if (!QCoreApplication::arguments().contains(u"--trace-windows"_s)) return;
    // Streamed, never a format: the message may hold anything.
    qCInfo(lcTasks).noquote() << u"[windows] hold "_s + QString::number(id) + u": "_s + message;
}

TaskList TasksCompletion::flipping(const IndexedItem& item, const TaskList& list)
{
    TaskList flipped = list;
    flipRows(flipped, item, !item.item.isDone());
    return flipped;
}

void TasksCompletion::toggle(const IndexedItem& item)
{
    onMainThread();
    // A row that stands for a whole block is ended through its block, never ticked.
    if (item.fileFocus) return;
    if (const auto test = item.item.testState()) {
        stepTest(item, *test);
        return;
    }
    const Key key = TaskList::key(item);
    // The way back from done: the finished mark and the queued offers for this task are dropped
    // before the reopening write is sent.
    if (item.item.isDone()) {
        unmarkFinished({key});
        m_owner.focusQueue().dropOffers([&](const Key& offered) { return offered == key; });
        m_owner.write(u"Reopen"_s, item, Mutation::reopen());
        return;
    }
    // The row is marked finished before the write goes out, so the lists can show it at once; the
    // callback given to the write takes the mark back.
    markFinished({key});
    const bool post = m_owner.isPost(RootPath{item.root, item.item.path});
    if (post) {
        m_owner.choices().takeOut(key);
    }
    // The callback may outlive this object. The QPointer then reads as null and the callback does
    // nothing.
    QPointer<TasksCompletion> self(this);
    m_owner.write(u"Complete"_s, item, post ? Mutation::completeInPost() : Mutation::complete(),
                  [self, key] {
                      if (self) self->unmarkFinished({key});
                  });
}

void TasksCompletion::stepTest(const IndexedItem& item, TestState from)
{
    stepTest(item, from, QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
}

void TasksCompletion::stepTest(const IndexedItem& item, TestState from, bool option)
{
    onMainThread();
    // A plain step goes from not run to pass, then alternates between fail and pass. With
    // `option`, pass and not run go to fail, and fail goes to not run.
    TestState next = TestState::pass;
    if (!option)
        next = from == TestState::pass ? TestState::fail : TestState::pass;
    else
        next = from == TestState::fail ? TestState::notRun : TestState::fail;
    const QString title = next == TestState::pass   ? u"Pass Test"_s
                          : next == TestState::fail ? u"Fail Test"_s
                                                    : u"Clear Test"_s;
    const Key key = TaskList::key(item);
    if (next == TestState::pass)
        markFinished({key});
    else
        unmarkFinished({key});
    QPointer<TasksCompletion> self(this);
    const bool passing = next == TestState::pass;
    // Only a step to pass has set a finished mark, so only then does the callback have one to take
    // back.
    m_owner.write(title, item, Mutation::setTest(next), [self, key, passing] {
        if (self && passing) self->unmarkFinished({key});
    });
}

// Returns just the keys this call added: with a already finished, marking a and b returns b. A
// caller can then undo its own marks without touching older ones.
QSet<TasksCompletion::Key> TasksCompletion::markFinished(const QSet<Key>& keys)
{
    QSet<Key> inserted;
    QSet<Key> finished = m_finished.get();
    for (const Key& key : keys) {
        if (!finished.contains(key)) inserted.insert(key);
        finished.insert(key);
    }
    assign(m_finished, std::move(finished), &TasksCompletion::listChanged);
    return inserted;
}

void TasksCompletion::unmarkFinished(const QSet<Key>& keys)
{
    QSet<Key> finished = m_finished.get();
    for (const Key& key : keys) finished.remove(key);
    assign(m_finished, std::move(finished), &TasksCompletion::listChanged);
}

void TasksCompletion::release()
{
    setHold(std::nullopt);
}

// The order matters: the hold must stand before toggle runs, since it notes the library's refresh
// count from before the write and keeps the list still when toggle emits listChanged.
void TasksCompletion::finishRow(const IndexedItem& given, const TaskList::Group& group,
                                const TaskList& list)
{
    onMainThread();
    // A row the hold shows done is opened again, as it reads.
    const IndexedItem item = held(given, &list);
    // A row finished in the p0 group is handled as a row of its home group, so an offer goes to
    // that group. The second call gets a group that is not p0 and so cannot recurse again; if the
    // home is the p0 group itself, the code goes on below.
    if (group.id() == TaskList::p0GroupID()) {
        const TaskList::Group& own = ListQueries::home(item, group, list);
        if (own.id() != group.id()) {
            finishRow(item, own, list);
            return;
        }
    }
    const Key key = TaskList::key(item);
    if (list.focus && TaskList::key(*list.focus) == key) {
        finishFocus(item, list);
        return;
    }
    holdInPlace(list, item);
    // Only finishing makes an offer. The test comes before toggle and uses the state as shown, so
    // reopening a row that the hold draws as done queues nothing.
    if (group.focus && TaskList::key(*group.focus) == key && !item.item.isDone())
        m_owner.focusQueue().offer(group.id(), TasksFinished{key, true, std::nullopt},
                                   list.promptID == u"all"_s);
    toggle(item);
}

void TasksCompletion::finishFocus(const IndexedItem& given, const TaskList& list)
{
    onMainThread();
    const IndexedItem item = held(given, &list);
    holdInPlace(list, item);
    if (list.focusGroup && !item.item.isDone())
        m_owner.focusQueue().offer(*list.focusGroup,
                                   TasksFinished{TaskList::key(item), false, std::nullopt},
                                   list.promptID == u"today"_s || list.promptID == u"all"_s);
    toggle(item);
}

// Signals in a fixed order: listChanged for any difference, rowsChanged if the flips or the phase
// differ, then holdChanged if the id differs. Replacing hold 3 with hold 4 therefore announces 4
// once, with no empty id between, and changing a hold under its own id announces nothing.
bool TasksCompletion::setHold(std::optional<Hold> hold)
{
    const auto idOf = [](const std::optional<Hold>& held) {
        return held ? std::optional<qint64>(held->id) : std::nullopt;
    };
    const std::optional<qint64> before = idOf(m_hold.get());
    const std::optional<qint64> after = idOf(hold);
    bool rows = false;
    if (!(m_hold.get() == hold)) {
        // No hold counts as a holding phase without flips, because rows look the same in both.
        // Starting an undo's hold from nothing thus returns false, and holdInPlace tells the rows
        // itself.
        const auto drawnAs = [](const std::optional<Hold>& held) {
            return held ? std::make_pair(held->flips, held->phase)
                        : std::make_pair(std::vector<Hold::Flip>(), Hold::Phase::holding);
        };
        rows = drawnAs(m_hold.get()) != drawnAs(hold);
        // The list the hold let go of may be the last owner of tens of thousands of rows: it
        // is freed on the pool.
        if (std::optional<Hold> left = m_hold.exchange(std::move(hold)))
            releaseOnPool(std::move(left->list));
        emit listChanged();
        // The rows drawn from the held list show their state through the hold, in place.
        if (rows) emit rowsChanged();
    }
    if (before != after) emit holdChanged(after);
    return rows;
}

// A hold must be standing, as it is dereferenced unchecked; the callers test its id first. While
// `change` runs m_hold is empty, so the callback must work on its argument and not on m_hold.
void TasksCompletion::nextPhase(const std::function<void(Hold&)>& change)
{
    // The hold is changed where it stands: a copy of its list of tens of thousands of rows,
    // and the walk that compares it, would cost the interface thread more than the redraw.
    std::optional<Hold> hold = m_hold.exchange(std::nullopt);
    change(*hold);
    m_hold.exchange(std::move(hold));
    emit listChanged();
    // The rows that leave fade where they stand.
    emit rowsChanged();
}

void TasksCompletion::noteLive(const std::shared_ptr<const TaskList>& list)
{
    // The previous live list may be the last reference to its rows, so it is handed to the pool to
    // be freed there.
    if (m_latestLive != list) releaseOnPool(std::exchange(m_latestLive, list));
}

void TasksCompletion::noteShown(const std::shared_ptr<const TaskList>& list)
{
    if (!list) return;
    // Expired entries and an earlier entry for the same list go first, so the newest is always
    // last: noting A after A, B leaves B, A. Past eight entries the oldest is dropped. The
    // pointers are weak and keep no list alive.
    std::erase_if(m_shown, [&](const std::weak_ptr<const TaskList>& seen) {
        const auto alive = seen.lock();
        return !alive || alive == list;
    });
    m_shown.push_back(list);
    if (m_shown.size() > shownKept) m_shown.erase(m_shown.begin());
}

// Matches by address and not by content, so an equal copy is not found. Locking before comparing
// keeps a freed list from matching a new one at the same address.
std::shared_ptr<const TaskList> TasksCompletion::known(const TaskList& list) const
{
    if (m_hold.get() && m_hold.get()->list.get() == &list) return m_hold.get()->list;
    for (const std::weak_ptr<const TaskList>& seen : m_shown)
        if (auto alive = seen.lock(); alive && alive.get() == &list) return alive;
    if (m_latestLive && m_latestLive.get() == &list) return m_latestLive;
    return nullptr;
}

std::shared_ptr<const TaskList> TasksCompletion::shared(const TaskList& list) const
{
    if (auto found = known(list)) return found;
    // A list no view was handed (a caller's own) is held as a copy.
    return std::make_shared<const TaskList>(list);
}

std::shared_ptr<const TaskList> TasksCompletion::heldList() const
{
    return m_hold.get() ? m_hold.get()->list : nullptr;
}

TasksShown::Progress TasksCompletion::heldProgress(const std::shared_ptr<const TaskList>& list,
                                                   TasksShown::Progress counted) const
{
    const auto& hold = m_hold.get();
    if (!hold || !list || hold->list != list || hold->flips.empty()) return counted;
    // The flipped rows alone, counted by the list's own rules as listed and as shown.
    TaskList::Section listed;
    TaskList::Section shown;
    for (const Hold::Flip& flip : hold->flips) {
        // A row flipped and flipped back shows its listed state again and changes no count.
        if (flip.done == flip.listed.item.isDone()) continue;
        listed.rows.emplace_back(flip.listed);
        shown.rows.emplace_back(withStatus(flip.listed, flip.done));
    }
    const auto count = [this](TaskList::Section section) {
        TaskList rows;
        rows.groups.emplace_back();
        rows.groups.back().sections.push_back(std::move(section));
        return TasksShown::progress(rows, m_owner.timeSource().now(), m_owner.calendar());
    };
    // The difference is applied to the given count: with 4 of 10 done, one open row shown done
    // counts 1 - 0 and gives 5, and one done row shown open gives 3. The total stays, and the
    // clamp keeps the result within it.
    const qsizetype change = count(std::move(shown)).done - count(std::move(listed)).done;
    counted.done = std::clamp<qsizetype>(counted.done + change, 0, counted.total);
    return counted;
}

IndexedItem TasksCompletion::held(const IndexedItem& item, const TaskList* from) const
{
    const auto& hold = m_hold.get();
    // Only rows drawn from the held list are changed; a row from another list keeps its own state.
    if (!hold || hold->flips.empty() || !hold->draws(from)) return item;
    const std::optional<bool> done = hold->shownDone(item);
    if (!done || *done == item.item.isDone()) return item;
    return withStatus(item, *done);
}

void TasksCompletion::holdInPlace(const TaskList& list, const std::optional<IndexedItem>& flipped)
{
    onMainThread();
    // A new id for each hold makes the timed steps of the one before stop at their first check.
    const qint64 id = m_holds.get() + 1;
    m_holds.set(id);
    Hold hold;
    // The list on screen itself: a row changes state beside it, by its file and anchor.
    hold.list = shared(list);
    hold.wrapped = m_owner.shownState().wrapped(hold.list);
    // The rows an earlier hold on the same list shows changed keep showing so.
    if (m_hold.get() && m_hold.get()->list == hold.list) hold.flips = m_hold.get()->flips;
    if (flipped) {
        const Hold::Row row{RootPath{flipped->root, flipped->item.path}, flipped->item.anchor.text};
        hold.items = {row};
        // The row as the list gives it: as an earlier flip of it found it, else as it came.
        IndexedItem listed = *flipped;
        for (const Hold::Flip& flip : hold.flips)
            if (flip.row == row) listed = flip.listed;
        std::erase_if(hold.flips, [&](const Hold::Flip& flip) { return flip.row == row; });
        // The new state is the opposite of what the row showed, while `listed` keeps what the list
        // says. An open row ticked twice arrives the second time as done, so the flip becomes open
        // with an open listed row.
        hold.flips.push_back(Hold::Flip{row, !flipped->item.isDone(), std::move(listed)});
    }
    hold.phase = Hold::Phase::holding;
    // The baseline holdCheck compares with: a different count later means the library has
    // refreshed since the hold began.
    hold.refreshes = m_library.refreshes();
    hold.id = id;
    // A live list seen for an earlier hold says nothing of where this one's rows go.
    m_latestLive.reset();
    // The rows hear of the new hold once it stands, so those it flips are drawn flipped at once.
    if (!setHold(std::move(hold))) emit rowsChanged();
    traceHold(id, u"starts on "_s + list.promptID.value_or(u"?"_s) + u", "_s +
                      (flipped ? flipped->item.anchor.text : u"an undo"_s));
    holdCheck(id, 0);
}

void TasksCompletion::holdCheck(qint64 id, double waited)
{
    // Keeps the handle alive until this step is over.
    const auto firing = std::move(m_holdTimer);
    const auto& hold = m_hold.get();
    if (!hold || hold->id != id) return;
    // Polls until the count moves or about 2 s have been waited. Both ways lead on to
    // holdReadBack, so a refresh that does not come cannot keep the list held forever.
    if (hold->refreshes == m_library.refreshes() && waited < pollLimit) {
        m_holdTimer =
            m_timers.after(pollEvery, [this, id, waited] { holdCheck(id, waited + pollStep); });
        return;
    }
    holdReadBack(id, waited);
}

void TasksCompletion::holdReadBack(qint64 id, double waited)
{
    // Only an undo's hold changes here: the rows the read-back changed show flipped.
    if (m_hold.get()->items.empty()) {
        Hold hold = *m_hold.get();
        // An undo: the rows are the ones whose state the read-back changed.
        const auto snapshot = m_library.snapshot();
        std::vector<IndexedItem> changed;
        if (snapshot) {
            for (const IndexedItem& listed : ListQueries::allRows(*hold.list)) {
                // The comparison starts from the state on screen, so a row an earlier hold already
                // shows flipped is not taken for a change of this undo.
                const IndexedItem row =
                    withStatus(listed, hold.shownDone(listed).value_or(listed.item.isDone()));
                const auto& items = snapshot->items();
                const auto now = std::find_if(items.begin(), items.end(),
                                              [&](const auto& item) { return sameRow(item, row); });
                if (now != items.end() && now->item.isDone() != row.item.isDone())
                    changed.push_back(row);
            }
        }
        // Also the way out when there is no snapshot: with no changed row there is nothing to
        // show, so the hold ends at once.
        if (changed.empty()) {
            setHold(std::nullopt);
            return;
        }
        for (const IndexedItem& row : changed) {
            const Hold::Row pair{RootPath{row.root, row.item.path}, row.item.anchor.text};
            // The same row can come up more than once in the list. It gets a single entry in
            // `items` and, by the erase below, a single flip.
            if (std::find(hold.items.begin(), hold.items.end(), pair) == hold.items.end())
                hold.items.push_back(pair);
            IndexedItem listed = row;
            for (const Hold::Flip& flip : hold.flips)
                if (flip.row == pair) listed = flip.listed;
            std::erase_if(hold.flips, [&](const Hold::Flip& flip) { return flip.row == pair; });
            hold.flips.push_back(Hold::Flip{pair, !row.item.isDone(), std::move(listed)});
        }
        setHold(std::move(hold));
        // The undone rows are drawn flipped only from here on, so their 0.6 s starts anew and the
        // time spent polling does not count.
        waited = 0;
    }
    m_holdTimer = m_timers.after(remaining(waited), [this, id, waited] { holdDecide(id, waited); });
}

void TasksCompletion::holdDecide(qint64 id, double waited)
{
    const auto firing = std::move(m_holdTimer);
    if (!m_hold.get() || m_hold.get()->id != id) return;
    // holdInPlace cleared m_latestLive, so one that is set was noted during this hold. Without one
    // there are no known moves and the hold ends in place.
    const ListQueries::Moves found =
        m_latestLive ? ListQueries::moves(*m_hold.get(), *m_latestLive) : ListQueries::Moves{};
    if (found.rows.empty() && found.card.empty()) {
        traceHold(id, u"ends in place, read back after "_s + seconds(waited) + u" s"_s);
        setHold(std::nullopt);
        return;
    }
    traceHold(id, QString::number(found.rows.size()) + u" moving, "_s +
                      QString::number(found.card.size()) + u" leaving the p0 card"_s);
    nextPhase([&](Hold& hold) {
        hold.moving = found.rows;
        hold.leavingCard = found.card;
        hold.phase = Hold::Phase::leaving;
    });
    m_holdTimer = m_timers.after(leavingFor, [this, id] { holdStep(id, true); });
}

// Runs twice for a hold with moving rows: after 200 ms of leaving it sets the arriving phase, and
// 250 ms later it ends the hold. With a read-back inside the first 0.6 s, the whole takes about
// 600 + 200 + 250 = 1050 ms.
void TasksCompletion::holdStep(qint64 id, bool arriving)
{
    const auto firing = std::move(m_holdTimer);
    if (!m_hold.get() || m_hold.get()->id != id) return;
    if (arriving) {
        nextPhase([](Hold& hold) { hold.phase = Hold::Phase::arriving; });
        m_holdTimer = m_timers.after(arrivingFor, [this, id] { holdStep(id, false); });
        return;
    }
    setHold(std::nullopt);
    traceHold(id, u"ends"_s);
}

void TasksCompletion::tickInPlace(const IndexedItem& item, std::function<void()> write,
                                  std::function<void()> after)
{
    onMainThread();
    // Test lines and rows standing for a block are not drawn ticked, since they do not simply
    // switch between open and done. The write goes out and `after` runs straight away.
    if (item.item.testState() || item.fileFocus) {
        if (write)
            write();
        else
            toggle(item);
        if (after) after();
        return;
    }
    const Key key = TaskList::key(item);
    // Ids start at 1, and m_tickIDs gives 0 for a key it does not hold, so a step left over from
    // an ended tick matches nothing.
    ++m_ticks;
    const qint64 id = m_ticks;
    m_tickIDs.insert(key, id);
    QHash<Key, bool> ticked = m_ticked.get();
    ticked.insert(key, !item.item.isDone());
    assign(m_ticked, std::move(ticked), &TasksCompletion::rowsChanged);
    // Read before the write, so a refresh that happens during it already counts as the read-back.
    const qint64 refreshes = m_library.refreshes();
    if (write)
        write();
    else
        toggle(item);
    tickCheck(key, id, refreshes, 0, std::move(after));
}

void TasksCompletion::tickCheck(const Key& key, qint64 id, qint64 refreshes, double waited,
                                std::function<void()> after)
{
    // Takes out the handle kept for this row: an earlier tick's pending timer when called from
    // tickInPlace, otherwise the one that just fired, which then lives until this returns.
    const auto firing = m_tickTimers.take(key);
    // A second tick on the same row has replaced the id, so the older one stops here and its
    // `after` is not called.
    if (m_tickIDs.value(key) != id) return;
    if (m_library.refreshes() == refreshes && waited < pollLimit) {
        m_tickTimers.insert(key, m_timers.after(pollEvery, [this, key, id, refreshes, waited,
                                                            after = std::move(after)] {
            tickCheck(key, id, refreshes, waited + pollStep, after);
        }));
        return;
    }
    // The wait is over, by a refresh or by the limit; the tick still stays for the rest of its 0.6
    // s before tickEnd removes it.
    m_tickTimers.insert(
        key, m_timers.after(remaining(waited), [this, key, id, after = std::move(after)] {
            const auto done = m_tickTimers.take(key);
            tickEnd(key, id, after);
        }));
}

void TasksCompletion::tickEnd(const Key& key, qint64 id, const std::function<void()>& after)
{
    if (m_tickIDs.value(key) != id) return;
    m_tickIDs.remove(key);
    QHash<Key, bool> ticked = m_ticked.get();
    ticked.remove(key);
    // The row is drawn from its own data again before `after` runs, so the callback already sees
    // the tick gone.
    assign(m_ticked, std::move(ticked), &TasksCompletion::rowsChanged);
    if (after) after();
}

IndexedItem TasksCompletion::drawn(const IndexedItem& item) const
{
    const auto found = m_ticked.get().constFind(TaskList::key(item));
    if (found == m_ticked.get().cend() || *found == item.item.isDone()) return item;
    return withStatus(item, *found);
}

// A hold timer still pending finds no hold when it fires and stops. Ticks in place are not touched
// and end by their own timers.
void TasksCompletion::leave()
{
    onMainThread();
    setHold(std::nullopt);
    assign(m_finished, QSet<Key>(), &TasksCompletion::listChanged);
}

// True through both the leaving and the arriving phase; while the hold is only holding, no row
// fades.
bool TasksCompletion::isFading(const IndexedItem& item) const
{
    const auto& hold = m_hold.get();
    return hold && hold->phase != Hold::Phase::holding && Hold::holds(hold->moving, item);
}

bool TasksCompletion::isLeavingCard(const IndexedItem& item) const
{
    const auto& hold = m_hold.get();
    return hold && hold->phase != Hold::Phase::holding && Hold::holds(hold->leavingCard, item);
}

}  // namespace quorlen
