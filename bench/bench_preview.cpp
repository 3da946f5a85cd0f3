// The preview's output reader and log: a chatty server's output in small and large chunks, and
// the trim of a large log before a run's entry.
#include "Preview/PreviewLog.h"
#include "Preview/ServerOutput.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using quorlen::Clock;
using quorlen::PreviewLog;
using quorlen::ServerOutput;

// Starts with the server's address line and adds whole lines until the size is reached, so the
// result may run over it by less than one line. The emoji take several bytes each in UTF-8, so a
// chunk can end in the middle of a character.
QByteArray serverText(bool emoji, qsizetype size)
{
    const QByteArray line =
        emoji ? QByteArray("Rendered 🚀✨ page 📝 content/posts/2024/page.md in 3 ms\n")
              : QByteArray("Rendered page content/posts/2024/page.md in 3 ms, 12 links\n");
    QByteArray text =
        "Web Server is available at http://localhost:1313/ (bind address "
        "127.0.0.1)\n";
    while (text.size() < size) text += line;
    return text;
}

void appendOutput(benchmark::State& state)
{
    const qsizetype chunk = state.range(0);
    const QByteArray text = serverText(state.range(1) != 0, 5 * 1024 * 1024);
    for (auto _ : state) {
        // Every round starts with a new folder and an empty log, made while the clock is stopped.
        state.PauseTiming();
        QTemporaryDir dir;
        PreviewLog log(dir.filePath(u"Preview bench.log"_s), Clock::system());
        ServerOutput output(log);
        state.ResumeTiming();
        // The last chunk is cut to what is left, as sliced() must not reach past the end. With
        // 4,096 bytes a round is 1,280 full chunks, then a shorter one for any bytes left over.
        for (qsizetype at = 0; at < text.size(); at += chunk)
            benchmark::DoNotOptimize(output.append(
                QByteArrayView(text).sliced(at, std::min(chunk, text.size() - at)), false));
    }
    // The time per 64 KB is the iteration's time over this many blocks.
    state.counters["blocks_64KB"] = double(text.size()) / 65536.0;
}
// Four runs: both chunk sizes, each with plain text (0) and with emoji (1).
BENCHMARK(appendOutput)->ArgsProduct({{4096, 64}, {0, 1}})->Unit(benchmark::kMillisecond);

void beginTrimming(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Preview bench.log"_s);
    QByteArray entry("\n=== 2026-01-01T00:00:00Z Preview bench in /site\n");
    entry += QByteArray(4000, 'x') + '\n';
    QByteArray big;
    while (big.size() < 5 * 1024 * 1024) big += entry;
    for (auto _ : state) {
        // begin() trims the file, so the full log is written again each round. The inner block
        // closes the file, and so flushes it, before the log is opened on the same path.
        state.PauseTiming();
        {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(big);
        }
        PreviewLog log(path, Clock::system());
        state.ResumeTiming();
        log.begin(u"Preview bench", u"/site");
    }
}
BENCHMARK(beginTrimming)->Unit(benchmark::kMillisecond);

}  // namespace
