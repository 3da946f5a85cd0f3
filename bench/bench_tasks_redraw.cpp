// The Tasks page after a one-row change, over the generated 50,000-item index: the panel as the
// app makes it, on "All tasks", laid out offscreen; then the index publishes a snapshot in which
// one drawn open task is ticked (and, the next round, opened again), and the page draws the
// change. Measured on the interface thread from the snapshot's arrival until nothing more is
// waiting: the time spent delivering events to the panel's widgets (the page's redraw, its
// layout and the deletion of what it let go), the whole thread's busy time, and how many
// widgets and objects were made meanwhile. The target: only the changed lines' widgets are
// made, and the page's part fits in 4 ms.
#include "SnapshotEngine.h"
#include "TaskCorpus.h"

#include "AppTests/Panel/SteppedTimers.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Open/InstalledApps.h"
#include "Open/ObsidianHint.h"
#include "Open/Opener.h"
#include "Panel/PanelState.h"
#include "Panel/PanelView.h"
#include "Panel/PanelWindow.h"
#include "Shell/DockPanel.h"
#include "TaskRows/TaskRow.h"
#include "Tasks/TasksController.h"
#include "Today/TasksView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

using namespace quorlen;
using namespace quorlen::bench;

// Qt's hooks for tools that follow object creation (as debuggers of Qt programs use them).
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {

// The hook slots, as Qt numbers them.
constexpr int kAddObjectHook = 3;
constexpr int kRemoveObjectHook = 4;

struct Counts {
    bool on = false;
    qint64 objects = 0;  // objects of any kind made on the interface thread
    qint64 pageNs = 0;   // delivering events to the panel's widgets
    qint64 busyNs = 0;   // delivering any event on the interface thread
    qint64 paintNs = 0;  // painting the panel, part of the page's time
    // The objects made meanwhile that are still there: whether one is a widget can only be
    // asked once it is made.
    QSet<QObject*> made;
};
Counts counts;
QThread* guiThread = nullptr;
QWidget* panelWindow = nullptr;

void objectAdded(QObject* object)
{
    if (!counts.on || QThread::currentThread() != guiThread) return;
    ++counts.objects;
    counts.made.insert(object);
}

void objectRemoved(QObject* object)
{
    if (!counts.on || QThread::currentThread() != guiThread) return;
    counts.made.remove(object);
}

// The widgets made while counting that are still there.
qint64 widgetsMade()
{
    return std::ranges::count_if(counts.made,
                                 [](const QObject* object) { return object->isWidgetType(); });
}

// Times each event the interface thread delivers from its loop (nested deliveries count in
// the one that caused them).
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!counts.on || m_depth > 0 || QThread::currentThread() != guiThread)
            return QApplication::notify(receiver, event);
        // Asked before the delivery: an object the event deletes is gone after it.
        auto* widget = qobject_cast<QWidget*>(receiver);
        const bool onPage =
            widget && panelWindow && (widget == panelWindow || panelWindow->isAncestorOf(widget));
        const QEvent::Type type = event->type();
        QElapsedTimer took;
        took.start();
        ++m_depth;
        const bool done = QApplication::notify(receiver, event);
        --m_depth;
        const qint64 ns = took.nsecsElapsed();
        counts.busyNs += ns;
        if (onPage) counts.pageNs += ns;
        if (onPage && type == QEvent::UpdateRequest) counts.paintNs += ns;
        return done;
    }

private:
    int m_depth = 0;
};

class StillClock final : public Clock {
public:
    QDateTime now() const override { return kNow; }
};

