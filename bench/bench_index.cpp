// The index service on a workspace, with its index on disk, in the order a user meets it:
//   ColdAdd            adding the folder to an open, empty index, to its first announcement, the
//                      fastest of three adds
//                      (and of three runs of `rg -j2 -c '#todo'` over the same folder, one before
//                      each add, for the ratio between the two)
//   WarmReopen         stop, a new service, start: the walk finds nothing changed
//   FirstSnapshot      a new service on the saved index: its first snapshot, before any walk
//                      (what a launch shows first)
//   EditToAnnouncement overwriting one note to the folder's announcement, p50 and p95 over 50
//                      edits spaced beyond the watcher's latency
//   CheckoutToAnnouncement  520 notes changed, added or removed at once, from the last write to
//                      the announcement after which the index holds every file as on disk
//   BurstToAnnouncement     1,000 notes overwritten within 0.05 s, the same way
//   EditToSnapshot     overwriting one note to the new snapshot (the change handed over as the
//                      watcher would, without its coalescing delay), p50 and p95 over 50 edits
//   SnapshotFromScratch `snapshot(now:)` reading every row again (what the tests check the kept
//                      rows against; the app never does it), last so that it leaves the rows
//                      above as a user meets them
// Each row also reports the process's resident memory now and at its peak, and the memory its
// allocations hold now (MB).
//
//   bench_index [workspace | notes | folder] [benchmark flags]
// `workspace` (the default) generates a workspace shaped like a real one (see WorkspaceCorpus.h:
// about 50,000 notes and 100,000 items); `notes` the older corpus of 50,000 plain notes; a
// folder is indexed as it is (the rows that change notes change some of its Markdown files).
#include "Assembly/SnapshotBasis.h"
#include "FreedMemory.h"
#include "Ignore/IgnoreRules.h"
#include "LargeBlocks.h"
#include "Service/IndexService.h"
#include "Snapshot/IndexSnapshot.h"
#include "Store/Store.h"
#include "WalkCorpus.h"
#include "WorkspaceCorpus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

using namespace quorlen;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int kNotes = 50000;
constexpr int kEdits = 50;
constexpr double kLatency = 0.3;

QString g_folder;      // the folder given on the command line, or empty
bool g_notes = false;  // the older corpus of plain notes

// The process's resident memory now and at its peak, in MB, from /proc.
std::pair<double, double> residentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return {0, 0};
    double now = 0;
    double peak = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const auto value = [&] {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        };
        if (line.startsWith("VmRSS:")) now = value();
        if (line.startsWith("VmHWM:")) peak = value();
    }
    return {now, peak};
}

void countMemory(benchmark::State& state)
{
    const auto [now, peak] = residentMB();
    state.counters["rss_mb"] = now;
    state.counters["peak_mb"] = peak;
    // What the process's allocations hold now (mapped on their own or not, and the large blocks
    // kept apart, counted by their whole size classes), and what is kept freed for later; the
    // rest of its resident memory is mostly code.
    const FreedMemory::Held held = FreedMemory::held();
    state.counters["heap_mb"] = double(held.inUse + LargeBlocks::inUseBytes()) / (1 << 20);
    state.counters["free_mb"] = double(held.kept + LargeBlocks::warmBytes()) / (1 << 20);
}

IndexSettings settings()
{
    return IndexSettings(IgnoreRules::defaultGlobal(), true, 30, {}, {},
                         IndexSettings::defaultReferenceFile, false, IndexSettings::defaultNotSites,
                         {}, {}, {});
}

// Waits on the service's change signal for a folder's announcement.
class Announcements {
public:
    explicit Announcements(IndexService& service) : m_service(&service)
    {
        // The connection is cut when this goes, so a later service signal never reaches a
        // watcher of announcements that is gone.
        m_connection = QObject::connect(
            &service, &IndexService::changesAvailable, &service,
            [this] {
                std::lock_guard lock(m_lock);
                m_at = Steady::now();
                ++m_count;
                m_changed.notify_all();
            },
            Qt::DirectConnection);
    }
    ~Announcements() { QObject::disconnect(m_connection); }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    // Drops what was announced so far.
    void clear() { m_service->changes().takeAll(); }

    // The moment `rootID` was announced, waiting at most `limit`.
    std::optional<Steady::time_point> wait(const QString& rootID, std::chrono::seconds limit)
    {
        const auto deadline = Steady::now() + limit;
        std::unique_lock lock(m_lock);
        for (;;) {
            lock.unlock();
            bool seen = false;
            for (const QString& id : m_service->changes().takeAll()) seen = seen || id == rootID;
            lock.lock();
            if (seen) return m_at;
            const quint64 count = m_count;
            if (!m_changed.wait_until(lock, deadline, [&] { return m_count != count; }))
                return std::nullopt;
        }
    }

