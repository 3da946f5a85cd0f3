// The Posts tab's list of all sites as it is drawn: the whole-library entries and, for each site,
// the card's sections (live drafts, drafts, the first published posts and "More"), over 50 sites
// of 2,000 posts each, every tenth a draft, without and with a search. The controller keeps
// each site's prepared search texts between draws, as it does in the app.
#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "Panel/PanelState.h"
#include "Posts/PostsController.h"
#include "Posts/PostsEntries.h"
#include "Posts/SiteCardBuilt.h"
#include "Posts/SiteCardModel.h"
#include "Snapshot/IndexSnapshot.h"
#include "TimerSource.h"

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

// The controller and panel state that draw() reads, with what they are built on. The state is
// declared after the controller and the timers, so it is destroyed before both, and the temporary
// folder goes last. Unlike the fakes-only setup, the constructor also fills the library, so a
// finished Bench is ready to draw.
struct Bench {
    QTemporaryDir data;
    BenchLibrary library;
    BenchTasks tasks;
    BenchPreview preview;
    EventLoopTimers timers;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<QSettings> defaults;
    std::unique_ptr<PostsController> controller;
    std::unique_ptr<PanelState> state;

    Bench()
    {
        library.base = data.path();
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(
                JsonSettingsFormat::open(data.filePath(QStringLiteral("p.json")))),
            Preferences::System{});
        defaults.reset(JsonSettingsFormat::open(data.filePath(QStringLiteral("s.json"))));
        controller =
            std::make_unique<PostsController>(library, tasks, *preferences, *defaults, preview,
                                              Clock::system(), PostsController::System{});
        state = std::make_unique<PanelState>(std::unique_ptr<QSettings>(JsonSettingsFormat::open(
                                                 data.filePath(QStringLiteral("panel.json")))),
                                             timers);
        std::vector<HugoSite> sites;
        for (int s = 0; s < 50; ++s) {
            HugoSite site;
            site.ref = RootPath{QStringLiteral("r"), QStringLiteral("site-%1").arg(s)};
            site.name = QStringLiteral("Site %1").arg(s);
            for (int p = 0; p < 2000; ++p) {
                Post post;
                post.file = RootPath{QStringLiteral("r"),
                                     site.ref.path + QStringLiteral("/content/p-%1.md").arg(p)};
                post.title = QStringLiteral("A post about topic %1 number %2").arg(p % 37).arg(p);
                // 200 drafts and 1,800 published posts per site.
                post.isDraft = p % 10 == 0;
                post.section = QStringLiteral("posts");
                post.pagePath = QStringLiteral("/posts/p-%1/").arg(p);
                // Each run of 200 posts shares one date, from 2024 for p below 200 down to 2015
                // for p from 1,800, so a site's posts are listed newest first.
                post.date = QDateTime(QDate(2024 - p / 200, 1, 1), QTime(12, 0), QTimeZone::utc());
                site.posts.push_back(std::move(post));
            }
            sites.push_back(std::move(site));
        }
        auto snapshot = std::make_shared<IndexSnapshot>();
        snapshot->setSites(std::move(sites));
        library.current = snapshot;
    }
};

// Both benchmarks share this one instance, and with it the query in its panel state. Each must
// therefore set the query it needs before drawing.
Bench& bench()
{
    static Bench made;
    return made;
}

// What the list of all sites works out for one draw.
qsizetype draw(Bench& made)
{
    qsizetype rows = 0;
    const std::vector<PostsEntries::Entry> entries =
        PostsEntries::allEntries(*made.controller, *made.state);
    // Made once per draw. The query in it is also the one given to matching() below, so a card's
    // posts and its sections follow the same search.
    const SiteCardModel::Input input{made.state->postsShow(), made.state->query(), false, false};
    for (const PostsEntries::Entry& entry : entries) {
        // The whole-library entries are passed over here, and entry.site is read only after this
        // check.
        if (entry.kind != PostsEntries::Entry::Kind::site) continue;
        const HugoSite& site = *entry.site;
        SiteCardBuilt& built = SiteCardBuilt::of(*made.controller);
        // Read once per site and captured by the callback, so every draft of the card is judged
        // against the same count.
        const int changes = made.controller->builtChanges(site);
        const SiteCardModel::Sections sections = SiteCardModel::sections(
            made.controller->matching(site, input.query), input,
            [&](const Post& draft) { return built.built(draft, site, changes); });
        // The sum uses all three lists and is returned, so the benchmarks have a result to hand to
        // DoNotOptimize.
        rows += qsizetype(sections.liveDrafts.size() + sections.drafts.size() +
                          sections.published.size());
    }
    return rows;
}

void BM_AllSitesList(benchmark::State& state)
{
    Bench& made = bench();
    made.state->setQuery(QString());
    // An untimed draw first, so the loop measures a redraw and not the work that is kept after the
    // first one.
    draw(made);
    for (auto _ : state) benchmark::DoNotOptimize(draw(made));
}
BENCHMARK(BM_AllSitesList)->Unit(benchmark::kMillisecond);

void BM_AllSitesListSearching(benchmark::State& state)
{
    Bench& made = bench();
    // This text is in the titles of topic 3 and topics 30 to 36, which is 432 of the 2,000 posts
    // in each site.
    made.state->setQuery(QStringLiteral("topic 3"));
    draw(made);
    for (auto _ : state) benchmark::DoNotOptimize(draw(made));
    // The Bench outlives this benchmark, so the query is cleared for whoever draws next.
    made.state->setQuery(QString());
}
BENCHMARK(BM_AllSitesListSearching)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks<QCoreApplication>(argc, argv);
}
