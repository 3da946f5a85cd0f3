// The Posts tab asks the controller while it draws: each post row's task count (500 posts over
// an index of 100,000 items, most of them in other files) and the posts a scope lists (50 sites
// of 2,000 posts each, "All sites" without and with a search, and one site). Nothing is cached
// between calls but the snapshot's own index of items by file.
#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "Posts/PostsController.h"
#include "Snapshot/IndexSnapshot.h"

#include "PostsBenchFakes.h"
#include "QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

using namespace quorlen;

namespace {

using bench::BenchLibrary;
using bench::BenchPreview;
using bench::BenchTasks;

// Everything one benchmark's controller works on, built once and kept for the whole run.
// taskBench() and siteBench() each own an instance and put their snapshot into library.current,
// and the benchmarks then only read through the controller. Members are destroyed in reverse
// order, so the controller goes before the fakes and settings it was handed, and the temporary
// folder goes last.
struct Bench {
    QTemporaryDir data;
    BenchLibrary library;
    BenchTasks tasks;
    BenchPreview preview;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<QSettings> defaults;
    std::unique_ptr<PostsController> controller;
    std::vector<Post> posts;

    // Both settings files lie in the temporary folder, so a run neither reads nor changes a user's
    // own. No snapshot is set here: each user of the struct fills library.current itself.
    Bench()
    {
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(
                JsonSettingsFormat::open(data.filePath(QStringLiteral("p.json")))),
            Preferences::System{});
        defaults.reset(JsonSettingsFormat::open(data.filePath(QStringLiteral("s.json"))));
        controller =
            std::make_unique<PostsController>(library, tasks, *preferences, *defaults, preview,
                                              Clock::system(), PostsController::System{});
    }
};

// The anchor repeats the item's own path and text. The text is made from the line number, so it
// differs within a file but repeats from one file to the next.
IndexedItem item(const QString& path, qsizetype line, ItemKind kind, ItemStatus status)
{
    IndexedItem made;
    made.root = QStringLiteral("r");
    made.item.path = path;
    made.item.line = line;
    made.item.kind = kind;
    made.item.status = status;
    made.item.text = QStringLiteral("task ") + QString::number(line);
    made.item.anchor.path = path;
    made.item.anchor.text = made.item.text;
    return made;
}

// 500 posts of 20 items each, and 90,000 items in 4,500 other files, in file order.
Bench& taskBench()
{
    // The static is filled by the initializer of the second one, which runs once, on the first
    // call. The benchmarks call this before their timing loop, so the build is not measured.
    static Bench made;
    static const bool ready = [] {
        std::vector<IndexedItem> items;
        // 500 * 20 post items and 4,500 * 20 others make exactly this many.
        items.reserve(100000);
        HugoSite site;
        site.ref = RootPath{QStringLiteral("r"), QStringLiteral("blog")};
        site.name = QStringLiteral("Blog");
        for (int p = 0; p < 500; ++p) {
            Post post;
            // The number is padded to four digits (7 gives post-0007.md), so text order is number
            // order; "blog/" also sorts before "notes/". Both keep the items in file order as they
            // are appended.
            post.file =
                RootPath{QStringLiteral("r"),
                         QStringLiteral("blog/content/post-%1.md").arg(p, 4, 10, QChar(u'0'))};
            post.title = QStringLiteral("Post %1").arg(p);
            post.isDraft = p % 2 == 0;
            site.posts.push_back(post);
            // The same post goes into the site and into the list the benchmarks walk, so every
            // lookup is for a file the snapshot has items for.
            made.posts.push_back(post);
            for (int i = 0; i < 20; ++i)
                items.push_back(item(post.file.path, i,
                                     i % 5 == 0 ? ItemKind::idea : ItemKind::todo,
                                     i % 3 == 0 ? ItemStatus::done : ItemStatus::open));
            made.tasks.taken.insert(TaskListKey{post.file, QStringLiteral("gone"), std::nullopt});
        }
        for (int f = 0; f < 4500; ++f)
            for (int i = 0; i < 20; ++i)
                items.push_back(item(QStringLiteral("notes/file-%1.md").arg(f, 5, 10, QChar(u'0')),
                                     i, ItemKind::todo, ItemStatus::open));
        auto snapshot = std::make_shared<IndexSnapshot>();
        snapshot->setItems(std::move(items));
        snapshot->setSites({site});
        made.library.current = snapshot;
        return true;
    }();
    (void)ready;
    return made;
}

