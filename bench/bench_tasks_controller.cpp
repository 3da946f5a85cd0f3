// The Tasks tabs flatten every built list into lines each time the group lines are drawn and
// whenever the selected row is looked for, and the lazily built stack hashes and compares the
// lines' identities on every redraw. Measured on a list of 10,000 rows in 500 groups (two
// sections of ten rows each), with snoozed and more lines.
//
// The controller's list requests over the generated 50,000-item index: the interface thread's
// time per keystroke of a search (the build itself runs on the pool), a request that builds
// (Today, All tasks, a project, searches of one and three terms) and one answered from the kept
// builds; the project picker over 2,000 projects; and the roll-off count over 100,000 items.
#include "SnapshotEngine.h"
#include "TaskCorpus.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "TaskList/TaskList.h"
#include "TaskRows/TaskLines.h"
#include "Tasks/ListQueries.h"
#include "Tasks/TasksController.h"

#include "QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

using namespace quorlen;

namespace {

TaskList bigList()
{
    TaskList list;
    for (int g = 0; g < 500; ++g) {
        TaskList::Group group;
        group.title = QStringLiteral("project %1").arg(g);
        group.project = RootPath{QStringLiteral("root"), QStringLiteral("work/project-%1").arg(g)};
        for (int s = 0; s < 2; ++s) {
            TaskList::Section section;
            section.title = QStringLiteral("Section %1").arg(s);
            section.file =
                RootPath{QStringLiteral("root"), QStringLiteral("work/project-%1/TODO.md").arg(g)};
            for (int r = 0; r < 10; ++r) {
                IndexedItem item;
                item.root = section.file.root;
                item.item.path = section.file.path;
                item.item.line = s * 100 + r;
                item.item.text = QStringLiteral("- [ ] task %1 of section %2").arg(r).arg(s);
                item.item.anchor.text = item.item.text;
                section.rows.emplace_back(std::move(item));
            }
            group.sections.push_back(std::move(section));
        }
        if (g % 10 == 0) group.snoozed.push_back(TaskList::Snoozed{});
        if (g % 7 == 0) group.held = 3;
        list.groups.push_back(std::move(group));
    }
    list.quietGroups = 20;
    return list;
}

const TaskList& theList()
{
    static const TaskList list = bigList();
    return list;
}

void BM_TaskLines(benchmark::State& state)
{
    const TaskList& list = theList();
    for (auto _ : state) {
        TaskLines lines(list);
        benchmark::DoNotOptimize(lines.lines().data());
    }
    state.counters["lines"] = double(TaskLines(list).lines().size());
}
BENCHMARK(BM_TaskLines)->Unit(benchmark::kMillisecond);

// Keying every line in a hash, as the stack does when the list changes.
void BM_LineIDsIntoQHash(benchmark::State& state)
{
    const TaskLines lines(theList());
    for (auto _ : state) {
        QHash<TaskLines::ID, qsizetype> index;
        index.reserve(qsizetype(lines.lines().size()));
        for (size_t i = 0; i < lines.lines().size(); ++i)
            index.insert(lines.lines()[i].id, qsizetype(i));
        benchmark::DoNotOptimize(index.size());
    }
}
BENCHMARK(BM_LineIDsIntoQHash)->Unit(benchmark::kMicrosecond);

// Finding every line again by its identity, as a redraw does.
void BM_LineIDLookups(benchmark::State& state)
{
    const TaskLines lines(theList());
    QHash<TaskLines::ID, qsizetype> index;
    for (size_t i = 0; i < lines.lines().size(); ++i)
        index.insert(lines.lines()[i].id, qsizetype(i));
    for (auto _ : state) {
        qsizetype found = 0;
        for (const auto& line : lines.lines()) found += index.value(line.id, -1);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LineIDLookups)->Unit(benchmark::kMicrosecond);

// The selected row's line, looked for by a fresh identity, as the Tasks page does.
void BM_FindSelectedLine(benchmark::State& state)
{
    const TaskList& list = theList();
    const TaskList::Group& last = list.groups.back();
    const IndexedItem& item = last.sections.back().rows.back().get();
    for (auto _ : state) {
        const TaskLines lines(list);
        const TaskLines::ID wanted(TaskLines::Of::rowOf(
            TasksRow{last.id(), RootPath{item.root, item.item.path}, item.item.line}));
        qsizetype at = -1;
        for (size_t i = 0; i < lines.lines().size(); ++i)
            if (lines.lines()[i].id == wanted) at = qsizetype(i);
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_FindSelectedLine)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The rows the list keys walk, as every key press gathers them.
void BM_KeyRows(benchmark::State& state)
{
    const TaskList& list = theList();
    for (auto _ : state) {
        const auto rows = ListQueries::keyRows(list);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_KeyRows)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

using quorlen::bench::kNow;

// A clock that stays where the benchmark puts it.
class SteppedClock final : public Clock {
public:
    QDateTime now() const override { return moment; }
    QDateTime moment = kNow;
};

// A library publishing one snapshot, and a controller over it with its settings in a
// temporary folder.
struct Controller {
    explicit Controller(std::shared_ptr<IndexSnapshot> made, TasksOptions services = {})
        : snapshot(std::move(made))
    {
        snapshot->warm(TaskList::builders());
        library = std::make_unique<Library>(
            LibraryPaths{dir.filePath("data"), false}, clock,
            [this](const QString&, const IndexSettings&) -> Library::EngineResult {
                auto engine = std::make_unique<SnapshotEngine>(snapshot);
                this->engine = engine.get();
                return engine;
            },
            Library::System{});
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("prefs.json"))),
            Preferences::System{});
        defaults.reset(JsonSettingsFormat::open(dir.filePath("settings.json")));
        library->start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        settle([this] { return library->snapshot() != nullptr && !library->catchingUp(); });
        tasks = std::make_unique<TasksController>(*library, *preferences, *defaults, clock,
                                                  std::move(services), nullptr,
                                                  Calendar(QTimeZone::utc()));
    }

    template <class Done>
    static void settle(Done done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Publishes the snapshot again: a new refresh, so no kept build answers.
    void refresh()
    {
        const qint64 before = library->refreshes();
        engine->touch();
        settle([&] { return library->refreshes() > before; });
    }

    TasksController::SharedList list(const TaskList::Scope& scope, const QString& search = {})
    {
        return tasks->list(scope, true, false, SearchQuery(search), std::nullopt, std::nullopt,
                           std::nullopt, false, clock.now());
    }

    QTemporaryDir dir;
    SteppedClock clock;
    std::shared_ptr<IndexSnapshot> snapshot;
    SnapshotEngine* engine = nullptr;
    std::unique_ptr<Library> library;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<QSettings> defaults;
    std::unique_ptr<TasksController> tasks;
};

std::shared_ptr<IndexSnapshot> corpusSnapshot()
{
    return std::make_shared<IndexSnapshot>(quorlen::bench::freshSnapshot());
}

// Ten keystrokes of a search in "All tasks", each after the one before was built: the time
// the interface thread spends in the list request per keystroke. The list was shown before the
// search began, and each round starts on a new snapshot.
void BM_SearchKeystrokes(benchmark::State& state)
{
    Controller made(corpusSnapshot());
    const QString typed = QStringLiteral("release th");
    double worst = 0;
    double total = 0;
    qint64 strokes = 0;
    std::vector<double> byLength(size_t(typed.size()), 0.0);
    qint64 background = 0;
    for (auto _ : state) {
        state.PauseTiming();
        made.refresh();
        made.list(TaskList::Scope::all());
        made.Controller::settle([&] { return !made.tasks->listBuilds().searchRunning(); });
        state.ResumeTiming();
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            QElapsedTimer stroke;
            stroke.start();
            benchmark::DoNotOptimize(made.list(TaskList::Scope::all(), typed.left(length)));
            const double took = double(stroke.nsecsElapsed()) / 1e6;
            worst = std::max(worst, took);
            byLength[size_t(length - 1)] = std::max(byLength[size_t(length - 1)], took);
            total += took;
            ++strokes;
            state.PauseTiming();
            if (made.tasks->listBuilds().searchRunning()) ++background;
            made.Controller::settle([&] { return !made.tasks->listBuilds().searchRunning(); });
            state.ResumeTiming();
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = total / double(std::max<qint64>(strokes, 1));
    state.counters["to_pool"] = double(background) / double(std::max<qint64>(strokes, 1));
    for (size_t at = 0; at < byLength.size(); ++at)
        state.counters["key" + std::to_string(at + 1) + "_ms"] = byLength[at];
}
BENCHMARK(BM_SearchKeystrokes)->Unit(benchmark::kMillisecond)->Iterations(5);

// One list request that builds: the builds run where they are asked, so the time is the
// whole request; then the same request again, answered from the kept builds.
void listRequest(benchmark::State& state, const TaskList::Scope& scope, const QString& search)
{
    TasksOptions inline_;
    // Counts the builds, to tell kept answers from new builds.
    auto builds = std::make_shared<int>(0);
    inline_.builder = [builds](const SearchRequest& request, const IndexSnapshot& snapshot,
                               const QDateTime& now, const std::atomic<bool>* stop) {
        ++*builds;
        return TasksBuilds::build(request, snapshot, now, Calendar(QTimeZone::utc()), stop);
    };
    inline_.background = [](std::function<TasksController::Built()> build,
                            std::function<void(TasksController::Built)> done) { done(build()); };
    Controller made(corpusSnapshot(), inline_);
    made.list(scope, search);  // the snapshot's first build fills its placement
    for (auto _ : state) {
        state.PauseTiming();
        made.refresh();
        state.ResumeTiming();
        benchmark::DoNotOptimize(made.list(scope, search));
    }
    const int before = *builds;
    QElapsedTimer kept;
    kept.start();
    for (int n = 0; n < 100; ++n) benchmark::DoNotOptimize(made.list(scope, search));
    state.counters["kept_ms"] = double(kept.nsecsElapsed()) / 1e6 / 100;
    state.counters["rebuilt"] = *builds - before;
}

void BM_ListToday(benchmark::State& state)
{
    listRequest(state, TaskList::Scope::today(), {});
}
void BM_ListAll(benchmark::State& state)
{
    listRequest(state, TaskList::Scope::all(), {});
}
void BM_ListProject(benchmark::State& state)
{
    listRequest(state, TaskList::Scope::of(RootPath{"R2", "projects/p7"}), {});
}
void BM_ListSearchOneTerm(benchmark::State& state)
{
    listRequest(state, TaskList::Scope::all(), QStringLiteral("garden"));
}
void BM_ListSearchThreeTerms(benchmark::State& state)
{
    listRequest(state, TaskList::Scope::all(), QStringLiteral("the garden rel"));
}
BENCHMARK(BM_ListToday)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ListAll)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ListProject)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ListSearchOneTerm)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ListSearchThreeTerms)->Unit(benchmark::kMillisecond)->Iterations(20);

