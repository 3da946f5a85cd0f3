// The Clipboard tab's redraw over a full history: 20 copies that count and 200 held ones (question
// lists filed under the tab's project). A redraw lists the place's copies, makes the list's lines
// and places the tiles in view; only those have widgets.
#include "QtBenchMain.h"

#include "Clipboard.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/ClipboardView.h"
#include "Clipboard/ClipboardViewList.h"
#include "Clipboard/ClipboardViewModel.h"
#include "Model/Clock.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "Panel/PanelState.h"

#include "TimerSource.h"

#include <QApplication>
#include <QMap>
#include <QMimeData>
#include <QTemporaryDir>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

class BenchClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC); }
};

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

const RootPath kShip{u"r1"_s, u"ship"_s};

struct Tab {
    QTemporaryDir dir;
    MemoryClipboard clipboard;
    BenchClock clock;
    ClipboardController controller{clipboard, clock, ClipImageStore(dir.filePath("images"))};
    EventLoopTimers timers;
    PanelState state{
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("panel.json"))), timers};
    Preferences prefs{
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("app.json"))), {}};
    std::unique_ptr<ClipboardView> view;

    Tab()
    {
        controller.currentProject = [] { return std::optional(kShip); };
        controller.start();
        const auto put = [this](const QString& text) {
            clipboard.contents = {{u"text/plain;charset=utf-8"_s, text.toUtf8()}};
            ++clipboard.count;
            controller.tick();
        };
        for (int i = 0; i < 200; ++i)
            put(u"\u2423\u2318 Questions \u00B7 review\n1. Keep copy %1 of the cache? (yes/no)\n"
                u"2. Which store: sqlite or files?\n"_s.arg(i));
        for (int i = 0; i < 20; ++i)
            put(u"A plain copy number %1, long enough to wrap over the tile's two lines of text "
                u"in a panel of the usual width\nwith a second line\nand a third"_s.arg(i));
        ClipboardView::Sources sources;
        sources.place = [] { return std::optional(kShip); };
        view = std::make_unique<ClipboardView>(state, controller, prefs, clock, std::move(sources));
        view->resize(360, 720);
        view->show();
        QCoreApplication::processEvents();
    }
};

Tab& tab()
{
    static Tab made;
    return made;
}

// One redraw as a change of the history makes it.
void BM_TabRedraw(benchmark::State& state)
{
    Tab& t = tab();
    if (t.view->model().rowCount() != 220) state.SkipWithError("the history is not 220 copies");
    for (auto _ : state) t.view->refresh();
    state.counters["tiles"] = double(t.view->list()->tiles().size());
}
BENCHMARK(BM_TabRedraw)->Unit(benchmark::kMillisecond);

// Opening and closing a tile: the controller's change and the redraw it sets off.
void BM_TabOpenTile(benchmark::State& state)
{
    Tab& t = tab();
    const ClipboardEntry entry = t.controller.entries().front();
    for (auto _ : state) t.controller.toggleRow(entry);
    state.counters["tiles"] = double(t.view->list()->tiles().size());
}
BENCHMARK(BM_TabOpenTile)->Unit(benchmark::kMillisecond);

// The tab made afresh, as a switch to it makes it: every copy measured once, the tiles in view
// made and laid out.
void BM_TabFirstDraw(benchmark::State& state)
{
    Tab& t = tab();
    for (auto _ : state) {
        ClipboardView::Sources sources;
        sources.place = [] { return std::optional(kShip); };
        ClipboardView view(t.state, t.controller, t.prefs, t.clock, std::move(sources));
        view.resize(360, 720);
        view.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view.list()->tiles().size());
    }
}
BENCHMARK(BM_TabFirstDraw)->Unit(benchmark::kMillisecond);

// The list's lines alone, for all 220 copies.
void BM_TabListModel(benchmark::State& state)
{
    Tab& t = tab();
    ClipboardViewModel model(t.controller);
    const auto copies = t.controller.entriesIn(kShip, PanelState::ClipShow::all, {});
    for (auto _ : state) {
        ClipboardViewModel::Inputs inputs;
        inputs.copies = copies;
        inputs.age = [](const QDateTime&) { return u"just now"_s; };
        model.set(std::move(inputs));
    }
}
BENCHMARK(BM_TabListModel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runQtBenchmarks<QApplication>(argc, argv);
}
