// The Today page lists the unfinished writing again on every keystroke of its search (its
// drafts block, and the stale blocks with their cut), and the Posts tab its writing shelves:
// 50 sites of 2,000 posts and 500 projects holding 20,000 documents. The snapshot stays the
// same while the user types.
#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "Posts/PostsController.h"
#include "Posts/ShelfCard.h"
#include "Snapshot/IndexSnapshot.h"

#include "PostsBenchFakes.h"
#include "QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace quorlen;

namespace {

using bench::BenchLibrary;
using bench::BenchPreview;
using bench::BenchTasks;

const QDateTime kBase(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());

struct Bench {
    QTemporaryDir data;
    BenchLibrary library;
    BenchTasks tasks;
    BenchPreview preview;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<QSettings> defaults;
    std::unique_ptr<PostsController> controller;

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

// 500 projects (vaults and repositories) of 40 documents each, every fifth a draft; 50 sites
// of 2,000 posts, every tenth a draft, one in a hundred without a change date.
Bench& bench()
{
    static Bench made;
    static const bool ready = [] {
        std::vector<ProjectInfo> projects;
        for (int p = 0; p < 500; ++p) {
            ProjectInfo info;
            info.ref = {QStringLiteral("R%1").arg(p % 5), QStringLiteral("projects/p%1").arg(p)};
            info.project = Project(QStringLiteral("Project %1").arg(p), info.ref.path,
                                   {p % 3 ? Project::Signal::git : Project::Signal::vault});
            made.tasks.named.push_back({info.project.name, TaskList::Scope::of(info.ref)});
            projects.push_back(std::move(info));
        }
        std::vector<MarkdownFile> markdown;
        markdown.reserve(20'000);
        for (int f = 0; f < 20'000; ++f) {
            const int p = f % 500;
            NoteFacts facts;
            facts.title = QStringLiteral("Document %1").arg(f);
            facts.draft = f % 5 == 0;
            markdown.push_back({RootPath{QStringLiteral("R%1").arg(p % 5),
                                         QStringLiteral("projects/p%1/notes/f%2.md").arg(p).arg(f)},
                                kBase.addSecs(f * 7), facts});
        }
        std::vector<HugoSite> sites;
        for (int s = 0; s < 50; ++s) {
            HugoSite site;
            site.ref = RootPath{QStringLiteral("S"), QStringLiteral("site-%1").arg(s)};
            site.name = QStringLiteral("Site %1").arg(s);
            for (int n = 0; n < 2000; ++n) {
                Post post;
                post.file = RootPath{site.ref.root,
                                     site.ref.path + QStringLiteral("/content/p-%1.md").arg(n)};
                post.title = QStringLiteral("A post about topic %1 number %2").arg(n % 37).arg(n);
                post.isDraft = n % 10 == 0;
                if (n % 100 != 0) post.modified = kBase.addSecs(s * 3 + n * 11);
                site.posts.push_back(std::move(post));
            }
            sites.push_back(std::move(site));
        }
        auto snapshot = std::make_shared<IndexSnapshot>();
        snapshot->setProjects(std::move(projects));
        snapshot->setMarkdown(std::move(markdown));
        snapshot->setSites(std::move(sites));
        made.library.current = snapshot;
        for (const HugoSite& site : snapshot->sites()) made.controller->show(site);
        return true;
    }();
    (void)ready;
    return made;
}

// What one keystroke asks on the Today page: its drafts block and its stale blocks' drafts.
void BM_TodayDraftsPerKeystroke(benchmark::State& state)
{
    Bench& made = bench();
    const QDateTime before = kBase.addDays(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(made.controller->allDrafts(std::nullopt, std::nullopt));
        benchmark::DoNotOptimize(made.controller->allDrafts(std::nullopt, before));
    }
    state.counters["groups"] =
        double(made.controller->allDrafts(std::nullopt, std::nullopt).size());
}
BENCHMARK(BM_TodayDraftsPerKeystroke)->Unit(benchmark::kMillisecond);

// The stale blocks' cut moves with the clock, a second a keystroke, across no draft's date.
void BM_TodayStaleCutMoving(benchmark::State& state)
{
    Bench& made = bench();
    QDateTime before = kBase.addDays(1);
    for (auto _ : state) {
        before = before.addSecs(1);
        benchmark::DoNotOptimize(made.controller->allDrafts(std::nullopt, before));
    }
}
BENCHMARK(BM_TodayStaleCutMoving)->Unit(benchmark::kMillisecond);

// The first keystroke after the index changed: the snapshot is new, its shelves are not.
void BM_TodayDraftsAfterAChange(benchmark::State& state)
{
    Bench& made = bench();
    const QDateTime before = kBase.addDays(1);
    for (auto _ : state) {
        state.PauseTiming();
        made.library.current = std::make_shared<IndexSnapshot>(*made.library.current);
        state.ResumeTiming();
        benchmark::DoNotOptimize(made.controller->allDrafts(std::nullopt, std::nullopt));
        benchmark::DoNotOptimize(made.controller->allDrafts(std::nullopt, before));
        benchmark::DoNotOptimize(made.controller->shelvesInAll(true));
    }
}
BENCHMARK(BM_TodayDraftsAfterAChange)->Unit(benchmark::kMillisecond);

// The drafts block alone, all projects.
void BM_TodayDraftsBlock(benchmark::State& state)
{
    Bench& made = bench();
    for (auto _ : state)
        benchmark::DoNotOptimize(made.controller->allDrafts(std::nullopt, std::nullopt));
}
BENCHMARK(BM_TodayDraftsBlock)->Unit(benchmark::kMillisecond);

// The same inside one project's folder.
void BM_TodayDraftsScoped(benchmark::State& state)
{
    Bench& made = bench();
    const RootPath project{QStringLiteral("R2"), QStringLiteral("projects/p7")};
    for (auto _ : state)
        benchmark::DoNotOptimize(made.controller->allDrafts(project, std::nullopt));
}
BENCHMARK(BM_TodayDraftsScoped)->Unit(benchmark::kMillisecond);

// What one keystroke of the Posts tab's search asks of the shelves.
void BM_ShelvesInAllPerKeystroke(benchmark::State& state)
{
    Bench& made = bench();
    for (auto _ : state) benchmark::DoNotOptimize(made.controller->shelvesInAll(true));
    state.counters["shelves"] = double(made.controller->shelvesInAll(true).size());
}
BENCHMARK(BM_ShelvesInAllPerKeystroke)->Unit(benchmark::kMillisecond);

// A keystroke of the Posts list's search as its shelf cards take it: the shelves, then what
// each card shows of its shelf for the query (its sections, its "More" link, its empty line).
void BM_ShelfCardsPerKeystroke(benchmark::State& state)
{
    Bench& made = bench();
    const QStringList typed{QStringLiteral("d"), QStringLiteral("do"), QStringLiteral("doc"),
                            QStringLiteral("document 1"), QStringLiteral("document 12")};
    qsizetype at = 0;
    size_t sections = 0;
    for (auto _ : state) {
        const QString& query = typed[at++ % typed.size()];
        sections = 0;
        for (const PostsController::Shelf& shelf : made.controller->shelvesInAll(true))
            sections += ShelfCard::plan(shelf, PanelState::PostsShow::both, query, false,
                                        made.controller->calendar())
                            .sections.size();
        benchmark::DoNotOptimize(sections);
    }
    state.counters["sections"] = double(sections);
}
BENCHMARK(BM_ShelfCardsPerKeystroke)->Unit(benchmark::kMillisecond);

// Both, as a keystroke with the Today page and the Posts tab both drawn asks them.
void BM_DraftsAndShelvesPerKeystroke(benchmark::State& state)
{
    Bench& made = bench();
    const QDateTime before = kBase.addDays(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(made.controller->allDrafts(std::nullopt, std::nullopt));
        benchmark::DoNotOptimize(made.controller->allDrafts(std::nullopt, before));
        benchmark::DoNotOptimize(made.controller->shelvesInAll(true));
    }
}
BENCHMARK(BM_DraftsAndShelvesPerKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks<QCoreApplication>(argc, argv);
}
