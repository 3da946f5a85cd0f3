#include "Tasks/TasksBuilds.h"

#include "Model/Library.h"
#include "Model/Reply.h"
#include "Tasks/ReleaseOnPool.h"
#include "Tasks/ShownList.h"
#include "Tasks/TasksLog.h"
#include "Tasks/TasksShown.h"
#include "Tasks/WhenAnswered.h"
#include "WorkPool.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The scope as the timing lines name it.
QString scopeText(const TaskList::Scope& scope)
{
    switch (scope.kind) {
        case TaskList::Scope::Kind::today:
            return u"today"_s;
        case TaskList::Scope::Kind::all:
            return u"all"_s;
        case TaskList::Scope::Kind::project:
            return u"project "_s + scope.project.root + u'/' + scope.project.path;
    }
    return {};
}

// A search request waits in the pool ahead of the index's own background work.
constexpr int searchPriority = 1;

// A view whose last build took this long (milliseconds) builds its next list in the pool.
constexpr double slowView = 20.0;
// A keystroke of a search must leave the interface thread within its 16 ms frame, and one
// letter or term more can make a build cost two or three times the one before it (a first
// letter matches nearly every row): a search goes to the pool once the view's last build took
// a quarter of a frame.
constexpr double slowSearch = 4.0;
// Every view over a snapshot of this many items is built in the pool too: a build costs about
// what a slow view's does (and a first one more), and neither the launch's first page nor the
// redraw after a change may hold the interface thread for it.
constexpr size_t largeSnapshot = 10000;
// Today's list settles in one or two rounds; a bound keeps a list that would not from going on.
constexpr int settleRounds = 3;

}  // namespace

TasksBuilds::TasksBuilds(const TasksOptions& options, const Calendar& calendar, QObject* parent)
    : QObject(parent), m_options(options), m_calendar(calendar)
{
}

TasksBuilds::Built TasksBuilds::build(const SearchRequest& request, const IndexSnapshot& snapshot,
                                      const QDateTime& now, const Calendar& calendar,
                                      const std::atomic<bool>* stop,
                                      std::shared_ptr<const TaskList::Focused>* focused)
{
    QElapsedTimer timer;
    timer.start();
    TaskList::Request main;
    main.scope = request.scope;
    main.tasks = request.tasks;
    main.ideas = request.ideas;
    main.search = request.search;
    main.keep = request.finished;
    main.budget = TaskList::Budget::today();
    main.opened = request.opened;
    main.foldOpen = request.foldOpen;
    main.heldBefore = request.heldBefore;
    main.setToday = request.setToday;
    main.carried = request.carried;
    main.queue = request.queue;
    main.skipped = request.skipped;
    main.finished = request.offered;
    main.fromRow = request.fromRow;
    main.ended = request.ended;
    main.notNow = request.notNow;
    main.clearFinished = request.clearFinished;
    main.rolledBack = request.rolledBack;
    main.phaseStates = request.phaseStates;
    main.files = request.files;
    main.kept = request.kept;
    main.editing = request.editing;
    main.now = now;
    main.calendar = calendar;
    main.stop = stop;
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };

    Built built;
    built.request = request;
    built.generation = snapshot.generation();
    const std::shared_ptr<const TaskList::Focused> given = focused ? *focused : nullptr;
    built.list =
        focused ? TaskList::build(snapshot, main, *focused) : TaskList::build(snapshot, main);
    const bool focusKept = given && *focused == given;
    built.stopped = stopped();
    if (request.pick && !built.stopped) {
        // The day's pick: everything in the scope of all tasks that the pick admits, limited
        // to the project when there is one; the main list keeps the focus and the queue.
        TaskList::Request picked;
        picked.scope = TaskList::Scope::all();
        picked.tasks = true;
        picked.ideas = false;
        picked.search = request.search;
        picked.keep = request.finished;
        picked.clearFinished = request.clearFinished;
        picked.rolledBack = request.rolledBack;
        picked.kept = request.kept;
        picked.pick = request.pick;
        picked.within = request.project;
        picked.editing = QHash<RootPath, QDateTime>();
        picked.now = now;
        picked.calendar = calendar;
        picked.stop = stop;
        built.picked = TaskList::build(snapshot, picked);
        built.stopped = stopped();
    }
    built.took = double(timer.nsecsElapsed()) / 1e6;
    qCDebug(lcTasks).noquote() << (request.search.isEmpty() ? u"List build"_s : u"Search build"_s)
                               << scopeText(request.scope) << built.took << "ms"
                               << (built.stopped ? "stopped" : "")
                               << (focusKept ? "focus kept" : "");
    return built;
}

