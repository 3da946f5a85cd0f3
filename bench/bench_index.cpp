// The index service on a folder of notes, with its index on disk: the cold add of the folder
// (walk to the first announcement), the warm reopen (stop, a new service, start: the walk finds
// nothing changed) and the time from overwriting one note to the service announcing the
// folder, p50 and p95 over 50 edits spaced beyond the watcher's latency. Then the snapshot:
// `snapshot(now:)` from scratch, and the time from overwriting one note to the new snapshot
// being returned (the change handed to the service as its watcher would, without the watcher's
// coalescing delay), p50 and p95 over 50 edits.
//
//   bench_index [folder] [benchmark flags]   without a folder, 50,000 generated notes are used
#include "Assembly/SnapshotBasis.h"
#include "Ignore/IgnoreRules.h"
#include "Service/IndexService.h"
#include "Snapshot/IndexSnapshot.h"
#include "WalkCorpus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

using namespace quorlen;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int kNotes = 50000;
constexpr int kEdits = 50;
constexpr double kLatency = 0.3;

QString g_folder;  // the folder given on the command line, or empty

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
        } else {
            folder = dir.filePath(QStringLiteral("notes"));
            bench::WalkCorpus::write(folder, kNotes);
        }
        QDirIterator it(folder, {QStringLiteral("*.md")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext() && notes.size() < 1000) notes.append(it.next());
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

double seconds(Steady::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void BM_ColdAdd(benchmark::State& state)
{
    Bench& bench = Bench::shared();
    for (auto _ : state) {
        bench.service.reset();
        QFile::remove(bench.database);
        IndexService& service = bench.make();
        Announcements announcements(service);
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
        state.SetIterationTime(seconds(*announced - begin));
    }
    auto paths = bench.service->paths(bench.rootID);
    paths.waitForFinished();
    state.counters["files"] = double(paths.result().value_or(QStringList()).size());
}

void BM_WarmReopen(benchmark::State& state)
{
    Bench& bench = Bench::shared();
    for (auto _ : state) {
        if (bench.service) bench.service->stop().waitForFinished();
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
        state.counters["announced"] = double(service.changes().takeAll().size());
    }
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
            // after handing out a snapshot (letting go of the one before).
            service.snapshotReuse().waitForFinished();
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
}

}  // namespace

BENCHMARK(BM_ColdAdd)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WarmReopen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_EditToAnnouncement)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SnapshotFromScratch)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_EditToSnapshot)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A first argument that is no flag names the folder to index.
    if (argc > 1 && argv[1][0] != '-') {
        g_folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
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
