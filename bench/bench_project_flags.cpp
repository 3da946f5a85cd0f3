// The project card's health flags and their tracking tasks for a project with 20,000 located
// items, none of which tracks a flag (every flag reads all items), worked out afresh for each
// new snapshot and then taken from the cache on a redraw.
#include "Projects/ProjectFlags.h"
#include "Snapshot/IndexSnapshot.h"

#include <benchmark/benchmark.h>

using namespace quorlen;

namespace {

// The items, the health and the calls to of() all name this one project, which is what ties them
// together.
const RootPath project{QStringLiteral("r1"), QStringLiteral("app")};
// A fixed time, so the ages below (3 and 90 days) are the same in every run.
const QDateTime now(QDate(2025, 6, 10), QTime(9, 0), Qt::UTC);

std::shared_ptr<const IndexSnapshot> snapshot()
{
    auto made = std::make_shared<IndexSnapshot>();
    std::vector<IndexedItem> items;
    for (int i = 0; i < 20'000; ++i) {
        IndexedItem item;
        item.root = project.root;
        item.project = project;
        item.item.path = QStringLiteral("app/notes/file%1.md").arg(i / 40);
        item.item.line = i % 40;
        item.item.text = QStringLiteral("- [ ] ship the release notes for build %1 #todo").arg(i);
        item.item.anchor.text = item.item.text;
        items.push_back(std::move(item));
    }
    made->setItems(std::move(items));
    ProjectHealth health;
    health.project = project;
    // Three signals of different kinds, so the flags are not all worded and searched for in one
    // way.
    health.signalList = {
        HealthSignal::Recency{now.addDays(-3), false},
        HealthSignal::DocDrift{QStringLiteral("app/docs/ARCH.md"), now.addDays(-90), now},
        HealthSignal::MissingSetup{{QStringLiteral("README"), QStringLiteral("LICENSE"),
                                    QStringLiteral("CHANGELOG"), QStringLiteral("CLAUDE")}}};
    made->setHealth({{project, health}});
    return made;
}

FriendlyDate dates()
{
    return FriendlyDate(FriendlyDate::Style::ordinal, 7, Calendar(), QLocale("en_US"));
}

void newSnapshot(benchmark::State& state)
{
    const auto shot = snapshot();
    const FriendlyDate d = dates();
    for (auto _ : state) {
        // A new object in each round starts with nothing kept. That is why the full work is
        // measured although the snapshot itself is built only once.
        ProjectFlags flags;
        const auto& entry = flags.of(shot, project, {}, d, now, true);
        benchmark::DoNotOptimize(entry.tracked.data());
    }
}
BENCHMARK(newSnapshot)->Unit(benchmark::kMillisecond);

void redraw(benchmark::State& state)
{
    const auto shot = snapshot();
    const FriendlyDate d = dates();
    // Here the object outlives the loop, and one untimed call fills it. The timed calls pass the
    // same snapshot, project, dates and time, so they find that entry again; changing an argument
    // between rounds would measure something else.
    ProjectFlags flags;
    flags.of(shot, project, {}, d, now, true);
    for (auto _ : state) {
        const auto& entry = flags.of(shot, project, {}, d, now, true);
        benchmark::DoNotOptimize(entry.tracked.data());
    }
}
BENCHMARK(redraw)->Unit(benchmark::kMicrosecond);

}  // namespace
