// Building task lists over a large index: 50,000 items in 10,000 files of 200 projects, with 100
// focus files and 100 focused headings, some recent, done, prioritised and #focus items. The
// first build after a new snapshot is published (warmed, as the index does before it publishes
// one; the build then fills the snapshot's placement) is measured apart from the later builds on
// the same snapshot, and the warming with the task lists' builders apart from both.
#include "TaskCorpus.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTimeZone>
#include <QUrl>

using namespace quorlen;
using namespace quorlen::bench;

namespace {

TaskList::Request request(TaskList::Scope scope)
{
    TaskList::Request made;
    made.scope = std::move(scope);
    made.tasks = true;
    made.ideas = true;
    made.now = kNow;
    made.calendar = Calendar(QTimeZone::utc());
    made.clock = &kClock;
    made.kept.p0s = true;
    return made;
}

TaskList::Request today()
{
    TaskList::Request made = request(TaskList::Scope::today());
    made.ideas = false;
    made.budget = TaskList::Budget::today();
    return made;
}

void run(benchmark::State& state, const TaskList::Request& made)
{
    const IndexSnapshot snapshot = freshSnapshot();
    benchmark::DoNotOptimize(TaskList::build(snapshot, made));  // the first build, not counted
    for (auto _ : state) benchmark::DoNotOptimize(TaskList::build(snapshot, made));
}

void firstBuild(benchmark::State& state, const TaskList::Request& made)
{
    for (auto _ : state) {
        state.PauseTiming();
        IndexSnapshot snapshot = freshSnapshot();
        snapshot.warm(TaskList::builders());
        state.ResumeTiming();
        benchmark::DoNotOptimize(TaskList::build(snapshot, made));
        state.PauseTiming();
        snapshot = IndexSnapshot();
        state.ResumeTiming();
    }
}

void BM_Warm(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        IndexSnapshot snapshot = freshSnapshot();
        state.ResumeTiming();
        snapshot.warm(TaskList::builders());
        state.PauseTiming();
        snapshot = IndexSnapshot();
        state.ResumeTiming();
    }
}

void BM_FirstBuild_Today(benchmark::State& state)
{
    firstBuild(state, today());
}
void BM_FirstBuild_All(benchmark::State& state)
{
    firstBuild(state, request(TaskList::Scope::all()));
}
void BM_FirstBuild_Search(benchmark::State& state)
{
    TaskList::Request made = today();
    made.search = SearchQuery(u"garden");
    firstBuild(state, made);
}

void BM_Today(benchmark::State& state)
{
    run(state, today());
}
void BM_All(benchmark::State& state)
{
    run(state, request(TaskList::Scope::all()));
}
void BM_Project(benchmark::State& state)
{
    run(state, request(TaskList::Scope::of({QStringLiteral("R1"), QStringLiteral("projects/p6")})));
}

// A search typed one letter at a time, each keystroke one build.
void BM_SearchWhileTyping(benchmark::State& state)
{
    const IndexSnapshot snapshot = freshSnapshot();
    benchmark::DoNotOptimize(TaskList::build(snapshot, today()));
    const QStringList typed{"g",      "ga",       "gar",       "gard",      "garde",
                            "garden", "garden t", "garden th", "garden the"};
    qsizetype at = 0;
    for (auto _ : state) {
        TaskList::Request made = today();
        made.search = SearchQuery(typed[at++ % typed.size()]);
        benchmark::DoNotOptimize(TaskList::build(snapshot, made));
    }
}

void BM_Pick(benchmark::State& state)
{
    const std::vector<TaskList::Pick> picks{TaskList::Pick::fresh(kNow.addDays(-1)),
                                            TaskList::Pick::stale(kNow.addDays(-14)),
                                            TaskList::Pick::waking(std::nullopt),
                                            TaskList::Pick::undated(kNow.addDays(-14), true),
                                            TaskList::Pick::top(),
                                            TaskList::Pick::unsnoozed(),
                                            TaskList::Pick::failed()};
    TaskList::Request made = today();
    made.pick = picks[size_t(state.range(0))];
    run(state, made);
}

}  // namespace

BENCHMARK(BM_Warm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstBuild_Today)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstBuild_All)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstBuild_Search)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Today)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Project)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWhileTyping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pick)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
