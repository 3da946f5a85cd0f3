// What the Clipboard tab asks of the history on every redraw: the result and the open target of
// each of twenty 1 MB copies, with Markdown on (the first redraw works them out; each later one
// should stay under 16 ms in a Release build); and the files Add as Item offers over a snapshot
// of 50,000 items (under 2 ms once worked out for that snapshot).
#include "QtBenchMain.h"

#include "Clipboard.h"
#include "Clipboard/ClipboardController.h"
#include "Model/Clock.h"
#include "Snapshot/IndexSnapshot.h"

#include <QGuiApplication>
#include <QMap>
#include <QMimeData>
#include <QTemporaryDir>

using namespace quorlen;

namespace {

// Two benchmarks drive a real ClipboardController over a fake clipboard and a clock stopped at one
// moment, so neither the system clipboard nor the time of day affects a run. One feeds copies
// through tick() and then asks for their results; the other sets a snapshot on the controller and
// asks for target files. Both time the first request by hand as first_ms before the benchmark loop
// starts, so the loop measures only repeated requests on an already used controller.
class BenchClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC); }
};

// Setting contents does not move changeCount(), so whoever changes contents must raise count as
// well. write() and put() discard the data they are given and only raise the count.
class MemoryClipboard final : public Platform::Clipboard {
public:
    QMap<QString, QByteArray> contents;
    int count = 0;
    int changeCount() const override { return count; }
    Access access() const override { return Access::alwaysAllow; }
    bool readsNeedFocus() const override { return false; }
    QStringList types() const override { return contents.keys(); }
    QByteArray data(const QString& type) const override { return contents.value(type); }
    bool isOwn() const override { return false; }
    int write(std::unique_ptr<QMimeData>) override { return ++count; }
    int put(std::unique_ptr<QMimeData>) override { return ++count; }
};

// About 1 MB of Markdown notes, different for each copy.
QByteArray note(int copy)
{
    QByteArray text;
    // The size is tested before each part is added, so the text ends at 1 MB or up to one part
    // beyond it.
    for (int n = 0; text.size() < 1024 * 1024; ++n)
        text += "## Part " + QByteArray::number(copy) + "." + QByteArray::number(n) +
                "\n\nSome *prose* with **bold** words, a [link](https://example.com/" +
                QByteArray::number(n) + ") and `code`.\n- an item #todo\n- another item\n\n";
    return text;
}

void BM_RedrawResults(benchmark::State& state)
{
    QTemporaryDir dir;
    MemoryClipboard clipboard;
    BenchClock clock;
    ClipboardController controller(clipboard, clock, ClipImageStore(dir.filePath("images")));
    controller.start();
    for (int copy = 0; copy < 20; ++copy) {
        clipboard.contents = {{ClipTypes::plain, note(copy)}};
        ++clipboard.count;
        controller.tick();
        // Relies on tick() having already put the new copy at the front; front() on an empty list
        // would be undefined.
        controller.setFormat(ClipTransform::markdown, controller.entries().front());
    }
    const auto redraw = [&controller] {
        qsizetype length = 0;
        for (const auto& entry : controller.entries()) {
            length += controller.result(entry).size();
            benchmark::DoNotOptimize(controller.openTarget(entry));
        }
        return length;
    };
    // Must come before any other request for results, or first_ms would time a repeat.
    const auto first = std::chrono::steady_clock::now();
    const qsizetype length = redraw();
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    for (auto _ : state) benchmark::DoNotOptimize(redraw());
    state.counters["copies"] = double(controller.entries().size());
    state.counters["MB"] = double(length) / (1024 * 1024);
}
BENCHMARK(BM_RedrawResults)->Unit(benchmark::kMillisecond);

void BM_TargetFilesWarm(benchmark::State& state)
{
    QTemporaryDir dir;
    MemoryClipboard clipboard;
    BenchClock clock;
    ClipboardController controller(clipboard, clock, ClipImageStore(dir.filePath("images")));
    std::vector<IndexedItem> items;
    QHash<RootPath, QDateTime> changed;
    const QDateTime base(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < 50000; ++i) {
        IndexedItem made;
        made.root = QStringLiteral("r");
        // Ten items share a file and 50 files share an area: item 1234 gives area2/notes123.md,
        // and the whole set has 5,000 files.
        made.item.path = QStringLiteral("area%1/notes%2.md").arg(i / 500).arg(i / 10);
        made.item.status = i % 7 == 0 ? ItemStatus::done : ItemStatus::open;
        made.item.kind = i % 11 == 0 ? ItemKind::idea : ItemKind::todo;
        // Each file is inserted ten times and the last time wins: notes243.md keeps item 2439's,
        // 90243 % 90000 = 243 seconds after base. This must run before the move below empties
        // made.
        changed.insert({made.root, made.item.path}, base.addSecs(i * 37 % 90000));
        items.push_back(std::move(made));
    }
    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setItems(std::move(items));
    snapshot->setChanged(FileTable<QDateTime>(changed));
    // Returns the same shared snapshot at each call, so what was worked out for it still applies
    // in the loop.
    controller.snapshot = [snapshot] { return snapshot; };
    controller.rootFolder = [&dir](const QString&) { return dir.path(); };
    // Covers items 1500 to 1999, which lie in the 50 files notes150.md to notes199.md.
    const RootPath project{QStringLiteral("r"), QStringLiteral("area3")};
    const auto first = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(controller.targetFiles(project));
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    for (auto _ : state) benchmark::DoNotOptimize(controller.targetFiles(project));
    state.counters["files"] = double(controller.targetFiles(project).size());
}
BENCHMARK(BM_TargetFilesWarm)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks<QGuiApplication>(argc, argv);
}