    // The moment of the latest announcement of any folder.
    Steady::time_point latest()
    {
        std::lock_guard lock(m_lock);
        return m_at;
    }

private:
    IndexService* m_service;
    QMetaObject::Connection m_connection;
    std::mutex m_lock;
    std::condition_variable m_changed;
    Steady::time_point m_at;
    quint64 m_count = 0;
};

struct Bench {
    QTemporaryDir dir;
    QString folder;
    QString database;
    std::unique_ptr<IndexService> service;
    QString rootID;
    QStringList notes;

    Bench()
    {
        database = dir.filePath(QStringLiteral("index.sqlite"));
        if (!g_folder.isEmpty()) {
            folder = g_folder;
        } else if (g_notes) {
            folder = dir.filePath(QStringLiteral("notes"));
            bench::WalkCorpus::write(folder, kNotes);
        } else {
            folder = dir.filePath(QStringLiteral("workspace"));
            const bench::WorkspaceCorpus corpus = bench::WorkspaceCorpus::write(folder);
            std::fprintf(stderr,
                         "workspace: %lld notes, %lld MB, %lld checkboxes, %lld tagged lines\n",
                         corpus.files, corpus.bytes >> 20, corpus.taskLines, corpus.taggedLines);
            // Spread over the vault: every 31st note.
            for (qsizetype i = 0; i < corpus.vaultNotes.size() && notes.size() < 1400; i += 31)
                notes.append(corpus.vaultNotes[i]);
        }
        if (notes.isEmpty()) {
            QDirIterator it(folder, {QStringLiteral("*.md")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext() && notes.size() < 1400) notes.append(it.next());
        }
    }

    static Bench& shared()
    {
        static Bench bench;
        return bench;
    }

    IndexService& make()
    {
        service.reset();
        service = std::make_unique<IndexService>(IndexService::storeAt(database), settings(),
                                                 kLatency, true);
        return *service;
    }
};

// A new service after the last one stands for a relaunch, which starts in a fresh process: what
// the last service left to do after handing out its snapshot (the caches made beside it) is done
// first, and what it freed goes back, as they would be with that process gone.
void asInAFreshProcess()
{
    QThreadPool::globalInstance()->waitForDone();
    FreedMemory::giveBack();
}

double seconds(Steady::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The processor time of every thread of the process so far, in ms: on a busy machine it shows
// the work a step does where its wall time shows the machine's load too.
double processorMS()
{
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// Reads every file under `folder` once, to nothing.
void readEveryFile(const QString& folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) (void)file.readAll();
    }
}

// How long `rg -j2 -c '#todo'` takes over the folder.
double ripgrepSeconds(const QString& rg, const QString& folder)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(rg,
                  {QStringLiteral("-j2"), QStringLiteral("-c"), QStringLiteral("#todo"), folder});
    process.waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_ColdAdd(benchmark::State& state)
{
    Bench& bench = Bench::shared();
    // The fastest of the adds, as ripgrep below is timed by its fastest run: on a shared machine
    // one slow moment on either side would otherwise decide the ratio.
    double bestAdd = 0;
    double bestCPU = 0;
    // The same folder through ripgrep on two threads, once before each add: a machine whose
    // speed sways over the run then sways for both sides of the ratio alike.
    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));
    double bestRipgrep = 0;
    for (auto _ : state) {
        // The last add's service goes first, with the work it does after its announcement, so
        // that ripgrep does not share the cores with it.
        bench.service.reset();
        QThreadPool::globalInstance()->waitForDone();
        // ripgrep is timed with the files in the page cache, and the add starts from the same
        // place: a machine that has let them go since they were written (or since the last
        // run) would otherwise time its disk for the add alone. The add's own clock starts
        // after this.
        readEveryFile(bench.folder);
        if (!rg.isEmpty()) {
            const double took = ripgrepSeconds(rg, bench.folder);
            if (bestRipgrep == 0 || took < bestRipgrep) bestRipgrep = took;
        }
        QFile::remove(bench.database);
        IndexService& service = bench.make();
        // The app opens (here: makes) the index database as it starts, long before a folder is
        // added: the add is timed from an open one. Any call waits for the opening.
        service.snapshotReuse().waitForFinished();
        Announcements announcements(service);
        const double cpuBegin = processorMS();
        const auto begin = Steady::now();
        auto added = service.addRoot(bench.folder);
        added.waitForFinished();
        if (!added.result()) {
            state.SkipWithError(added.result().error().description.toUtf8().constData());
            return;
        }
        bench.rootID = *added.result();
        const auto announced = announcements.wait(bench.rootID, std::chrono::seconds(600));
        if (!announced) {
            state.SkipWithError("the folder was never announced");
            return;
        }
        const double cold = seconds(*announced - begin);
        state.SetIterationTime(cold);
        // Every thread's processor time to the announcement: on two cores the add can take no
        // less than half of it, however the machine's load sways its wall time.
        const double cpu = processorMS() - cpuBegin;
        if (bestAdd == 0 || cold < bestAdd) {
            bestAdd = cold;
            bestCPU = cpu;
        }
    }
    state.counters["best_ms"] = bestAdd * 1000;
    state.counters["cpu_ms"] = bestCPU;
    auto paths = bench.service->paths(bench.rootID);
    paths.waitForFinished();
    state.counters["files"] = double(paths.result().value_or(QStringList()).size());
    countMemory(state);
    if (bestRipgrep == 0) return;
    state.counters["rg_ms"] = bestRipgrep * 1000;
    state.counters["rg_ratio"] = bestAdd / bestRipgrep;
}