// 2,000 projects in 4 folders, a quarter of them nested in another, each with a few items.
std::shared_ptr<IndexSnapshot> manyProjects()
{
    auto snapshot = std::make_shared<IndexSnapshot>();
    std::vector<RootInfo> roots;
    for (int r = 0; r < 4; ++r) {
        RootInfo root;
        root.id = QStringLiteral("R%1").arg(r);
        root.url = QUrl::fromLocalFile(QStringLiteral("/home/me/root%1").arg(r));
        roots.push_back(root);
    }
    std::vector<ProjectInfo> projects;
    std::vector<IndexedItem> items;
    QHash<RootPath, ProjectHealth> health;
    for (int p = 0; p < 2000; ++p) {
        const QString root = QStringLiteral("R%1").arg(p % 4);
        const bool nested = p % 4 == 3;
        ProjectInfo info;
        info.ref = RootPath{root, nested ? QStringLiteral("work/p%1/inner%2").arg(p - 3).arg(p)
                                         : QStringLiteral("work/p%1").arg(p)};
        if (nested) info.ref.root = QStringLiteral("R%1").arg((p - 3) % 4);
        if (nested) info.parent = RootPath{info.ref.root, QStringLiteral("work/p%1").arg(p - 3)};
        const std::set<Project::Signal> kinds[] = {{Project::Signal::git},
                                                   {Project::Signal::vault},
                                                   {Project::Signal::hugo},
                                                   {Project::Signal::promoted}};
        info.project = Project(QStringLiteral("Project %1").arg(p), info.ref.path, kinds[p % 4]);
        health.insert(info.ref, ProjectHealth{info.ref, kNow.addDays(-(p % 90)), {}, {}, {}});
        for (int i = 0; i < 3; ++i) {
            IndexedItem item;
            item.root = info.ref.root;
            item.project = info.ref;
            item.item.path = info.ref.path + QStringLiteral("/TODO.md");
            item.item.line = i;
            item.item.text = QStringLiteral("- [ ] task %1 #p%2").arg(i).arg(i);
            item.item.tags = TagExtractor::tags(item.item.text);
            item.item.anchor.path = item.item.path;
            item.item.anchor.text = item.item.text;
            items.push_back(std::move(item));
        }
        projects.push_back(std::move(info));
    }
    snapshot->setRoots(roots);
    snapshot->setProjects(projects);
    snapshot->setItems(items);
    snapshot->setHealth(health);
    return snapshot;
}

