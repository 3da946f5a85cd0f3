// Inline Markdown on the inputs that once took quadratic time: long runs of one marker with no
// closer, glued bold markers, labels without targets. Each input is 32 KB on one line, read as
// inline spans, converted to clipboard HTML and prepared for search. Each row should stay well
// under 10 ms in a Release build.
#include "Clipboard/ClipFormats.h"
#include "Markdown/InlineMarkdown.h"
#include "Model/SearchQuery.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <utility>
#include <vector>

using namespace quorlen;

namespace {

constexpr qsizetype kSize = 32 * 1024;

QString repeated(QStringView piece, QStringView tail = {})
{
    QString text;
    text.reserve(kSize + piece.size() + tail.size());
    while (text.size() < kSize) text += piece;
    text += tail;
    return text;
}

const std::vector<std::pair<const char*, QString>>& inputs()
{
    static const std::vector<std::pair<const char*, QString>> all = {
        {"stars", repeated(u"*")},
        {"underscores", repeated(u"_")},
        {"open brackets", repeated(u"[")},
        {"open angles", repeated(u"<", u"http://x>")},
        {"glued bold", repeated(u"**a **b**c")},
        {"underscore words", repeated(u"_a ")},
        {"labels without targets", repeated(u"[a](x y ", u")")},
        {"backticks and stars", repeated(u"`*a ")},
    };
    return all;
}

void BM_Spans(benchmark::State& state)
{
    const auto& [name, text] = inputs()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    for (auto _ : state) benchmark::DoNotOptimize(InlineMarkdown::spans(text));
}
BENCHMARK(BM_Spans)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_Html(benchmark::State& state)
{
    const auto& [name, text] = inputs()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    for (auto _ : state) benchmark::DoNotOptimize(ClipFormats::html(text));
}
BENCHMARK(BM_Html)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_SearchFields(benchmark::State& state)
{
    const auto& [name, text] = inputs()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    // Search remembers the fields of texts it has seen: a new text each round, in every run.
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString fresh = text + QString::number(++round);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SearchQuery::fields(fresh));
    }
}
BENCHMARK(BM_SearchFields)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace
