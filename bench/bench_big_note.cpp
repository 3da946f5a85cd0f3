// Memory of indexing one big note: the most the heap holds while FileReader reads, hashes,
// decodes, parses and encodes a single file, as a multiple of the file's size. Every heap
// call of the process is counted here (this program stands in for the C library's allocator
// entry points), so Qt's and SQLite's allocations count too. Shapes of note: one of short
// lines with a task every sixth line, one of short paragraphs and lists with a task every ninth
// line, one of longer paragraphs with a task now and then, one of short lines in Russian (two
// bytes a letter), and a task list, where every line is an item and the rows made cost by far
// the most per byte.
#include "Ignore/IgnoreRules.h"
#include "IndexSupport/BigNoteText.h"
#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Scan/FileReader.h"
#include "Scan/FileStat.h"
#include "Scan/RootContext.h"
#include "Scan/ScanFileSystem.h"
#include "Store/IndexSettings.h"
#include "Store/Store.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <iterator>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long long> g_current{0};
std::atomic<long long> g_peak{0};
std::atomic<bool> g_counting{false};

void counted(void* pointer)
{
    if (pointer == nullptr || !g_counting.load(std::memory_order_relaxed)) return;
    const long long size = static_cast<long long>(malloc_usable_size(pointer));
    const long long now = g_current.fetch_add(size) + size;
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

void uncounted(void* pointer)
{
    if (pointer == nullptr || !g_counting.load(std::memory_order_relaxed)) return;
    g_current.fetch_sub(static_cast<long long>(malloc_usable_size(pointer)));
}

}  // namespace

extern "C" {

void* malloc(size_t size)
{
    void* pointer = __libc_malloc(size);
    counted(pointer);
    return pointer;
}

void* calloc(size_t count, size_t size)
{
    void* pointer = __libc_calloc(count, size);
    counted(pointer);
    return pointer;
}

void* realloc(void* old, size_t size)
{
    uncounted(old);
    void* pointer = __libc_realloc(old, size);
    counted(pointer == nullptr && size != 0 ? old : pointer);
    return pointer;
}

void free(void* pointer)
{
    uncounted(pointer);
    __libc_free(pointer);
}

void* memalign(size_t alignment, size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    counted(pointer);
    return pointer;
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    void* pointer = memalign(alignment, size);
    if (pointer == nullptr) return ENOMEM;
    *out = pointer;
    return 0;
}

}  // extern "C"

using namespace quorlen;

namespace {

class PinnedClock final : public Clock {
public:
    QDateTime now() const override
    {
        return QDateTime(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc());
    }
};

void indexOne(benchmark::State& state, QByteArray (*make)(qint64), const char* name = "big.md")
{
    const qint64 size = state.range(0) * 1024 * 1024;
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).canonicalPath();
    {
        QFile file(root + u'/' + QString::fromUtf8(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(make(size)) < 0) {
            state.SkipWithError("cannot write the note");
            return;
        }
    }
    const PinnedClock clock;
    auto store = Store::openInMemory(clock, Calendar());
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const IndexSettings settings(IgnoreRules::defaultGlobal(), true, 30, {}, {},
                                 IndexSettings::defaultReferenceFile, false,
                                 IndexSettings::defaultNotSites, {}, {}, {});
    const RootContext context = RootContext::load(QStringLiteral("r"), root, {});
    const FileReader reader(**store, settings, context, ScanFileSystem::posix());
    const auto stat = FileStat::read(root + u'/' + QString::fromUtf8(name));
    if (!stat) {
        state.SkipWithError("cannot stat the note");
        return;
    }
    long long peak = 0;
    long long kept = 0;
    for (auto _ : state) {
        g_current = 0;
        g_peak = 0;
        g_counting = true;
        auto outcome =
            reader.read(QString::fromUtf8(name), *stat, std::nullopt, false, clock.now());
        kept = g_current.load();
        g_counting = false;
        benchmark::DoNotOptimize(outcome);
        peak = std::max(peak, g_peak.load());
    }
    state.counters["copies"] = double(peak) / double(size);
    state.counters["peakMB"] = double(peak) / (1024.0 * 1024.0);
    // What the outcome still holds (its rows) when the read returns: the least the peak can be.
    state.counters["kept"] = double(kept) / double(size);
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

void BM_BigNoteShortLines(benchmark::State& state)
{
    indexOne(state, test::notesOfShortLines);
}
void BM_BigNoteProse(benchmark::State& state)
{
    indexOne(state, test::notesOfProse);
}
void BM_BigNoteParagraphs(benchmark::State& state)
{
    indexOne(state, test::notesOfParagraphs);
}

void BM_BigNoteRussian(benchmark::State& state)
{
    indexOne(state, test::notesInRussian);
}

void BM_BigNoteTaskList(benchmark::State& state)
{
    indexOne(state, test::tasksOfAList, "TODO.md");
}

}  // namespace

BENCHMARK(BM_BigNoteShortLines)->Arg(16)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BigNoteProse)->Arg(16)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BigNoteParagraphs)->Arg(16)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BigNoteRussian)->Arg(16)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BigNoteTaskList)->Arg(16)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