void BM_PickerEntries(benchmark::State& state)
{
    Controller made(manyProjects());
    made.preferences->setQuietMode(true);
    QElapsedTimer first;
    first.start();
    benchmark::DoNotOptimize(made.tasks->scopes().pickerEntries());
    state.counters["first_ms"] = double(first.nsecsElapsed()) / 1e6;
    for (auto _ : state) benchmark::DoNotOptimize(made.tasks->scopes().pickerEntries());
    state.counters["entries"] = double(made.tasks->scopes().pickerEntries().size());
}
BENCHMARK(BM_PickerEntries)->Unit(benchmark::kMillisecond);

// The first picker after each new snapshot, once the facts the controller makes of it on the
// pool are in (as when the picker is opened a moment after the snapshot arrived).
void BM_PickerEntriesNewSnapshot(benchmark::State& state)
{
    Controller made(manyProjects());
    made.preferences->setQuietMode(true);
    made.engine->copies = true;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 before = made.tasks->scopes().factsPrepared();
        made.refresh();
        Controller::settle([&] { return made.tasks->scopes().factsPrepared() > before; });
        state.ResumeTiming();
        benchmark::DoNotOptimize(made.tasks->scopes().pickerEntries());
    }
}
BENCHMARK(BM_PickerEntriesNewSnapshot)->Unit(benchmark::kMillisecond)->Iterations(30);

