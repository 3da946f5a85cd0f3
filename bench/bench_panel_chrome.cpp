// The filter bar's work per update over a large index: 50,000 items in 10,000 files of 200
// projects. Each update computes the choices of the Tasks tab, which asks whether the scope
// has a plan, a tests and a bugs file, and the header title. The answers are remembered per
// snapshot and scope, so only the first update after a new snapshot reads the items.
#include "Model/JsonSettingsFormat.h"
#include "Panel/FileKindCache.h"
#include "Panel/FilterBar.h"
#include "Panel/PanelState.h"
#include "Snapshot/IndexSnapshot.h"

#include "QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

class NoTimers final : public TimerSource {
public:
    std::unique_ptr<Pending> after(std::chrono::milliseconds, std::function<void()>) override
    {
        return std::make_unique<Pending>();
    }
};

std::shared_ptr<const IndexSnapshot> makeSnapshot()
{
    std::vector<IndexedItem> items;
    items.reserve(50'000);
    for (int f = 0; f < 10'000; ++f) {
        const int p = f % 200;
        // Some projects keep a tests file; no project has a plan.
        const QString path = f % 400 == 5 ? u"projects/p%1/TESTS.md"_s.arg(p)
                                          : u"projects/p%1/notes/f%2.md"_s.arg(p).arg(f);
        for (int i = 1; i <= 5; ++i) {
            IndexedItem indexed;
            indexed.root = u"R%1"_s.arg(p % 5);
            indexed.project = RootPath{indexed.root, u"projects/p%1"_s.arg(p)};
            indexed.item.path = path;
            indexed.item.line = i;
            indexed.item.form = ItemForm::checkbox;
            indexed.item.kind = ItemKind::todo;
            indexed.item.text = u"- [ ] release the garden"_s;
            items.push_back(std::move(indexed));
        }
    }
    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setItems(std::move(items));
    return snapshot;
}

struct Setup {
    QTemporaryDir dir;
    NoTimers timers;
    std::shared_ptr<const IndexSnapshot> snapshot = makeSnapshot();
    FileKindCache cache;
    std::unique_ptr<PanelState> state;

    Setup()
    {
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath(u"s.json"_s))),
            timers);
        state->setTab(PanelState::Tab::tasks);
        state->hasFile = [this](ShowFile kind) {
            return cache.has(kind, snapshot, TaskListScope::all());
        };
    }
};

Setup& setup()
{
    static Setup made;
    return made;
}

void update(PanelState& state)
{
    FilterBar::Groups groups = FilterBar::groups(state);
    benchmark::DoNotOptimize(groups);
    PanelState::TitleParts parts = state.titleParts();
    benchmark::DoNotOptimize(parts);
}

// The usual update: the snapshot's answers are known.
void BM_FilterBarUpdateWarm(benchmark::State& run)
{
    Setup& s = setup();
    update(*s.state);
    for (auto _ : run) update(*s.state);
}
BENCHMARK(BM_FilterBarUpdateWarm)->Unit(benchmark::kMicrosecond);

// The first update after a new snapshot: the three kinds are looked up in the items.
void BM_FilterBarUpdateNewSnapshot(benchmark::State& run)
{
    Setup& s = setup();
    for (auto _ : run) {
        s.cache = FileKindCache();
        update(*s.state);
    }
}
BENCHMARK(BM_FilterBarUpdateNewSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks<QCoreApplication>(argc, argv);
}
