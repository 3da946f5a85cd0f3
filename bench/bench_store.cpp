// The index database on a first walk: 20,000 files with ten items each (200,000 items) saved
// into a fresh database file, one write per file as the store's save does, then every item
// read back. Reports commits per second and items read per second. A last row makes the same
// files' saves as a walk does (prepared, then written in blocks of a few hundred files) and
// gives the processor time of each part.
#include "Parsers/DocumentParser.h"
#include "Store/Store.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <vector>

using namespace quorlen;

namespace {

constexpr int kFiles = 20'000;
constexpr int kItemsPerFile = 10;

// Parsing is done once up front, so the timed loops handle only ready records and items.
struct ParsedFile {
    FileRecord record;
    std::vector<Item> items;
};

// A task file of ten items (a tagged heading and nine tasks under it), different in every
// file so no two anchors are the same.
QString taskFile(int n)
{
    static const QStringList words = {"release", "parser", "garden", "invoice", "meeting",
                                      "review",  "draft",  "index",  "folder",  "export"};
    // The tagged heading is itself an item, which is why the loop below adds one fewer than
    // kItemsPerFile tasks.
    QStringList lines = {QStringLiteral("# Tasks %1").arg(n), QString(),
                         QStringLiteral("## Now #todo")};
    for (int i = 0; i + 1 < kItemsPerFile; ++i) {
        const QString word = words[(n + i) % words.size()];
        // For n = 12 and i = 4 this gives "- [x] draft the invoice 124 #p4". The number n * 10 + i
        // keeps each task's text unique, since i stays below 10.
        lines << QStringLiteral("- [%1] %2 the %3 %4 #p%5")
                     .arg(i % 4 == 0 ? u'x' : u' ')
                     .arg(word)
                     .arg(words[(n / 10 + i * 3) % words.size()])
                     .arg(n * kItemsPerFile + i)
                     .arg(i % 5);
    }
    return lines.join(u'\n') + u'\n';
}

const std::vector<ParsedFile>& files()
{
    // Built on the first call and shared afterwards, so whoever calls first pays for parsing. The
    // benchmarks make that call before their loop or while timing is paused.
    static const std::vector<ParsedFile> all = [] {
        std::vector<ParsedFile> out;
        out.reserve(kFiles);
        for (int n = 0; n < kFiles; ++n) {
            ParsedFile file;
            file.record.rootID = QStringLiteral("R");
            // A hundred files share a folder: n = 12345 becomes p123/notes-12345.md.
            file.record.path = QStringLiteral("p%1/notes-%2.md").arg(n / 100).arg(n);
            file.record.inode = n + 1;
            file.record.mtime = 1'700'000'000.0 + n;
            const QString text = taskFile(n);
            // Counted in UTF-8 bytes, as on disk, not in QString's UTF-16 units.
            file.record.size = text.toUtf8().size();
            file.items = DocumentParser::parse(text, file.record.path, {}, {}).items;
            out.push_back(std::move(file));
        }
        return out;
    }();
    return all;
}

// Counts what the parser really returned instead of multiplying the constants, so the reported
// figures follow its output.
size_t itemCount()
{
    size_t count = 0;
    for (const ParsedFile& file : files()) count += file.items.size();
    return count;
}

// The number picks the database file, so a caller must pass a new one for each store it opens in
// the same directory, or it would get the earlier file.
std::unique_ptr<Store> freshStore(const QTemporaryDir& dir, int n)
{
    auto store = Store::open(dir.filePath(QStringLiteral("index-%1.sqlite").arg(n)));
    if (!store) qFatal("cannot open the store: %s", qPrintable(store.error().description()));
    return std::move(*store);
}

void saveAll(Store& store)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const ParsedFile& file : files()) {
        if (auto saved = store.save(file.record, file.items, now); !saved)
            qFatal("save failed: %s", qPrintable(saved.error().description()));
    }
}

void BM_SaveIntoFreshDatabase(benchmark::State& state)
{
    const QTemporaryDir dir;
    // Also forces the corpus to be parsed before timing starts.
    const size_t items = itemCount();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = freshStore(dir, ++round);
        state.ResumeTiming();
        saveAll(*store);
    }
    state.counters["files"] = kFiles;
    state.counters["items"] = static_cast<double>(items);
    // The library multiplies the count by the iterations and divides by the elapsed time: 20,000
    // files in 4 s give 5,000 per second.
    state.counters["commits/s"] =
        benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
}
// Bound by the disk's syncs, so measured in wall-clock time.
BENCHMARK(BM_SaveIntoFreshDatabase)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ReadAllItems(benchmark::State& state)
{
    const QTemporaryDir dir;
    // Declared after the directory, so the store is destroyed before its folder is removed.
    auto store = freshStore(dir, 0);
    saveAll(*store);
    size_t read = 0;
    for (auto _ : state) {
        auto records = store->itemRecords(std::nullopt);
        if (!records) qFatal("read failed: %s", qPrintable(records.error().description()));
        read = records->size();
        benchmark::DoNotOptimize(records);
    }
    // A short read would make the rate look better than it is, so the count must match the corpus.
    if (read != itemCount()) qFatal("read %zu items of %zu", read, itemCount());
    state.counters["items"] = static_cast<double>(read);
    // Without UseRealTime this rate is worked out from processor time, unlike the commits above.
    state.counters["items/s"] = benchmark::Counter(static_cast<double>(read),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadAllItems)->Unit(benchmark::kMillisecond);

// Covers all threads of the process and leaves out time spent waiting, for instance on the disk. 2
// s and 500,000,000 ns give 2500.
double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void BM_PrepareAndSaveBlocks(benchmark::State& state)
{
    const QTemporaryDir dir;
    constexpr size_t filesPerBlock = 256;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int round = 0;
    double prepareMs = 0;
    double saveMs = 0;
    double freeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = freshStore(dir, 1000 + ++round);
        // Preparing moves the records and items out, so each round uses up its own copy and the
        // shared corpus stays whole. The copying is not timed.
        std::vector<ParsedFile> copies = files();
        state.ResumeTiming();
        // 20,000 files make 79 blocks: 78 full ones and a last one of 32, which std::min keeps
        // within the vector.
        for (size_t first = 0; first < copies.size(); first += filesPerBlock) {
            Store::WriteBlock block;
            block.rootID = QStringLiteral("R");
            double at = processorMs();
            for (size_t i = first; i < std::min(copies.size(), first + filesPerBlock); ++i) {
                auto save = store->prepare(std::move(copies[i].record), std::move(copies[i].items),
                                           true, now);
                if (!save) qFatal("prepare failed: %s", qPrintable(save.error().description()));
                block.files.push_back(std::move(*save));
            }
            prepareMs += processorMs() - at;
            at = processorMs();
            if (auto saved = store->save(block, now); !saved)
                qFatal("save failed: %s", qPrintable(saved.error().description()));
            saveMs += processorMs() - at;
            at = processorMs();
            // Emptying the block here puts the cost of releasing its contents into freeMs;
            // otherwise it would fall at the end of the loop body, outside all three sums.
            block = Store::WriteBlock();
            freeMs += processorMs() - at;
        }
    }
    // The sums run over all rounds and are divided by their number: 500 ms over five rounds is
    // reported as 100.
    state.counters["prepare_ms"] =
        benchmark::Counter(prepareMs, benchmark::Counter::kAvgIterations);
    state.counters["save_ms"] = benchmark::Counter(saveMs, benchmark::Counter::kAvgIterations);
    state.counters["free_ms"] = benchmark::Counter(freeMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PrepareAndSaveBlocks)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