void BM_WarmReopen(benchmark::State& state)
{
    Bench& bench = Bench::shared();
    for (auto _ : state) {
        if (bench.service) bench.service->stop().waitForFinished();
        const double cpuBegin = processorMS();
        const auto begin = Steady::now();
        IndexService& service = bench.make();
        Announcements announcements(service);
        auto started = service.start();
        started.waitForFinished();
        const auto end = Steady::now();
        if (!started.result()) {
            state.SkipWithError(started.result().error().description.toUtf8().constData());
            return;
        }
        state.SetIterationTime(seconds(end - begin));
        state.counters["cpu_ms"] = processorMS() - cpuBegin;
        state.counters["announced"] = double(service.changes().takeAll().size());
    }
    countMemory(state);
}

void BM_FirstSnapshot(benchmark::State& state)
{
    Bench& bench = Bench::shared();
    if (!bench.service) {
        state.SkipWithError("no open folder");
        return;
    }
    qsizetype items = 0;
    for (auto _ : state) {
        bench.service->stop().waitForFinished();
        bench.service.reset();
        asInAFreshProcess();
        // As a launch does: the service, what is granted, then a snapshot before the start.
        const double cpuBegin = processorMS();
        const auto begin = Steady::now();
        IndexService& service = bench.make();
        service.launch().waitForFinished();
        auto made = service.snapshot(QDateTime::currentDateTimeUtc());
        made.waitForFinished();
        const auto end = Steady::now();
        if (!made.result()) {
            state.SkipWithError(made.result().error().description.toUtf8().constData());
            return;
        }
        items = qsizetype((*made.result())->items().size());
        state.SetIterationTime(seconds(end - begin));
        state.counters["cpu_ms"] = processorMS() - cpuBegin;
        countMemory(state);
    }
    state.counters["items"] = double(items);
    bench.service->start().waitForFinished();
}

// Whether the index holds every file as written: each written file with the hash of its text,
// each removed one gone. Asked on the service's thread, after what it was doing, in one read of
// the files' stamps, so that a check made while a batch is still to come holds it up little.
bool indexMatches(IndexService& service, const QString& rootID, const QString& folder,
                  const std::vector<std::pair<QString, QByteArray>>& writes,
                  const QStringList& removed)
{
    const QDir root(folder);
    QStringList paths;
    for (const auto& [path, text] : writes) paths.append(root.relativeFilePath(path));
    for (const QString& path : removed) paths.append(root.relativeFilePath(path));
    auto stamps = service.withStore([&](Store& store) { return store.fileStamps(rootID, paths); });
    stamps.waitForFinished();
    const auto& outcome = stamps.result();
    if (!outcome || !*outcome) return false;
    const QHash<QString, FileStamp>& stored = **outcome;
    for (qsizetype i = 0; i < qsizetype(writes.size()); ++i) {
        const auto found = stored.constFind(paths[i]);
        if (found == stored.constEnd() || !found->hash ||
            *found->hash !=
                QCryptographicHash::hash(writes[std::size_t(i)].second, QCryptographicHash::Sha256))
            return false;
    }
    for (qsizetype i = qsizetype(writes.size()); i < paths.size(); ++i) {
        const auto found = stored.constFind(paths[i]);
        if (found != stored.constEnd() && !found->evicted) return false;
    }
    return true;
}

