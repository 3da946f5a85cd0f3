// The welcome's two costs: whether the tour is done, asked of a 50,000-item snapshot on every
// redraw of the task page, and the reading of folders while the count step polls the scan's
// progress four times a second (a first walk of 20,000 files with and without that reader).
#include "Model/JsonSettingsFormat.h"
#include "Scan/RootContext.h"
#include "Scan/RootScanner.h"
#include "Scan/ScanProgress.h"
#include "Snapshot/IndexSnapshot.h"
#include "Store/Store.h"
#include "WalkCorpus.h"
#include "Welcome/Tour.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

using namespace quorlen;

namespace {

// The root "w" has to match the root in the tour.folder setting that BM_TourIsDone stores, as the
// eight tour items are built through here too.
IndexedItem indexed(Item item)
{
    IndexedItem made;
    made.root = QStringLiteral("w");
    made.item = std::move(item);
    return made;
}

// Builds items - 8 note items plus the eight of the tour. With 50,000 that is 49,992 notes: f0 to
// f998 hold fifty each and f999 the last 42. Below eight, the first loop adds nothing and the
// tour's eight remain.
IndexSnapshot bigSnapshot(int items)
{
    std::vector<IndexedItem> all;
    all.reserve(size_t(items));
    // Fifty items a file, the tour's eight in one of the files near the end.
    for (int i = 0; i < items - 8; ++i) {
        Item item{.path = QStringLiteral("notes/f%1.md").arg(i / 50), .line = i % 50};
        // Every third item, from i = 0, is done and the rest are open, so the notes mix both
        // states.
        item.status = i % 3 ? ItemStatus::open : ItemStatus::done;
        all.push_back(indexed(std::move(item)));
    }
    for (int i = 0; i < 8; ++i)
        all.push_back(indexed(Item{.path = QStringLiteral("Quorlen Tour/Tour.md"),
                                   .line = 9 + i,
                                   .status = ItemStatus::done,
                                   .source = ItemSource::sectionChild()}));
    IndexSnapshot snapshot;
    snapshot.setItems(std::move(all));
    return snapshot;
}

void BM_TourIsDone(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.json"));
    {
        // The inner scope destroys this QSettings, which flushes its pending values to the file,
        // before the Tour below opens the same path.
        std::unique_ptr<QSettings> settings(JsonSettingsFormat::open(path));
        settings->setValue(QStringLiteral("tour.folder"),
                           QStringLiteral("{\"path\":\"Quorlen Tour\",\"root\":\"w\"}"));
        settings->setValue(QStringLiteral("tour.file"), QStringLiteral("Tour.md"));
    }
    Tour tour(std::unique_ptr<QSettings>(JsonSettingsFormat::open(path)), {});
    const IndexSnapshot snapshot = bigSnapshot(int(state.range(0)));
    // Taken once, outside the loop, so reading the clock is not part of the measured time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const Calendar calendar;
    bool done = false;
    for (auto _ : state) {
        done = tour.isDone(snapshot, now, calendar);
        benchmark::DoNotOptimize(done);
    }
    if (!done) state.SkipWithError("the tour should be done");
    state.counters["items"] = double(snapshot.items().size());
}

constexpr int kNotes = 20000;

// One corpus for both runs of BM_FirstWalk: shared() builds it on the first call, so the polled
// and unpolled walks read the same files.
struct Tree {
    QTemporaryDir dir;
    QString root;
    bench::WalkCorpus corpus;
    Tree()
    {
        root = dir.path() + QStringLiteral("/notes");
        corpus = bench::WalkCorpus::write(root, kNotes);
    }
    static Tree& shared()
    {
        static Tree tree;
        return tree;
    }
};

// A first walk into a new index; with `polled`, a reader takes the counts every 250 ms the way
// the count step does.
void BM_FirstWalk(benchmark::State& state)
{
    const bool polled = state.range(0) != 0;
    Tree& tree = Tree::shared();
    qint64 reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new directory and database each iteration keep every walk a first one; a reused index
        // would already know the files.
        QTemporaryDir dbDir;
        auto store = Store::open(dbDir.filePath(QStringLiteral("index.sqlite")));
        if (!store) {
            state.SkipWithError("no store");
            return;
        }
        ScanProgress progress;
        RootScanner scanner(**store,
                            IndexSettings(IgnoreRules::defaultGlobal(), true, 30, {}, {},
                                          IndexSettings::defaultReferenceFile, false,
                                          IndexSettings::defaultNotSites, {}, {}, {}),
                            &progress);
        const RootContext context = RootContext::load(QStringLiteral("bench"), tree.root, {});
        std::atomic<bool> walking{true};
        std::jthread reader;
        if (polled)
            reader = std::jthread([&] {
                // Counts first and sleeps afterwards, so a 900 ms walk gives about four reads,
                // near 0, 250, 500 and 750 ms.
                while (walking) {
                    benchmark::DoNotOptimize(progress.current());
                    ++reads;
                    std::this_thread::sleep_for(std::chrono::milliseconds(250));
                }
            });
        state.ResumeTiming();
        auto report = scanner.walk(context, {}, false);
        state.PauseTiming();
        // Must be cleared before the join, or the reader would loop forever. The join can wait out
        // a 250 ms sleep, hence the paused timer.
        walking = false;
        if (reader.joinable()) reader.join();
        if (!report) {
            state.SkipWithError(report.error().message.toUtf8().constData());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["files"] = double(tree.corpus.files);
    // Summed over the iterations, not averaged, and zero without the reader. The plain integer
    // suffices because each reader is joined before the next one starts or this line runs.
    state.counters["reads"] = double(reads);
}

}  // namespace

BENCHMARK(BM_TourIsDone)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstWalk)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
