// Finding the live links of a 1 MB copy: once, as the first preview of the copy does, and then
// from what the detector kept, as every later redraw of the preview asks, which should stay at
// or under 1 ms in a Release build. Laying the copy out for the preview is timed beside them.
#include "Clipboard/LinkDetector.h"
#include "Clipboard/PreviewTextLayout.h"

#include "QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>

using namespace quorlen;

namespace {

constexpr qsizetype kSize = 1024 * 1024;

// Notes with a web or mail link every few lines, addresses of other schemes that stay plain,
// times and ratios with colons, and long runs of words without any.
QString corpus()
{
    QString text;
    text.reserve(kSize + 512);
    for (int n = 0; text.size() < kSize; ++n) {
        const QString i = QString::number(n);
        text += QStringLiteral("Meeting at 10:30 about item ") + i +
                QStringLiteral(", see https://example.org/notes/") + i +
                QStringLiteral("?ref=mail&utm_source=a (the draft).\n");
        text += QStringLiteral("Ask ann.lee+") + i +
                QStringLiteral("@example.co.uk or mailto:team@example.org?subject=Item") + i +
                QStringLiteral(" before noon; the old copy is at ftp://files.example.org/") + i +
                QStringLiteral(".\n");
        text += QStringLiteral(
            "A longer paragraph of plain prose follows here with no addresses in it at all, "
            "only words and a ratio of 3:2 and the usual punctuation, wrapping as it goes.\n\n");
    }
    text.truncate(kSize);
    return text;
}

const QString& copy()
{
    static const QString text = corpus();
    return text;
}

void BM_FindOnce(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(LinkDetector::find(copy()));
    state.counters["links"] = double(LinkDetector::find(copy()).size());
}
BENCHMARK(BM_FindOnce)->Unit(benchmark::kMillisecond);

// The preview gives the detector the copy's own shared text.
void BM_FromCacheSameText(benchmark::State& state)
{
    LinkDetector detector;
    detector.links(copy());
    for (auto _ : state) benchmark::DoNotOptimize(detector.links(copy()));
}
BENCHMARK(BM_FromCacheSameText)->Unit(benchmark::kMicrosecond);

// A transform's result built again on a redraw: equal, but not the same shared text.
void BM_FromCacheEqualText(benchmark::State& state)
{
    LinkDetector detector;
    detector.links(copy());
    const QString equal(copy().constData(), copy().size());
    for (auto _ : state) benchmark::DoNotOptimize(detector.links(equal));
}
BENCHMARK(BM_FromCacheEqualText)->Unit(benchmark::kMicrosecond);

void BM_LayoutForPreview(benchmark::State& state)
{
    PreviewTextLayout layout;
    for (auto _ : state) {
        layout.setText(copy(), QFont());
        benchmark::DoNotOptimize(layout.layout(360));
    }
}
BENCHMARK(BM_LayoutForPreview)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks<QApplication>(argc, argv);
}