template <class Done>
void settle(Done done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs what is waiting on the interface thread and the pool until neither has anything left.
void drain()
{
    for (int quiet = 0; quiet < 3;) {
        QThreadPool::globalInstance()->waitForDone();
        const qint64 before = counts.busyNs;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        quiet = counts.on && counts.busyNs == before ? quiet + 1 : (counts.on ? 0 : quiet + 1);
    }
}

std::shared_ptr<IndexSnapshot> snapshotOf(std::vector<IndexedItem> items)
{
    auto made = std::make_shared<IndexSnapshot>(freshSnapshot());
    made->setItems(std::move(items));
    made->warm(TaskList::builders());
    return made;
}

bool inP0Card(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (widget->inherits("quorlen::P0Card")) return true;
    return false;
}

// The dock panel over a library publishing the corpus, on the Tasks tab's "All tasks".
struct Page {
    Page()
    {
        items = corpus().items;
        library = std::make_unique<Library>(
            LibraryPaths{dir.filePath("data"), false}, clock,
            [this](const QString&, const IndexSettings&) -> Library::EngineResult {
                auto made = std::make_unique<SnapshotEngine>(snapshotOf(items));
                engine = made.get();
                return made;
            },
            Library::System{});
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("prefs.json"))),
            Preferences::System{});
        installed = std::make_unique<InstalledApps>(XdgDirs{});
        hint = std::make_unique<ObsidianHint>(*preferences, nullptr);
        Opener::System system;
        system.home = dir.path();
        system.sandboxed = true;
        opener = std::make_unique<Opener>(*library, *preferences, *installed, *hint, system);
        library->start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        settle([this] { return library->snapshot() && !library->catchingUp(); });

        const QString settings = dir.filePath("settings.json");
        panel = std::make_unique<DockPanel>(DockPanel::Parts{
            .library = *library,
            .preferences = *preferences,
            .opener = *opener,
            .settings =
                [settings] {
                    return std::unique_ptr<QSettings>(JsonSettingsFormat::open(settings));
                },
            .clock = clock,
            .timers = timers,
            .x11 = nullptr,
            .reduceMotion = true});
        panel->state().setTab(PanelState::Tab::tasks);
        panel->state().setScope(QStringLiteral("All tasks"));
        panelWindow = &panel->window();
        panel->window().resize(380, 900);
        panel->window().show();
        settle([this] { return view() && drawnRows() > 0; });
        drain();
        if (qEnvironmentVariableIsSet("QUORLEN_BENCH_MADE"))
            qInfo("window %d, viewport %d, content %d, rows %d", panel->window().height(),
                  view()->body()->viewport()->height(), view()->bodyContent()->height(),
                  int(drawnRows()));
    }

    ~Page() { panelWindow = nullptr; }

    // The page on screen: the page of a tab put away stays, hidden, beside it.
    TasksView* view() const
    {
        for (TasksView* page : panel->view().findChildren<TasksView*>())
            if (page->isVisible()) return page;
        return nullptr;
    }
    // The task rows that have widgets now (the page's row count is its list's, made or not).
    qint64 drawnRows() const
    {
        qint64 count = 0;
        for (const TaskRow* row : view()->findChildren<TaskRow*>())
            if (!row->isHidden()) ++count;
        return count;
    }

    // The `nth` open task row the page draws in its group lines (from 0).
    TaskRow* openRow(int nth) const
    {
        for (TaskRow* row : view()->findChildren<TaskRow*>())
            if (!row->isHidden() && !row->item().item.isDone() &&
                row->item().item.kind == ItemKind::todo && !inP0Card(row) && nth-- == 0)
                return row;
        return nullptr;
    }

    // Publishes the index again with one item ticked or opened, and lets the page draw it.
    void change(const IndexedItem& which, bool done)
    {
        for (IndexedItem& item : items)
            if (item.root == which.root && item.item.path == which.item.path &&
                item.item.line == which.item.line) {
                item.item.status = done ? ItemStatus::done : ItemStatus::open;
                item.doneSince = done ? std::optional<QDateTime>(kNow) : std::nullopt;
            }
        auto next = snapshotOf(items);
        const IndexSnapshot* wanted = next.get();
        engine->replace(std::move(next));
        const qint64 before = qint64(panel->window().findChildren<QWidget*>().size());
        counts = Counts{};
        counts.on = true;
        engine->touch();
        settle([&] { return library->snapshot().get() == wanted; });
        drain();
        counts.on = false;
        widgets = widgetsMade();
        if (qEnvironmentVariableIsSet("QUORLEN_BENCH_MADE")) {
            // Where the widgets made lie: the class of the page part each sits in.
            QHash<QByteArray, int> parts;
            for (QObject* object : counts.made) {
                if (!object->isWidgetType()) continue;
                QWidget* at = static_cast<QWidget*>(object);
                QByteArray chain = "elsewhere";
                for (; at && at->parentWidget(); at = at->parentWidget()) {
                    const QString holder = at->parentWidget()->objectName();
                    if (holder == QStringLiteral("tasksBodyContent") ||
                        holder == QStringLiteral("tasksHead") ||
                        holder == QStringLiteral("taskGroupLines")) {
                        chain = holder.toUtf8() + ' ' + at->metaObject()->className();
                        break;
                    }
                }
                parts[chain] += 1;
                parts[QByteArray("class ") + object->metaObject()->className()] += 1;
            }
            for (auto it = parts.cbegin(); it != parts.cend(); ++it)
                qInfo("%6d under %s", it.value(), it.key().constData());
        }
        gone = before + widgets - qint64(panel->window().findChildren<QWidget*>().size());
    }

    qint64 widgets = 0;  // made by the last change and still there
    qint64 gone = 0;     // let go of by it

    QTemporaryDir dir;
    StillClock clock;
    support::SteppedTimers timers;
    std::vector<IndexedItem> items;
    SnapshotEngine* engine = nullptr;
    std::unique_ptr<Library> library;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<InstalledApps> installed;
    std::unique_ptr<ObsidianHint> hint;
    std::unique_ptr<Opener> opener;
    std::unique_ptr<DockPanel> panel;
};