// The same asked at once, before the pool's facts are in: worked out on the interface thread.
void BM_PickerEntriesNewSnapshotAtOnce(benchmark::State& state)
{
    Controller made(manyProjects());
    made.preferences->setQuietMode(true);
    made.engine->copies = true;
    for (auto _ : state) {
        state.PauseTiming();
        made.refresh();
        state.ResumeTiming();
        benchmark::DoNotOptimize(made.tasks->scopes().pickerEntries());
    }
}
BENCHMARK(BM_PickerEntriesNewSnapshotAtOnce)->Unit(benchmark::kMillisecond)->Iterations(30);

// 100,000 items, a third of them done over the last day; each call counts the second since the
// one before, as the roll-off timer and the panel's showing do.
void BM_NoteRollOff(benchmark::State& state)
{
    auto snapshot = std::make_shared<IndexSnapshot>();
    RootInfo root;
    root.id = QStringLiteral("R0");
    root.url = QUrl::fromLocalFile(QStringLiteral("/home/me/root0"));
    snapshot->setRoots({root});
    std::vector<IndexedItem> items;
    items.reserve(100'000);
    for (int n = 0; n < 100'000; ++n) {
        IndexedItem item;
        item.root = root.id;
        item.item.path = QStringLiteral("notes/f%1.md").arg(n / 10);
        item.item.line = n % 10;
        item.item.text = QStringLiteral("- [x] line %1").arg(n);
        item.item.anchor.path = item.item.path;
        item.item.anchor.text = item.item.text;
        if (n % 3 == 0) {
            item.item.status = ItemStatus::done;
            item.doneSince = kNow.addSecs(-qint64(n % 86'400));
        }
        items.push_back(std::move(item));
    }
    snapshot->setItems(std::move(items));
    Controller made(snapshot);
    made.clock.moment = kNow.addSecs(-86'400);
    made.tasks = std::make_unique<TasksController>(*made.library, *made.preferences, *made.defaults,
                                                   made.clock, TasksOptions{}, nullptr,
                                                   Calendar(QTimeZone::utc()));
    // The first count after a new snapshot puts its done rows in roll-off order.
    made.clock.moment = made.clock.moment.addSecs(1);
    QElapsedTimer first;
    first.start();
    made.tasks->noteRollOff(made.clock.moment);
    state.counters["first_ms"] = double(first.nsecsElapsed()) / 1e6;
    for (auto _ : state) {
        made.clock.moment = made.clock.moment.addSecs(1);
        made.tasks->noteRollOff(made.clock.moment);
    }
}
BENCHMARK(BM_NoteRollOff)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks<QCoreApplication>(argc, argv);
}
