// The Tasks and Today lists built over a saved index, as a launch builds them: the index at
// QUORLEN_BENCH_INDEX (an index.sqlite the interface bench's seeding made, e.g. of the heavy
// workspace) gives its first snapshot, warmed as the service warms it, and the lists are built
// from it the way the Tasks controller asks for them, with the files changed in the last hour
// as the controller passes them. Without the variable the benchmarks are skipped.
#include "Ignore/IgnoreRules.h"
#include "Service/IndexService.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksBuilds.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>

using namespace quorlen;

namespace {

std::shared_ptr<const IndexSnapshot> saved()
{
    static std::shared_ptr<const IndexSnapshot> snapshot = [] {
        std::shared_ptr<const IndexSnapshot> made;
        const QString path = qEnvironmentVariable("QUORLEN_BENCH_INDEX");
        if (path.isEmpty()) return made;
        IndexService service(IndexService::storeAt(path),
                             IndexSettings(IgnoreRules::defaultGlobal(), true, 30, {}, {},
                                           IndexSettings::defaultReferenceFile, false,
                                           IndexSettings::defaultNotSites, {}, {}, {}),
                             0.3, true);
        service.launch().waitForFinished();
        auto taken = service.snapshot(QDateTime::currentDateTimeUtc());
        taken.waitForFinished();
        if (taken.result()) made = *taken.result();
        service.stop().waitForFinished();
        return made;
    }();
    return snapshot;
}

void buildList(benchmark::State& state, TaskList::Scope scope, bool ideas)
{
    const auto snapshot = saved();
    if (!snapshot) {
        state.SkipWithError("QUORLEN_BENCH_INDEX names no saved index");
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const Calendar calendar(QTimeZone::systemTimeZone());
    SearchRequest request;
    request.scope = std::move(scope);
    request.ideas = ideas;
    request.kept.p0s = true;
    for (auto _ : state) {
        request.editing = TaskList::editing(*snapshot, now);
        benchmark::DoNotOptimize(TasksBuilds::build(request, *snapshot, now, calendar));
    }
    state.counters["items"] = double(snapshot->items().size());
    state.counters["editing"] = double(request.editing.size());
}

void BM_TodayList(benchmark::State& state)
{
    buildList(state, TaskList::Scope::today(), false);
}
void BM_AllTasks(benchmark::State& state)
{
    buildList(state, TaskList::Scope::all(), true);
}

}  // namespace

BENCHMARK(BM_TodayList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AllTasks)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
