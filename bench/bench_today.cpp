// One redraw of the Today page asks the Tasks controller for its lists: the page's own list
// (built, then the shown list and its selection), the list's focus, the projects of today's
// groups and a project's next tasks. Measured over the generated 50,000-item index, cold (a new
// snapshot was just published, so nothing is kept) and warm (the same redraw again). The warm
// redraw must fit in one frame (16 ms) on the interface thread.
#include "SnapshotEngine.h"
#include "TaskCorpus.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Panel/PanelState.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksController.h"
#include "Today/TodayPageModel.h"

#include "QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <array>

using namespace quorlen;

namespace {

class SteppedClock final : public Clock {
public:
    QDateTime now() const override { return moment; }
    QDateTime moment = quorlen::bench::kNow;
};

// A library publishing the corpus, a controller whose builds run where they are asked (so the
// time is the whole request), and a panel state on the Today tab.
struct Page {
    Page() : snapshot(std::make_shared<IndexSnapshot>(quorlen::bench::freshSnapshot()))
    {
        snapshot->warm(TaskList::builders());
        library = std::make_unique<Library>(
            LibraryPaths{dir.filePath("data"), false}, clock,
            [this](const QString&, const IndexSettings&) -> Library::EngineResult {
                auto made = std::make_unique<SnapshotEngine>(snapshot);
                engine = made.get();
                return made;
            },
            Library::System{});
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("prefs.json"))),
            Preferences::System{});
        defaults.reset(JsonSettingsFormat::open(dir.filePath("settings.json")));
        library->start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        settle([this] { return library->snapshot() != nullptr && !library->catchingUp(); });
        TasksOptions services;
        services.background = [](std::function<TasksController::Built()> build,
                                 std::function<void(TasksController::Built)> done) {
            done(build());
        };
        tasks = std::make_unique<TasksController>(*library, *preferences, *defaults, clock,
                                                  services, nullptr, Calendar(QTimeZone::utc()));
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("panel.json"))),
            timers);
        state->setTab(PanelState::Tab::today);
    }

    template <class Done>
    static void settle(Done done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    void refresh()
    {
        const qint64 before = library->refreshes();
        engine->touch();
        settle([&] { return library->refreshes() > before; });
    }

    // The requests of one redraw, as the page makes them; each part's time is added to
    // `parts` (page, focus, today projects, next) in milliseconds.
    void redraw(std::array<double, 4>* parts = nullptr)
    {
        QElapsedTimer step;
        step.start();
        auto lap = [&](size_t part) {
            if (parts) (*parts)[part] += double(step.nsecsElapsed()) / 1e6;
            step.restart();
        };
        const auto list = tasks->list(*state);
        const QString key = TodayPageModel::viewKey(
            PanelState::Tab::today, QStringLiteral("Today"), state->showsTasks(),
            state->showsIdeas(), state->query(), state->listFile(), state->todayShow());
        const auto shown = tasks->shown(list, key);
        if (shown) benchmark::DoNotOptimize(tasks->selecting().selection(*shown));
        lap(0);
        benchmark::DoNotOptimize(tasks->todayFocus());
        lap(1);
        const std::vector<RootPath> projects = tasks->todayProjects();
        lap(2);
        if (!projects.empty()) benchmark::DoNotOptimize(tasks->next(projects.front()));
        lap(3);
    }

    QTemporaryDir dir;
    SteppedClock clock;
    EventLoopTimers timers;
    std::shared_ptr<IndexSnapshot> snapshot;
    SnapshotEngine* engine = nullptr;
    std::unique_ptr<Library> library;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<QSettings> defaults;
    std::unique_ptr<TasksController> tasks;
    std::unique_ptr<PanelState> state;
};

// The time of each part, per redraw.
void report(benchmark::State& state, const std::array<double, 4>& parts)
{
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["page_ms"] = parts[0] / runs;
    state.counters["focus_ms"] = parts[1] / runs;
    state.counters["projects_ms"] = parts[2] / runs;
    state.counters["next_ms"] = parts[3] / runs;
}

void BM_TodayRedrawCold(benchmark::State& state)
{
    Page page;
    page.redraw();  // the snapshot's first build fills its placement
    std::array<double, 4> parts{};
    for (auto _ : state) {
        state.PauseTiming();
        page.refresh();
        state.ResumeTiming();
        page.redraw(&parts);
    }
    report(state, parts);
}
BENCHMARK(BM_TodayRedrawCold)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TodayRedrawWarm(benchmark::State& state)
{
    Page page;
    page.redraw();
    double worst = 0;
    std::array<double, 4> parts{};
    for (auto _ : state) {
        QElapsedTimer once;
        once.start();
        page.redraw(&parts);
        worst = std::max(worst, double(once.nsecsElapsed()) / 1e6);
    }
    state.counters["worst_ms"] = worst;
    report(state, parts);
}
BENCHMARK(BM_TodayRedrawWarm)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks<QCoreApplication>(argc, argv);
}
