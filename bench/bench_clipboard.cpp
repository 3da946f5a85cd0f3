// The clipboard analysis and every transform on a 2 MB copy. Each should stay well under
// 50 ms (median) in a Release build.
#include "Clipboard/ClipAnalysis.h"
#include "Clipboard/ClipFormats.h"
#include "Clipboard/ClipTransform.h"
#include "Clipboard/LinkCleaner.h"

#include <benchmark/benchmark.h>

using namespace quorlen;

namespace {

// Compared with QString::size(), which counts UTF-16 units; both texts here are plain ASCII, so
// this is also their size in UTF-8 bytes, while in memory they take twice that.
constexpr qsizetype kSize = 2 * 1024 * 1024;

// A mixed Markdown note: headings, wrapped prose with emphasis, links, quotes and dashes,
// lists with tags and wiki links, callouts, indented and fenced code, prompts and a table.
QString markdownCorpus()
{
    QString text;
    // The loop checks the size only before a section, so the text ends up to one section past
    // kSize; the spare 4096 covers that without a reallocation.
    text.reserve(kSize + 4096);
    for (int n = 0; text.size() < kSize; ++n) {
        // The number goes into each section's heading, link, list, callout, code and label, so no
        // two sections are the same.
        const QString i = QString::number(n);
        text += QStringLiteral("## Section ") + i + QStringLiteral("\n\n");
        text += QStringLiteral(
                    "This paragraph has **bold** text, *italic* words, `code spans` and a "
                    "[link](https://example.com/") +
                i +
                QStringLiteral(
                    ")\nthat wraps onto a second line -- with \"quotes\", it's apostrophes... and "
                    "-> arrows\n"
                    "and a third line with __more bold__ and _more italic_ before it ends.\n\n");
        text += QStringLiteral(
                    "- first item with a #todo tag and #p2\n- second item [[Wiki Link|alias]] and "
                    "![[pic.png]]\n"
                    "  continued line of the second item\n1. numbered ") +
                i + QStringLiteral("\n\n");
        text +=
            QStringLiteral("> [!note] Callout title\n> quoted line ") + i + QStringLiteral("\n\n");
        text += QStringLiteral("    indented code line ") + i +
                QStringLiteral(";\n    another code line {\n\n");
        // The same straight quotes and double dash as in the prose above, here inside a fence.
        text +=
            QStringLiteral("```js\nconst x = \"in fence\" -- ") + i + QStringLiteral(";\n```\n");
        text += QStringLiteral("$ echo prompt ") + i +
                QStringLiteral("\n| a | b |\n| 1 | 2 |\n\n**Label ") + i + QStringLiteral("**\n\n");
    }
    return text;
}

// Hard-wrapped prose with no blank line anywhere: one paragraph of 2 MB.
QString wrappedCorpus()
{
    QString text;
    // A line is 69 characters with its newline, so the loop stops after 30394 lines, 34 characters
    // past kSize and within the spare 128.
    text.reserve(kSize + 128);
    while (text.size() < kSize) {
        text += QStringLiteral(
            "a long paragraph of prose that was wrapped at seventy-two columns by\n");
    }
    return text;
}

const QString& corpus()
{
    // Built on the first call and kept for the whole process, so the benchmarks that call this all
    // work on the same text.
    static const QString text = markdownCorpus();
    return text;
}

void BM_Analysis(benchmark::State& state)
{
    for (auto _ : state) {
        // DoNotOptimize keeps the result in use, so the compiler can't drop the call being timed.
        // LinkCleaner::defaults() is called inside the loop and counts towards the time.
        benchmark::DoNotOptimize(ClipAnalysis::of(corpus(), false, false, true,
                                                  UnindentMode::common, LinkCleaner::defaults()));
    }
}
BENCHMARK(BM_Analysis)->Unit(benchmark::kMillisecond);

void BM_Transform(benchmark::State& state)
{
    // The benchmark's argument is the enum's numeric value, so the range registered below has to
    // follow the enum when values are added or renumbered.
    const auto transform = static_cast<ClipTransform>(state.range(0));
    state.SetLabel(ClipTransforms::toRaw(transform).toStdString());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ClipTransforms::apply(transform, corpus(), MarkdownStyle::standard,
                                                       UnindentMode::common,
                                                       LinkCleaner::defaults()));
    }
}
// Both ends are included: ten runs, one for each value from 0 to 9.
BENCHMARK(BM_Transform)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

void BM_MarkdownStyle(benchmark::State& state)
{
    // Here the argument is an index into allCases(), which must hold at least four entries for the
    // range 0 to 3.
    const MarkdownStyle style = MarkdownStyle::allCases()[static_cast<size_t>(state.range(0))];
    state.SetLabel(style.toRaw().toStdString());
    for (auto _ : state) benchmark::DoNotOptimize(style.apply(corpus()));
}
BENCHMARK(BM_MarkdownStyle)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_UnindentMode(benchmark::State& state)
{
    // An index again; the range 0 to 2 needs three modes.
    const UnindentMode mode = UnindentMode::allCases()[static_cast<size_t>(state.range(0))];
    state.SetLabel(mode.toRaw().toStdString());
    for (auto _ : state) benchmark::DoNotOptimize(mode.apply(corpus()));
}
BENCHMARK(BM_UnindentMode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ReflowWithoutBlankLines(benchmark::State& state)
{
    // Made before the loop, so building it isn't timed, and static, because the library may call
    // this function several times while it settles on an iteration count.
    static const QString text = wrappedCorpus();
    for (auto _ : state) benchmark::DoNotOptimize(ClipTransforms::unwrap(text));
}
BENCHMARK(BM_ReflowWithoutBlankLines)->Unit(benchmark::kMillisecond);

void BM_AnalysisWithoutBlankLines(benchmark::State& state)
{
    static const QString text = wrappedCorpus();
    for (auto _ : state) {
        // The same arguments as in BM_Analysis, so the two times differ only by the shape of the
        // text.
        benchmark::DoNotOptimize(ClipAnalysis::of(text, false, false, true, UnindentMode::common,
                                                  LinkCleaner::defaults()));
    }
}
BENCHMARK(BM_AnalysisWithoutBlankLines)->Unit(benchmark::kMillisecond);

void BM_Html(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ClipFormats::html(corpus()));
}
BENCHMARK(BM_Html)->Unit(benchmark::kMillisecond);

}  // namespace
