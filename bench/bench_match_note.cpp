// The add-format sheet's match line over a folder of 100,000 indexed paths, as one keystroke
// works it out: the typed glob read once, then the paths scanned until a fourth match. A glob
// that matches nothing scans every path, the worst a keystroke can cost; it must fit a frame
// (16 ms).
#include "Settings/MatchNote.h"

#include <benchmark/benchmark.h>

using namespace quorlen;

namespace {

QStringList paths()
{
    QStringList made;
    made.reserve(100000);
    for (int folder = 0; folder < 1000; ++folder)
        for (int file = 0; file < 100; ++file)
            made << QStringLiteral("projects/p%1/src/module%2/file%3.md")
                        .arg(folder / 10)
                        .arg(folder)
                        .arg(file);
    made.sort();
    return made;
}

void keystroke(benchmark::State& state, const QString& typed)
{
    const QStringList all = paths();
    for (auto _ : state) {
        MatchNote note;
        note.setGlob(typed);
        const QString line = note.note(all);
        benchmark::DoNotOptimize(line.data());
    }
}

void noMatchByName(benchmark::State& state)
{
    keystroke(state, QStringLiteral("TODO.md"));
}
void noMatchByPath(benchmark::State& state)
{
    keystroke(state, QStringLiteral("notes/**/*.txt"));
}
void manyMatches(benchmark::State& state)
{
    keystroke(state, QStringLiteral("*.md"));
}
// Every literal part of this glob is in every path, yet no path matches.
void partsEverywhere(benchmark::State& state)
{
    keystroke(state, QStringLiteral("src/*.md"));
}
void lateMatches(benchmark::State& state)
{
    keystroke(state, QStringLiteral("projects/p99/src/*/file9?.md"));
}

}  // namespace

BENCHMARK(noMatchByName)->Unit(benchmark::kMillisecond);
BENCHMARK(noMatchByPath)->Unit(benchmark::kMillisecond);
BENCHMARK(manyMatches)->Unit(benchmark::kMillisecond);
BENCHMARK(partsEverywhere)->Unit(benchmark::kMillisecond);
BENCHMARK(lateMatches)->Unit(benchmark::kMillisecond);