// 50 sites of 2,000 posts, every tenth a draft.
Bench& siteBench()
{
    // A Bench apart from the one in taskBench(), so neither set of benchmarks has the other's data
    // in its snapshot.
    static Bench made;
    static const bool ready = [] {
        std::vector<HugoSite> sites;
        for (int s = 0; s < 50; ++s) {
            HugoSite site;
            site.ref = RootPath{QStringLiteral("r"), QStringLiteral("site-%1").arg(s)};
            site.name = QStringLiteral("Site %1").arg(s);
            for (int p = 0; p < 2000; ++p) {
                Post post;
                post.file = RootPath{QStringLiteral("r"),
                                     site.ref.path + QStringLiteral("/content/p-%1.md").arg(p)};
                // The title's topic runs from 0 to 36. "topic 12" is in the titles of p = 12, 49,
                // 86 and so on: 54 of a site's 2,000 posts.
                post.title = QStringLiteral("A post about topic %1 number %2").arg(p % 37).arg(p);
                post.isDraft = p % 10 == 0;
                post.section = QStringLiteral("posts");
                site.posts.push_back(std::move(post));
            }
            sites.push_back(std::move(site));
        }
        auto snapshot = std::make_shared<IndexSnapshot>();
        snapshot->setSites(std::move(sites));
        made.library.current = snapshot;
        return true;
    }();
    (void)ready;
    return made;
}

// One iteration covers all 500 posts, so the time for a single row is the reported time divided by
// 500.
void BM_TaskCountsOf500Posts(benchmark::State& state)
{
    Bench& bench = taskBench();
    for (auto _ : state)
        for (const Post& post : bench.posts)
            benchmark::DoNotOptimize(bench.controller->taskCounts(post));
}
BENCHMARK(BM_TaskCountsOf500Posts)->Unit(benchmark::kMillisecond);

// The same walk as for the counts, but asking for the tasks themselves, so the two times can be
// compared.
void BM_TasksOf500Posts(benchmark::State& state)
{
    Bench& bench = taskBench();
    for (auto _ : state)
        for (const Post& post : bench.posts)
            benchmark::DoNotOptimize(bench.controller->tasks(post));
}
BENCHMARK(BM_TasksOf500Posts)->Unit(benchmark::kMillisecond);

// The empty second argument means no search, so all 100,000 posts are in scope.
void BM_VisiblePostsAllSites(benchmark::State& state)
{
    Bench& bench = siteBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.controller->visiblePosts(QStringLiteral("All sites"), {}));
}
BENCHMARK(BM_VisiblePostsAllSites)->Unit(benchmark::kMillisecond);

// The snapshot stays the same object through all rounds here, unlike in the next benchmark.
void BM_VisiblePostsAllSitesSearched(benchmark::State& state)
{
    Bench& bench = siteBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.controller->visiblePosts(QStringLiteral("All sites"),
                                                                QStringLiteral("topic 12")));
}
BENCHMARK(BM_VisiblePostsAllSitesSearched)->Unit(benchmark::kMillisecond);

// The first search after a change: the snapshot is new, the posts' texts are not.
void BM_VisiblePostsSearchedAfterAChange(benchmark::State& state)
{
    Bench& bench = siteBench();
    for (auto _ : state) {
        state.PauseTiming();
        // The copy holds the same sites in a new object, and it is made while the clock is
        // stopped. It stays as the current snapshot, so each round copies the last round's, and
        // benchmarks that run later on this Bench see an equal copy.
        bench.library.current = std::make_shared<IndexSnapshot>(*bench.library.current);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.controller->visiblePosts(QStringLiteral("All sites"),
                                                                QStringLiteral("topic 12")));
    }
}
BENCHMARK(BM_VisiblePostsSearchedAfterAChange)->Unit(benchmark::kMillisecond);

// The scope is chosen by the site's name, so it must match one that siteBench() gives out. It
// covers 2,000 of the 100,000 posts.
void BM_VisiblePostsOneSite(benchmark::State& state)
{
    Bench& bench = siteBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.controller->visiblePosts(QStringLiteral("Site 25"), {}));
}
BENCHMARK(BM_VisiblePostsOneSite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks<QCoreApplication>(argc, argv);
}