// Writes `count` notes at once as a checkout or a sync would (changed, and a few added and
// removed when `reshape`), then times from the last write to the announcement after which the
// index holds every file as it is on disk. An announcement can come before the last write (the
// first files of a batch announced while the rest are still being written), so each one is
// checked against the files; once they match, the latest announcement counts.
void changeMany(benchmark::State& state, int count, bool reshape)
{
    Bench& bench = Bench::shared();
    if (!bench.service || bench.notes.size() < count) {
        state.SkipWithError("no open folder, or too few notes");
        return;
    }
    IndexService& service = *bench.service;
    Announcements announcements(service);
    // Numbered from the clock, so that a run on a folder an earlier run changed still writes
    // what is not there yet: a later run counting from 1 again would write some files exactly as
    // they are, and a last batch that changes nothing is rightly never announced.
    static qint64 round = QDateTime::currentMSecsSinceEpoch();
    for (auto _ : state) {
        ++round;
        // Quiet for longer than the latency: the writes open a batch of their own.
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        announcements.clear();
        const int changing = reshape ? count - count / 26 : count;
        std::vector<std::pair<QString, QByteArray>> writes;
        for (int i = 0; i < changing; ++i) {
            const QString& path = bench.notes[i];
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            writes.emplace_back(
                path, file.readAll() + "- [ ] round " + QByteArray::number(round) + " #todo\n");
        }
        QStringList removing;
        for (int i = changing; i < count; ++i) {
            const QString& path = bench.notes[i];
            if (i % 2 == 0 && QFile::exists(path))
                removing.append(path);
            else
                writes.emplace_back(
                    path + QStringLiteral(".new%1.md").arg(round),
                    "# added\n\n- [ ] added in round " + QByteArray::number(round) + " #todo\n");
        }
        const auto first = Steady::now();
        for (const auto& [path, text] : writes) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) file.write(text);
        }
        for (const QString& path : removing) QFile::remove(path);
        const auto last = Steady::now();
        std::optional<Steady::time_point> announced;
        int checks = 0;
        while (!announced) {
            if (!announcements.wait(bench.rootID, std::chrono::seconds(300))) break;
            ++checks;
            if (indexMatches(service, bench.rootID, bench.folder, writes, removing))
                announced = announcements.latest();
        }
        if (!announced || *announced < last) {
            state.SkipWithError("the changes were never announced");
            return;
        }
        state.SetIterationTime(seconds(*announced - last));
        state.counters["writing_ms"] = seconds(last - first) * 1000;
        state.counters["checks"] = checks;
    }
    countMemory(state);
}

void BM_CheckoutToAnnouncement(benchmark::State& state)
{
    changeMany(state, 520, true);
}

void BM_BurstToAnnouncement(benchmark::State& state)
{
    changeMany(state, 1000, false);
}

void BM_EditToAnnouncement(benchmark::State& state)
{
    Bench& bench = Bench::shared();
    if (!bench.service || bench.notes.isEmpty()) {
        state.SkipWithError("no open folder");
        return;
    }
    IndexService& service = *bench.service;
    Announcements announcements(service);
    std::vector<double> latencies;
    for (auto _ : state) {
        latencies.clear();
        for (int edit = 0; edit < kEdits; ++edit) {
            // Quiet for longer than the latency, so each edit opens a batch of its own.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            announcements.clear();
            const QString& path = bench.notes[edit % bench.notes.size()];
            QFile file(path);
            if (!file.open(QIODevice::ReadWrite)) continue;
            QByteArray text = file.readAll();
            text += "- [ ] edit " + QByteArray::number(edit) + " #todo\n";
            const auto begin = Steady::now();
            file.seek(0);
            file.write(text);
            file.close();
            const auto announced = announcements.wait(bench.rootID, std::chrono::seconds(30));
            if (!announced) {
                state.SkipWithError("an edit was never announced");
                return;
            }
            latencies.push_back(seconds(*announced - begin) * 1000);
        }
        std::sort(latencies.begin(), latencies.end());
        state.SetIterationTime(latencies[latencies.size() / 2] / 1000);
    }
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p95_ms"] =
        latencies[std::min(latencies.size() - 1, latencies.size() * 95 / 100)];
}

