// The group lines of the Tasks tab over the generated 50,000-item index: making the first 80
// line widgets of "All tasks" (headers, sections and task rows, laid out offscreen), and
// growing the drawn part by 200 lines as the end marker asks. The list is built once; each
// round makes the lines again.
#include "SnapshotEngine.h"
#include "TaskCorpus.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "TaskRows/TaskGroupLines.h"
#include "Tasks/TasksChoices.h"
#include "Tasks/TasksController.h"

#include "QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QTemporaryDir>

using namespace quorlen;
using namespace quorlen::bench;

namespace {

class StillClock final : public Clock {
public:
    QDateTime now() const override { return kNow; }
};

// A library publishing the corpus snapshot, and a controller over it with its settings in a
// temporary folder; the "All tasks" list built once.
struct Lines {
    Lines() : snapshot(std::make_shared<IndexSnapshot>(freshSnapshot()))
    {
        snapshot->warm(TaskList::builders());
        library = std::make_unique<Library>(
            LibraryPaths{dir.filePath("data"), false}, clock,
            [this](const QString&, const IndexSettings&) -> Library::EngineResult {
                return std::make_unique<SnapshotEngine>(snapshot);
            },
            Library::System{});
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("prefs.json"))),
            Preferences::System{});
        defaults.reset(JsonSettingsFormat::open(dir.filePath("settings.json")));
        library->start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        QElapsedTimer waited;
        waited.start();
        while ((!library->snapshot() || library->catchingUp()) && waited.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        tasks =
            std::make_unique<TasksController>(*library, *preferences, *defaults, clock,
                                              TasksOptions{}, nullptr, Calendar(QTimeZone::utc()));
        list = tasks->list(TaskList::Scope::all(), true, false, SearchQuery(), std::nullopt,
                           std::nullopt, std::nullopt, false, clock.now());
        // Opens every group, so the list holds all its rows.
        if (list)
            for (const TaskList::Group& group : list->groups)
                tasks->choices().toggleMore(group.id());
        list = tasks->list(TaskList::Scope::all(), true, false, SearchQuery(), std::nullopt,
                           std::nullopt, std::nullopt, false, clock.now());
    }

    std::unique_ptr<TaskGroupLines> make(qsizetype limit)
    {
        auto made = std::make_unique<TaskGroupLines>(nullptr, *tasks, list, TaskList::Scope::all(),
                                                     std::nullopt, limit, [](qsizetype) {});
        made->resize(420, 800);
        made->layout()->activate();
        return made;
    }

    QTemporaryDir dir;
    StillClock clock;
    std::shared_ptr<IndexSnapshot> snapshot;
    std::unique_ptr<Library> library;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<QSettings> defaults;
    std::unique_ptr<TasksController> tasks;
    TasksController::SharedList list;
};

Lines& lines()
{
    static Lines made;
    return made;
}

void BM_FirstLines(benchmark::State& state)
{
    Lines& all = lines();
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer took;
        took.start();
        auto made = all.make(TaskGroupLines::firstLimit);
        worst = std::max(worst, double(took.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        made.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
    state.counters["items"] = double(all.snapshot->items().size());
    state.counters["lines"] = double(TaskLines(*all.list).lines().size());
}
BENCHMARK(BM_FirstLines)->Unit(benchmark::kMillisecond);

// The part of it that is the flattening of the whole list into lines, and the view without any
// line made.
void BM_Flatten(benchmark::State& state)
{
    Lines& all = lines();
    for (auto _ : state) {
        TaskLines flat(*all.list);
        benchmark::DoNotOptimize(flat.lines().data());
    }
}
BENCHMARK(BM_Flatten)->Unit(benchmark::kMillisecond);

void BM_NoLines(benchmark::State& state)
{
    Lines& all = lines();
    for (auto _ : state) {
        auto made = all.make(0);
        state.PauseTiming();
        made.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NoLines)->Unit(benchmark::kMillisecond);

// One growth step of 200 lines past the first 80 (then past 280).
void BM_GrowBy200(benchmark::State& state)
{
    Lines& all = lines();
    const qsizetype from = TaskGroupLines::firstLimit + state.range(0) * TaskGroupLines::growth;
    for (auto _ : state) {
        state.PauseTiming();
        auto made = all.make(from);
        state.ResumeTiming();
        made->setLimit(from + TaskGroupLines::growth);
        made->layout()->activate();
        state.PauseTiming();
        made.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GrowBy200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return runQtBenchmarks<QApplication>(argc, argv);
}
