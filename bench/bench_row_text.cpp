// Row text as a list draws it: parsing a line into words and chips (cold, and from the cache),
// and the work of laying out a screenful: composing, laying out and finding the chip, search
// and link shapes of 200 visible rows, with and without a search, which should stay at or under
// 8 ms in a Release build. The painted variant adds rasterising the glyphs into an image.
#include "Rows/ChipRenderer.h"
#include "Rows/TaggedTextComposer.h"
#include "Rows/TaggedTextParsed.h"

#include "QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <vector>

using namespace quorlen;

namespace {

constexpr int kRows = 200;
constexpr qreal kWidth = 360;

// Task lines of the kinds lists show: tags and mentions, Markdown, links, some long enough to
// wrap, a few with non-ASCII text.
std::vector<QString> lines(int count, int salt)
{
    static const char* const shapes[] = {
        "Fix the login redirect loop #p1 #bug",
        "Call @ops about #p2 the **database** migration plan",
        "Write the release notes for [v2.3](https://example.org/releases/v2.3) #todo",
        "Review `parseConfig` handling of empty sections #p3 and the fallback path when the "
        "file is missing entirely, which currently crashes on start",
        "Café menu: crème brûlée 🍮 for the team lunch #idea",
        "See [[Architecture notes]] before touching the cache layer #principle",
        "Plan the offsite #snooze/2026-02-01 @anna @ben",
        "Ship it",
    };
    std::vector<QString> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        out.push_back(QString::fromUtf8(shapes[i % 8]) + QStringLiteral(" %1.%2").arg(salt).arg(i));
    return out;
}

TaggedTextStyle style(const QString& search)
{
    TaggedTextStyle s;
    s.family = QFont(QStringLiteral("DejaVu Sans"));
    s.search = SearchQuery(search);
    s.colours.text = QColor(0x2F2A24);
    s.colours.dim = QColor(0x7A6B5C);
    s.colours.faint = QColor(0x8C8173);
    s.colours.overlay = QColor(0xEBE3D8);
    s.colours.sage = QColor(0x0D7895);
    s.colours.terracotta = QColor(0xD63A31);
    s.colours.clay = QColor(0xB04E2B);
    s.colours.amber = QColor(0xB57609);
    s.colours.oak = QColor(0x3D7A3F);
    s.now = QDateTime::currentDateTimeUtc();
    return s;
}

void ParsedOfCold(benchmark::State& state)
{
    const std::vector<QString> all = lines(kRows, 1);
    for (auto _ : state) {
        for (const QString& line : all) {
            TaggedTextParsed parsed(line, true);
            benchmark::DoNotOptimize(parsed);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(ParsedOfCold)->Unit(benchmark::kMicrosecond);

void ParsedOfWarm(benchmark::State& state)
{
    const std::vector<QString> all = lines(kRows, 2);
    for (const QString& line : all) TaggedTextParsed::of(line, true);
    for (auto _ : state) {
        for (const QString& line : all) benchmark::DoNotOptimize(TaggedTextParsed::of(line, true));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(ParsedOfWarm)->Unit(benchmark::kMicrosecond);

// Compose, lay out and find every shape of 200 rows, as one redraw does.
void LayoutAndDecoration(benchmark::State& state, const char* search, bool paint)
{
    const std::vector<QString> all = lines(kRows, 3);
    const TaggedTextStyle rowStyle = style(QString::fromUtf8(search));
    ChipRenderer renderer;
    renderer.search = rowStyle.search;
    renderer.found = rowStyle.colours.found();
    QImage image(int(kWidth), 60, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (const QString& line : all) {
            const auto parsed = TaggedTextParsed::of(line, true);
            const ComposedText text = TaggedTextComposer(rowStyle).compose(*parsed);
            const ChipRenderer::Laid laid = ChipRenderer::lay(text, kWidth);
            if (paint) {
                QPainter painter(&image);
                renderer.draw(painter, QPointF(0, 0), laid, text);
            } else {
                benchmark::DoNotOptimize(renderer.shapes(laid, text));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK_CAPTURE(LayoutAndDecoration, rows200, "", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LayoutAndDecoration, rows200Search, "the", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LayoutAndDecoration, rows200SearchPainted, "the", true)
    ->Unit(benchmark::kMillisecond);

// The two halves of a redraw with a search, apart: composing, and laying out.
void ComposeOnly(benchmark::State& state)
{
    const std::vector<QString> all = lines(kRows, 3);
    const TaggedTextStyle rowStyle = style(QStringLiteral("the"));
    for (auto _ : state)
        for (const QString& line : all)
            benchmark::DoNotOptimize(
                TaggedTextComposer(rowStyle).compose(*TaggedTextParsed::of(line, true)));
}
BENCHMARK(ComposeOnly)->Unit(benchmark::kMillisecond);

void LayOnly(benchmark::State& state)
{
    const std::vector<QString> all = lines(kRows, 3);
    const TaggedTextStyle rowStyle = style(QStringLiteral("the"));
    std::vector<ComposedText> texts;
    for (const QString& line : all)
        texts.push_back(TaggedTextComposer(rowStyle).compose(*TaggedTextParsed::of(line, true)));
    for (auto _ : state)
        for (const ComposedText& t : texts) benchmark::DoNotOptimize(ChipRenderer::lay(t, kWidth));
}
BENCHMARK(LayOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return runQtBenchmarks<QGuiApplication>(argc, argv);
}