// A service on the same index that does not watch: the bench hands it each change itself.
IndexService& quietService(Bench& bench)
{
    if (bench.service) bench.service->stop().waitForFinished();
    bench.service.reset();
    asInAFreshProcess();
    bench.service = std::make_unique<IndexService>(IndexService::storeAt(bench.database),
                                                   settings(), kLatency, false);
    bench.service->start().waitForFinished();
    return *bench.service;
}

void BM_SnapshotFromScratch(benchmark::State& state)
{
    Bench& bench = Bench::shared();
    if (!bench.service) {
        state.SkipWithError("no open folder");
        return;
    }
    IndexService& service = quietService(bench);
    qsizetype items = 0;
    for (auto _ : state) {
        const auto begin = Steady::now();
        auto made = service.snapshot(QDateTime::currentDateTimeUtc(), true);
        made.waitForFinished();
        const auto end = Steady::now();
        if (!made.result()) {
            state.SkipWithError(made.result().error().description.toUtf8().constData());
            return;
        }
        items = qsizetype((*made.result())->items().size());
        state.SetIterationTime(seconds(end - begin));
    }
    state.counters["items"] = double(items);
    countMemory(state);
}

void BM_EditToSnapshot(benchmark::State& state)
{
    Bench& bench = Bench::shared();
    if (!bench.service || bench.notes.isEmpty()) {
        state.SkipWithError("no open folder");
        return;
    }
    IndexService& service = quietService(bench);
    service.snapshot(QDateTime::currentDateTimeUtc()).waitForFinished();
    std::vector<double> latencies;
    std::vector<double> delivered;
    for (auto _ : state) {
        latencies.clear();
        delivered.clear();
        for (int edit = 0; edit < kEdits; ++edit) {
            const QString& path = bench.notes[(edit * 7 + 3) % bench.notes.size()];
            QFile file(path);
            if (!file.open(QIODevice::ReadWrite)) continue;
            QByteArray text = file.readAll();
            text += "- [ ] snapshot edit " + QByteArray::number(edit) + " #todo\n";
            // Edits come seconds apart: each starts on a service that finished what it does
            // after handing out a snapshot (letting go of the one before), and once the caches
            // made beside that snapshot on the pool are made.
            service.snapshotReuse().waitForFinished();
            QThreadPool::globalInstance()->waitForDone();
            const auto begin = Steady::now();
            file.seek(0);
            file.write(text);
            file.close();
            RootWatcher::Batch batch;
            batch.paths.insert(path);
            service.deliver(bench.rootID, batch).waitForFinished();
            delivered.push_back(seconds(Steady::now() - begin) * 1000);
            auto made = service.snapshot(QDateTime::currentDateTimeUtc());
            made.waitForFinished();
            const auto end = Steady::now();
            if (!made.result()) {
                state.SkipWithError(made.result().error().description.toUtf8().constData());
                return;
            }
            latencies.push_back(seconds(end - begin) * 1000);
        }
        std::sort(latencies.begin(), latencies.end());
        std::sort(delivered.begin(), delivered.end());
        state.SetIterationTime(latencies[latencies.size() / 2] / 1000);
    }
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p95_ms"] =
        latencies[std::min(latencies.size() - 1, latencies.size() * 95 / 100)];
    // The part of it that the service takes to index the file.
    state.counters["deliver_p50_ms"] = delivered[delivered.size() / 2];
    state.counters["deliver_p95_ms"] =
        delivered[std::min(delivered.size() - 1, delivered.size() * 95 / 100)];
    // Memory once the service has done what it does after the last snapshot, so that the figure
    // does not depend on how far that work got.
    service.snapshotReuse().waitForFinished();
    countMemory(state);
}

}  // namespace

BENCHMARK(BM_ColdAdd)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WarmReopen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FirstSnapshot)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_EditToAnnouncement)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CheckoutToAnnouncement)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BurstToAnnouncement)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_EditToSnapshot)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
// Last: the app never reads every row again like this, and the three whole snapshots it holds
// one after another would leave their mark on the memory of the rows above.
BENCHMARK(BM_SnapshotFromScratch)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    // As the app does.
    FreedMemory::setUpAllocator();
    QCoreApplication app(argc, argv);
    // A first argument that is no flag names the corpus or the folder to index.
    if (argc > 1 && argv[1][0] != '-') {
        const QString given = QString::fromLocal8Bit(argv[1]);
        if (given == QStringLiteral("notes"))
            g_notes = true;
        else if (given != QStringLiteral("workspace"))
            g_folder = QDir(given).absolutePath();
        for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
        --argc;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench::shared().service.reset();
    return 0;
}
