// The clipboard watch's costs on the interface thread: a tick that finds the clipboard
// unchanged, the hand-over of a large image (the hashing, decoding and cache write run on a
// pool), and the timed squash over a full history.
#include "QtBenchMain.h"

#include "Clipboard.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/CopyHistory.h"
#include "Model/Clock.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThreadPool>

#include <random>

using namespace quorlen;

namespace {

class BenchClock final : public Clock {
public:
    QDateTime moment = QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC);
    QDateTime now() const override { return moment; }
};

// A clipboard held in memory whose reads of contents are counted.
class MemoryClipboard final : public Platform::Clipboard {
public:
    mutable long reads = 0;
    QMap<QString, QByteArray> contents;
    int count = 0;
    int changeCount() const override { return count; }
    Access access() const override { return Access::alwaysAllow; }
    bool readsNeedFocus() const override { return false; }
    QStringList types() const override { return contents.keys(); }
    QByteArray data(const QString& type) const override
    {
        ++reads;
        return contents.value(type);
    }
    bool isOwn() const override { return false; }
    int write(std::unique_ptr<QMimeData>) override { return ++count; }
    int put(std::unique_ptr<QMimeData>) override { return ++count; }
};

QByteArray encoded(QSize size, const char* format, bool noise)
{
    QImage image(size, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = noise ? random() : qRgb(x % 256, y % 256, 90);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, noise ? 0 : 90);
    return bytes;
}

void BM_TickUnchanged(benchmark::State& state)
{
    QTemporaryDir dir;
    MemoryClipboard clipboard;
    BenchClock clock;
    clipboard.contents.insert(QStringLiteral("text/plain"), "hello");
    clipboard.count = 1;
    ClipboardController controller(clipboard, clock, ClipImageStore(dir.filePath("images")));
    controller.start();
    const long reads = clipboard.reads;
    for (auto _ : state) controller.tick();
    state.counters["content_reads"] = double(clipboard.reads - reads);
}
BENCHMARK(BM_TickUnchanged)->Unit(benchmark::kMicrosecond);

// The interface thread's share of taking in an image: the tick that reads the data and hands
// it to the pool. The pool's work is waited for outside the timing.
void BM_ImageHandOver(benchmark::State& state)
{
    const bool photo = state.range(0) == 1;
    const QByteArray data =
        photo ? encoded({4000, 3000}, "jpeg", false) : encoded({2600, 2600}, "png", true);
    QTemporaryDir dir;
    MemoryClipboard clipboard;
    BenchClock clock;
    ClipboardController controller(clipboard, clock, ClipImageStore(dir.filePath("images")));
    controller.start();
    const QString type = photo ? QStringLiteral("image/jpeg") : QStringLiteral("image/png");
    for (auto _ : state) {
        state.PauseTiming();
        // The same image again: it moves to the top after the same work as a new one.
        clipboard.contents = {{type, data}};
        ++clipboard.count;
        state.ResumeTiming();
        controller.tick();
        state.PauseTiming();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(data.size());
    state.counters["kept"] = double(controller.entries().size());
}
BENCHMARK(BM_ImageHandOver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SquashDue(benchmark::State& state)
{
    CopyHistory history;
    const QDateTime start(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC);
    for (int i = 0; i < 200; ++i) {
        ClipImage image;
        image.path = QStringLiteral("/cache/%1.png").arg(i);
        history.add(ClipboardEntry::make(ClipMedia{image}, QStringLiteral("image:%1").arg(i), start,
                                         RootPath{"r", "shop"}));
    }
    for (int i = 0; i < 20; ++i) {
        const QString text = QStringLiteral("copy %1").arg(i);
        history.add(ClipboardEntry::make(text, text, false, start.addSecs(i), std::nullopt, {}));
    }
    const QDateTime early = start.addSecs(60);  // nothing due yet: the list stays as it is
    const Calendar calendar;
    for (auto _ : state)
        benchmark::DoNotOptimize(history.squashDue(early, ClearFinished::fiveMinutes, calendar));
    state.counters["copies"] = double(history.entries.size());
}
BENCHMARK(BM_SquashDue)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks<QGuiApplication>(argc, argv);
}
