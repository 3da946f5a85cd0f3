// Building a snapshot's caches for a large index: 50,000 items in 10,000 files, 500 projects
// and 25 sites. warm() runs with a search-field builder that prepares each item's haystack
// the way the task lists do (the item's search fields, folded); the project order keeps the
// projects as they are.
#include "Snapshot/IndexSnapshot.h"
#include "Snapshot/WrittenDocs.h"

#include <benchmark/benchmark.h>

#include <QString>

using namespace quorlen;

namespace {

const QStringList words{"release", "invoice", "garden", "backup", "refactor", "meeting",
                        "draft",   "deploy",  "review", "budget", "printer",  "holiday"};

IndexSnapshot makeSnapshot()
{
    IndexSnapshot snapshot;
    std::vector<ProjectInfo> projects;
    QHash<QString, TagLink> links;
    for (int p = 0; p < 500; ++p) {
        ProjectInfo info;
        info.ref = {QStringLiteral("R%1").arg(p % 5), QStringLiteral("projects/p%1").arg(p)};
        info.project = Project(QStringLiteral("Project %1").arg(p), info.ref.path,
                               {p % 3 ? Project::Signal::git : Project::Signal::vault});
        links.insert(QStringLiteral("p%1").arg(p), TagLink{TagLink::Matched{info.ref}});
        projects.push_back(std::move(info));
    }
    std::vector<IndexedItem> items;
    items.reserve(50'000);
    std::vector<MarkdownFile> markdown;
    const QDateTime base(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    for (int f = 0; f < 10'000; ++f) {
        const int p = f % 500;
        const RootPath file{QStringLiteral("R%1").arg(p % 5),
                            QStringLiteral("projects/p%1/notes/f%2.md").arg(p).arg(f)};
        markdown.push_back({file, base.addSecs(f), std::nullopt});
        for (int i = 0; i < 5; ++i) {
            IndexedItem indexed;
            indexed.root = file.root;
            indexed.project = RootPath{file.root, QStringLiteral("projects/p%1").arg(p)};
            indexed.item.path = file.path;
            indexed.item.line = i;
            indexed.item.text = QStringLiteral("- [ ] %1 the %2 for @ann #p%3")
                                    .arg(words[(f + i) % words.size()], words[(f * 7 + i) % 12])
                                    .arg((f + i * 13) % 500);
            indexed.item.tags.push_back(Tag{QStringLiteral("p%1").arg((f + i * 13) % 500), {}});
            if (i == 0) indexed.item.tags.push_back(Tag{QStringLiteral("focus"), {}});
            items.push_back(std::move(indexed));
        }
    }
    std::vector<HugoSite> sites;
    for (int s = 0; s < 25; ++s) {
        HugoSite site;
        site.ref = {QStringLiteral("R%1").arg(s % 5), QStringLiteral("sites/s%1").arg(s)};
        for (int n = 0; n < 40; ++n) {
            Post post;
            post.file = {site.ref.root, site.ref.path + QStringLiteral("/content/%1.md").arg(n)};
            post.title = QStringLiteral("Post %1").arg(n);
            site.posts.push_back(std::move(post));
        }
        sites.push_back(std::move(site));
    }
    snapshot.setProjects(std::move(projects));
    snapshot.setTagLinks(std::move(links));
    snapshot.setItems(std::move(items));
    snapshot.setMarkdown(std::move(markdown));
    snapshot.setSites(std::move(sites));
    return snapshot;
}

const IndexSnapshot& fixture()
{
    static const IndexSnapshot snapshot = makeSnapshot();
    return snapshot;
}

std::vector<TaskListSearchEntry> searchFields(const std::vector<IndexedItem>& items)
{
    std::vector<TaskListSearchEntry> entries;
    entries.reserve(items.size());
    for (qsizetype i = 0; i < qsizetype(items.size()); ++i) {
        const IndexedItem& indexed = items[size_t(i)];
        entries.push_back({{{indexed.root, indexed.item.path}, indexed.item.line},
                           i,
                           SearchQuery::haystack(SearchQuery::fields(indexed.item.text))});
    }
    return entries;
}

const IndexSnapshot::TaskListBuilders builders{
    &searchFields, [](const IndexSnapshot& snapshot) -> const std::vector<ProjectInfo>& {
        return snapshot.ordered([](const std::vector<ProjectInfo>& projects) { return projects; });
    }};

// A fresh copy of the snapshot's data with empty caches.
IndexSnapshot freshCopy()
{
    IndexSnapshot copy = fixture();
    copy.setItems(fixture().items());
    copy.setProjects(fixture().projects());
    copy.setSites(fixture().sites());
    copy.setMarkdown(fixture().markdown());
    return copy;
}

void BM_Warm(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        IndexSnapshot copy = freshCopy();
        state.ResumeTiming();
        copy.warm(builders);
        benchmark::DoNotOptimize(copy.built());
    }
}
BENCHMARK(BM_Warm)->Unit(benchmark::kMillisecond);

template <class Read>
void cache(benchmark::State& state, Read read)
{
    for (auto _ : state) {
        state.PauseTiming();
        IndexSnapshot copy = freshCopy();
        state.ResumeTiming();
        read(copy);
    }
}

void BM_ByProject(benchmark::State& state)
{
    cache(state, [](const IndexSnapshot& s) { benchmark::DoNotOptimize(s.items(RootPath{})); });
}
BENCHMARK(BM_ByProject)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state)
{
    cache(state,
          [](const IndexSnapshot& s) { benchmark::DoNotOptimize(s.searchFields(&searchFields)); });
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

void BM_Ordered(benchmark::State& state)
{
    cache(state, [](const IndexSnapshot& s) { benchmark::DoNotOptimize(builders.projects(s)); });
}
BENCHMARK(BM_Ordered)->Unit(benchmark::kMillisecond);

void BM_Writing(benchmark::State& state)
{
    cache(state, [](const IndexSnapshot& s) { benchmark::DoNotOptimize(Writing::all(s)); });
}
BENCHMARK(BM_Writing)->Unit(benchmark::kMillisecond);

void BM_PostsByFile(benchmark::State& state)
{
    cache(state, [](const IndexSnapshot& s) { benchmark::DoNotOptimize(s.post(RootPath{})); });
}
BENCHMARK(BM_PostsByFile)->Unit(benchmark::kMillisecond);

void BM_OpenFocus(benchmark::State& state)
{
    cache(state, [](const IndexSnapshot& s) { benchmark::DoNotOptimize(s.openFocusItems()); });
}
BENCHMARK(BM_OpenFocus)->Unit(benchmark::kMillisecond);

// Typing a 12-letter query letter by letter on a warmed snapshot with a fresh memo: the time
// per keystroke is the reported time divided by 12.
void BM_TypingTwelveLetters(benchmark::State& state)
{
    const QString query = QStringLiteral("refactor the");
    for (auto _ : state) {
        state.PauseTiming();
        IndexSnapshot copy = freshCopy();
        copy.warm(builders);
        state.ResumeTiming();
        for (qsizetype n = 1; n <= 12; ++n)
            benchmark::DoNotOptimize(copy.searchHits(SearchQuery(query.first(n)), &searchFields));
    }
    state.counters["per_keystroke_ms"] = benchmark::Counter(
        double(state.iterations()) * 12, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypingTwelveLetters)->Unit(benchmark::kMillisecond);

}  // namespace
