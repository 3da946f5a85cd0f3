// The project picker's row list and drawn list for 2,000 entries in 20 watched folders, a tenth
// of them quiet, as one keystroke redraws them with no word, one word and three words.
#include "Projects/ProjectPicker.h"

#include <benchmark/benchmark.h>

using namespace quorlen;

namespace {

ProjectPicker::Input input(const QString& query)
{
    ProjectPicker::Input made;
    made.query = query;
    for (int i = 0; i < 2'000; ++i) {
        PickerEntry entry;
        entry.ref = RootPath{QStringLiteral("r%1").arg(i % 20),
                             QStringLiteral("project%1").arg(i, 4, 10, QLatin1Char('0'))};
        entry.name = QStringLiteral("Project %1 app").arg(i);
        entry.otherNames = {QStringLiteral("project%1").arg(i)};
        entry.folder = QStringLiteral("Folder %1").arg(i % 20);
        entry.quiet = i % 10 == 0;
        entry.span = ActivitySpan(ActivitySpan::Unit::week, {0, 1, 2, 3, 4, 5, 6, 7});
        made.entries.push_back(std::move(entry));
        if (i % 97 == 0) made.todayProjects.push_back(made.entries.back().ref);
    }
    return made;
}

void rowsAndList(benchmark::State& state, const QString& query)
{
    const ProjectPicker::Input made = input(query);
    for (auto _ : state) {
        const auto rows = ProjectPicker::rows(made);
        const auto drawn = ProjectPicker::list(made, rows);
        benchmark::DoNotOptimize(drawn.data());
    }
}
BENCHMARK_CAPTURE(rowsAndList, noWord, QString())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rowsAndList, oneWord, QStringLiteral("app"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rowsAndList, threeWords, QStringLiteral("pro 1 app"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
