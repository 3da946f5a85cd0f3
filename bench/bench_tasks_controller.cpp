// The Tasks tabs flatten every built list into lines each time the group lines are drawn and
// whenever the selected row is looked for, and the lazily built stack hashes and compares the
// lines' identities on every redraw. Measured on a list of 10,000 rows in 500 groups (two
// sections of ten rows each), with snoozed and more lines.
#include "TaskList/TaskList.h"
#include "TaskRows/TaskLines.h"
#include "Tasks/TasksController.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QString>

using namespace quorlen;

namespace {

TaskList bigList()
{
    TaskList list;
    for (int g = 0; g < 500; ++g) {
        TaskList::Group group;
        group.title = QStringLiteral("project %1").arg(g);
        group.project = RootPath{QStringLiteral("root"), QStringLiteral("work/project-%1").arg(g)};
        for (int s = 0; s < 2; ++s) {
            TaskList::Section section;
            section.title = QStringLiteral("Section %1").arg(s);
            section.file =
                RootPath{QStringLiteral("root"), QStringLiteral("work/project-%1/TODO.md").arg(g)};
            for (int r = 0; r < 10; ++r) {
                IndexedItem item;
                item.root = section.file.root;
                item.item.path = section.file.path;
                item.item.line = s * 100 + r;
                item.item.text = QStringLiteral("- [ ] task %1 of section %2").arg(r).arg(s);
                item.item.anchor.text = item.item.text;
                section.rows.emplace_back(std::move(item));
            }
            group.sections.push_back(std::move(section));
        }
        if (g % 10 == 0) group.snoozed.push_back(TaskList::Snoozed{});
        if (g % 7 == 0) group.held = 3;
        list.groups.push_back(std::move(group));
    }
    list.quietGroups = 20;
    return list;
}

const TaskList& theList()
{
    static const TaskList list = bigList();
    return list;
}

void BM_TaskLines(benchmark::State& state)
{
    const TaskList& list = theList();
    for (auto _ : state) {
        TaskLines lines(list);
        benchmark::DoNotOptimize(lines.lines().data());
    }
    state.counters["lines"] = double(TaskLines(list).lines().size());
}
BENCHMARK(BM_TaskLines)->Unit(benchmark::kMillisecond);

// Keying every line in a hash, as the stack does when the list changes.
void BM_LineIDsIntoQHash(benchmark::State& state)
{
    const TaskLines lines(theList());
    for (auto _ : state) {
        QHash<TaskLines::ID, qsizetype> index;
        index.reserve(qsizetype(lines.lines().size()));
        for (size_t i = 0; i < lines.lines().size(); ++i)
            index.insert(lines.lines()[i].id, qsizetype(i));
        benchmark::DoNotOptimize(index.size());
    }
}
BENCHMARK(BM_LineIDsIntoQHash)->Unit(benchmark::kMicrosecond);

// Finding every line again by its identity, as a redraw does.
void BM_LineIDLookups(benchmark::State& state)
{
    const TaskLines lines(theList());
    QHash<TaskLines::ID, qsizetype> index;
    for (size_t i = 0; i < lines.lines().size(); ++i)
        index.insert(lines.lines()[i].id, qsizetype(i));
    for (auto _ : state) {
        qsizetype found = 0;
        for (const auto& line : lines.lines()) found += index.value(line.id, -1);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LineIDLookups)->Unit(benchmark::kMicrosecond);

// The selected row's line, looked for by a fresh identity, as the Tasks page does.
void BM_FindSelectedLine(benchmark::State& state)
{
    const TaskList& list = theList();
    const TaskList::Group& last = list.groups.back();
    const IndexedItem& item = last.sections.back().rows.back().get();
    for (auto _ : state) {
        const TaskLines lines(list);
        const TaskLines::ID wanted(TaskLines::Of::rowOf(
            TasksRow{last.id(), RootPath{item.root, item.item.path}, item.item.line}));
        qsizetype at = -1;
        for (size_t i = 0; i < lines.lines().size(); ++i)
            if (lines.lines()[i].id == wanted) at = qsizetype(i);
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_FindSelectedLine)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The rows the list keys walk, as every key press gathers them.
void BM_KeyRows(benchmark::State& state)
{
    const TaskList& list = theList();
    for (auto _ : state) {
        const auto rows = TasksController::keyRows(list);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_KeyRows)->Unit(benchmark::kMicrosecond);

}  // namespace