TasksBuilds::Built TasksBuilds::settled(const SearchRequest& request, const IndexSnapshot& snapshot,
                                        const QDateTime& now, const Builder& once)
{
    Built built = once(request, snapshot, now);
    // Only Today's list without a search is asked with what its last build held back.
    if (built.stopped || request.scope.kind != TaskList::Scope::Kind::today ||
        !request.search.isEmpty())
        return built;
    double took = built.took;
    for (int round = 0; round < settleRounds && built.list.heldBack != built.request.heldBefore;
         ++round) {
        SearchRequest next = built.request;
        next.heldBefore = built.list.heldBack;
        // The round's list goes before the next is made: over a large workspace each holds
        // tens of megabytes, and two at once would add one to the height.
        built = Built();
        built = once(next, snapshot, now);
        took += built.took;
        if (built.stopped) return built;
    }
    // The next request holds the set this list holds back: shared, the two compare at once.
    if (built.list.heldBack == built.request.heldBefore)
        built.list.heldBack = built.request.heldBefore;
    if (!(built.request == request)) built.askedAs = request;
    built.took = took;
    return built;
}

TasksBuilds::Built TasksBuilds::buildNow(const SearchRequest& request,
                                         const IndexSnapshot& snapshot, const QDateTime& now) const
{
    return settled(
        request, snapshot, now,
        [this](const SearchRequest& asked, const IndexSnapshot& over, const QDateTime& at) {
            if (m_options.builder) return m_options.builder(asked, over, at, nullptr);
            return build(asked, over, at, m_calendar);
        });
}

std::optional<SearchRequest> TasksBuilds::searchWaiting() const
{
    if (!m_searchNext) return std::nullopt;
    return m_searchNext->request;
}

std::shared_ptr<const TasksBuilds::Built> TasksBuilds::searched(const SearchRequest& request,
                                                                const Snapshot& snapshot,
                                                                const QDateTime& now,
                                                                const TaskListRows& card)
{
    Q_ASSERT(QThread::currentThread() == thread());
    const quint64 generation = snapshot->generation();
    if (auto kept = m_builds.find(request, generation)) return kept;
    if (m_prepared && m_prepared->generation == generation && m_prepared->request == request) {
        // Made ahead and asked for now: the newest of its view, whatever was asked meanwhile.
        std::shared_ptr<Built> ahead = std::exchange(m_prepared, nullptr);
        ahead->asked = ++m_searchAsked;
        std::shared_ptr<const Built> shared = ahead;
        m_builds.store(std::move(ahead));
        ++m_searchArrivals;
        return shared;
    }
    // Another request of its view: the one made ahead will not be asked for.
    if (m_prepared && m_prepared->request.sameView(request)) releaseOnPool(std::move(m_prepared));

    auto shown = m_builds.latest(request);
    if (buildsAway(request, snapshot)) {
        // A slow view keeps showing its last list (a first one shows none yet) while the new
        // one is made elsewhere.
        if (nextIs(request, generation)) {
            // Made ahead and now asked for: it is shown when it comes.
            if (m_searchNext->asked == m_preparedAsked) m_preparedAsked = 0;
            return shown;
        }
        ++m_searchAsked;
        m_searchNext = SearchNext{request, snapshot, now, m_searchAsked, card};
        outdate(request);
        startSearch();
        return shown;
    }

    outdate(request);
    Built built = buildNow(request, *snapshot, now);
    built.asked = ++m_searchAsked;
    built.bytes = ListBuildCache::weight(built);
    m_searchNext.reset();
    auto shared = std::make_shared<const Built>(std::move(built));
    m_builds.store(shared);
    return shared;
}

bool TasksBuilds::buildsAway(const SearchRequest& request, const Snapshot& snapshot) const
{
    const double slow = request.search.isEmpty() ? slowView : slowSearch;
    const auto shown = m_builds.latest(request);
    return (shown && shown->took >= slow) || snapshot->items().size() >= largeSnapshot;
}

bool TasksBuilds::nextIs(const SearchRequest& request, quint64 generation) const
{
    return m_searchNext && m_searchNext->request == request &&
           m_searchNext->snapshot->generation() == generation;
}

void TasksBuilds::prepare(const SearchRequest& request, const Snapshot& snapshot,
                          const QDateTime& now)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (request.search.isEmpty()) return;
    const quint64 generation = snapshot->generation();
    if (m_prepared && m_prepared->generation == generation && m_prepared->request == request)
        return;
    if (nextIs(request, generation) || !buildsAway(request, snapshot)) return;
    // Another view's build waiting or under way (a side look's) is not pushed aside.
    if (m_searchNext && !m_searchNext->request.sameView(request)) return;
    if (m_builds.find(request, generation)) return;
    ++m_searchAsked;
    m_searchNext = SearchNext{request, snapshot, now, m_searchAsked, {}};
    m_preparedAsked = m_searchAsked;
    outdate(request);
    startSearch();
}

std::shared_ptr<const TasksBuilds::Built> TasksBuilds::looked(const SearchRequest& request,
                                                              const Snapshot& snapshot,
                                                              const QDateTime& now)
{
    Q_ASSERT(QThread::currentThread() == thread());
    const quint64 generation = snapshot->generation();
    if (auto kept = m_builds.find(request, generation)) return kept;
    if (snapshot->items().size() < largeSnapshot)
        return std::make_shared<const Built>(buildNow(request, *snapshot, now));
    if (!m_searchNext || !(m_searchNext->request == request) ||
        m_searchNext->snapshot->generation() != generation) {
        ++m_searchAsked;
        m_searchNext = SearchNext{request, snapshot, now, m_searchAsked, {}};
        outdate(request);
        startSearch();
    }
    return nullptr;
}