// Arg 0: the first open row of the group lines, its group's focus (the group's header and
// section headings, whose focus actions carry the focus, change with it); arg 1: the second.
void BM_TasksRedrawAfterOneRow(benchmark::State& state)
{
    Page page;
    TaskRow* row = page.openRow(int(state.range(0)));
    if (!row) {
        state.SkipWithError("no open task row drawn");
        return;
    }
    const IndexedItem item = row->item();
    const qint64 rows = page.drawnRows();
    double pageMs = 0, busyMs = 0, paintMs = 0, worstPage = 0;
    qint64 widgets = 0, objects = 0, gone = 0;
    bool done = true;
    for (auto _ : state) {
        page.change(item, done);
        done = !done;
        const double ms = double(counts.pageNs) / 1e6;
        pageMs += ms;
        worstPage = std::max(worstPage, ms);
        busyMs += double(counts.busyNs) / 1e6;
        paintMs += double(counts.paintNs) / 1e6;
        widgets += page.widgets;
        objects += counts.objects;
        gone += page.gone;
    }
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["page_ms"] = pageMs / runs;
    state.counters["worst_page_ms"] = worstPage;
    state.counters["gui_ms"] = busyMs / runs;
    state.counters["paint_ms"] = paintMs / runs;
    state.counters["widgets_made"] = double(widgets) / runs;
    state.counters["objects_made"] = double(objects) / runs;
    state.counters["widgets_gone"] = double(gone) / runs;
    state.counters["rows_drawn"] = double(rows);
    state.counters["rows_drawn_after"] = double(page.drawnRows());
}
BENCHMARK(BM_TasksRedrawAfterOneRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// The tabs switched, Tasks to Today and back, over the same index: the time each switch
// spends on the interface thread until nothing more is waiting.
void BM_TabSwitch(benchmark::State& state)
{
    Page page;
    double todayMs = 0, tasksMs = 0, worst = 0;
    const auto to = [&](PanelState::Tab tab) {
        counts = Counts{};
        counts.on = true;
        page.panel->state().setTab(tab);
        drain();
        counts.on = false;
        const double ms = double(counts.busyNs) / 1e6;
        worst = std::max(worst, ms);
        return ms;
    };
    for (auto _ : state) {
        todayMs += to(PanelState::Tab::today);
        tasksMs += to(PanelState::Tab::tasks);
    }
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["today_ms"] = todayMs / runs;
    state.counters["tasks_ms"] = tasksMs / runs;
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    guiThread = app.thread();
    qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(&objectRemoved);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
