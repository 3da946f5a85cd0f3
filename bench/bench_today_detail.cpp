// The focus detail page lists a single task's open siblings each time it draws. It looks at the
// focus's own file through the snapshot's index by file, so its cost follows the size of that
// file, not of the whole index: measured for a task in a 5,000-item file of a 100,000-item
// snapshot (goal: 1 ms), with the index built once beforehand as the snapshot's warm-up does.
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskListFileIndex.h"
#include "Today/FocusChildRows.h"

#include <benchmark/benchmark.h>

#include <QString>

using namespace quorlen;

namespace {

IndexedItem item(const QString& path, qsizetype line, const QString& section)
{
    IndexedItem made;
    made.root = QStringLiteral("root");
    made.item.path = path;
    made.item.line = line;
    made.item.section = section;
    made.item.kind = ItemKind::todo;
    made.item.text = QStringLiteral("- [ ] task %1 of %2").arg(line).arg(path);
    made.item.anchor.path = path;
    made.item.anchor.text = made.item.text;
    return made;
}

// 100,000 items: 95 files of 1,000 items and, among them, one file of 5,000 in (root, path)
// order; the big file's items alternate between two sections.
IndexSnapshot corpus()
{
    std::vector<IndexedItem> items;
    items.reserve(100'000);
    for (int file = 0; file < 96; ++file) {
        const QString path = QStringLiteral("work/p%1/TODO.md").arg(file, 3, 10, QChar(u'0'));
        const int count = file == 48 ? 5'000 : 1'000;
        for (int line = 0; line < count; ++line)
            items.push_back(
                item(path, line, line % 2 ? QStringLiteral("Now") : QStringLiteral("Later")));
    }
    IndexSnapshot snapshot;
    snapshot.setItems(std::move(items));
    return snapshot;
}

void BM_SingleTaskChildren(benchmark::State& state)
{
    const IndexSnapshot snapshot = corpus();
    (void)TaskListFileIndex::of(snapshot);
    const IndexedItem focus =
        item(QStringLiteral("work/p048/TODO.md"), 2'501, QStringLiteral("Now"));
    for (auto _ : state) {
        auto section = FocusChildRows::ofTask(focus, snapshot);
        benchmark::DoNotOptimize(section);
    }
    state.counters["items"] = double(snapshot.items().size());
}
BENCHMARK(BM_SingleTaskChildren)->Unit(benchmark::kMicrosecond);

}  // namespace