void TasksBuilds::outdate(const SearchRequest& request)
{
    if (!m_searchRunning || !m_searchBuilding || !m_searchStop) return;
    if (m_searchBuilding->sameView(request) && !(*m_searchBuilding == request))
        m_searchStop->store(true, std::memory_order_relaxed);
}

void TasksBuilds::startSearch()
{
    if (m_searchRunning || !m_searchNext) return;
    m_searchRunning = true;
    // The job is copied; the slot keeps it until its result is in.
    const SearchNext job = *m_searchNext;
    m_searchBuilding = job.request;
    m_searchStop = std::make_shared<std::atomic<bool>>(false);
    auto make = [job, stop = m_searchStop, builder = m_options.builder, calendar = m_calendar,
                 chosen = focusFor(job.request)]() mutable -> Built {
        Built built = settled(
            job.request, *job.snapshot, job.now,
            [&](const SearchRequest& asked, const IndexSnapshot& over, const QDateTime& at) {
                if (builder) return builder(asked, over, at, stop.get());
                // A settling round asks with other held back rows: it chooses for itself.
                if (!(asked == job.request)) chosen = nullptr;
                return build(asked, over, at, calendar, stop.get(), &chosen);
            });
        if (!builder) built.focused = std::move(chosen);
        built.asked = job.asked;
        // Nobody will see it: what only a shown list needs is not worked out.
        if (built.stopped) return built;
        // A list under a search shows no progress line: its rows (often tens of thousands)
        // are not counted on the way to the screen.
        if (job.request.search.isEmpty())
            built.progress = TasksShown::count(built.list, job.now, calendar);
        if (!job.card.empty()) built.withCard = ShownList::withCard(built.list, job.card);
        built.bytes = ListBuildCache::weight(built);
        return built;
    };
    if (m_options.background) {
        QPointer<TasksBuilds> self(this);
        m_options.background(std::move(make), [self](Built built) {
            if (self) self->searchBuilt(std::make_shared<Built>(std::move(built)));
        });
        return;
    }
    // The build travels back by pointer: copying a list of tens of thousands of rows out of the
    // future would cost the interface thread more than the redraw it feeds.
    Reply<std::shared_ptr<Built>> reply;
    WorkPool::instance()->start(
        [make = std::move(make), reply]() mutable { reply(std::make_shared<Built>(make())); },
        searchPriority);
    // The continuation runs here only while the controller lives; otherwise the result is
    // dropped. The build is moved out of the answer, which keeps only an empty one.
    whenAnswered(reply.future(), this, [this](const std::shared_ptr<Built>& built) {
        searchBuilt(std::make_shared<Built>(std::move(*built)));
    });
}

namespace {

SearchRequest withoutSearch(const SearchRequest& request)
{
    SearchRequest plain = request;
    plain.search = SearchQuery();
    return plain;
}

}  // namespace

std::shared_ptr<const TaskList::Focused> TasksBuilds::focusFor(const SearchRequest& request) const
{
    const SearchRequest plain = withoutSearch(request);
    for (const FocusChosen& kept : m_focused)
        if (kept.request == plain) return kept.focused;
    return nullptr;
}

void TasksBuilds::keepFocus(const Built& built)
{
    if (built.stopped || !built.focused) return;
    SearchRequest plain = withoutSearch(built.request);
    std::erase_if(m_focused, [&](const FocusChosen& kept) {
        return kept.request == plain || kept.focused->generation != built.focused->generation;
    });
    m_focused.insert(m_focused.begin(), FocusChosen{std::move(plain), built.focused});
    if (m_focused.size() > focusedCount) m_focused.resize(focusedCount);
}

void TasksBuilds::searchBuilt(std::shared_ptr<Built> built)
{
    Q_ASSERT(QThread::currentThread() == thread());
    keepFocus(*built);
    m_searchRunning = false;
    m_searchBuilding.reset();
    m_searchStop.reset();
    // A stopped build leaves the slot as it is: it was stopped for the request there (or for one
    // built at once), never for its own.
    if (!built->stopped && m_searchNext && m_searchNext->asked == built->asked)
        m_searchNext.reset();
    if (built->asked == m_preparedAsked) {
        // Made ahead and not asked for yet: kept aside, no view told, the one kept before it
        // let go of.
        m_preparedAsked = 0;
        if (built->stopped) {
            releaseOnPool(std::move(built));
        } else {
            std::swap(m_prepared, built);
            if (built) releaseOnPool(std::move(built));
        }
    } else if (built->stopped) {
        // Stopped for a newer request, which starts now; the unfinished lists go on the pool.
        releaseOnPool(std::move(built));
    } else if (m_builds.newer(*built)) {
        m_builds.store(std::move(built));
        ++m_searchArrivals;
        emit arrived();
    } else {
        // Overtaken while it was made: it goes at once, and on the pool, as the builds the
        // cache lets go of do.
        releaseOnPool(std::move(built));
    }
    startSearch();
}

}  // namespace quorlen
