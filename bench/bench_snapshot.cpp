// Building a snapshot's caches for a large index: 50,000 items in 10,000 files, 500 projects
// and 25 sites. warm() runs with a search-field builder that prepares each item's haystack
// the way the task lists do (the item's search fields, folded); the project order keeps the
// projects as they are.
#include "Snapshot/IndexSnapshot.h"
#include "Snapshot/WrittenDocs.h"
#include "TaskList/TaskList.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <algorithm>
#include <memory>
#include <optional>

using namespace quorlen;

namespace {

// Every iteration makes a fresh copy of the whole index while the timer is paused, so the
// benchmarks run a fixed number of iterations (repeat with --benchmark_repetitions).
constexpr benchmark::IterationCount iterations = 10;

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

std::vector<TaskListSearchEntry> searchFields(const SnapshotItems& items)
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
    copy.setItems(fixture().items().toVector());
    copy.setProjects(fixture().projects());
    copy.setSites(fixture().sites());
    copy.setMarkdown(fixture().markdown());
    return copy;
}

// Each iteration times only the building: the previous copy is released, and the next one
// made, while the timer is paused (the last one after the timed loop).
void BM_Warm(benchmark::State& state)
{
    std::optional<IndexSnapshot> copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy.reset();
        copy.emplace(freshCopy());
        state.ResumeTiming();
        copy->warm(builders);
        benchmark::DoNotOptimize(copy->built());
    }
}
BENCHMARK(BM_Warm)->Unit(benchmark::kMillisecond)->Iterations(iterations);

template <class Read>
void cache(benchmark::State& state, Read read)
{
    std::optional<IndexSnapshot> copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy.reset();
        copy.emplace(freshCopy());
        state.ResumeTiming();
        read(*copy);
    }
}

void BM_ByProject(benchmark::State& state)
{
    cache(state, [](const IndexSnapshot& s) { benchmark::DoNotOptimize(s.items(RootPath{})); });
}
BENCHMARK(BM_ByProject)->Unit(benchmark::kMillisecond)->Iterations(iterations);

void BM_Search(benchmark::State& state)
{
    cache(state,
          [](const IndexSnapshot& s) { benchmark::DoNotOptimize(s.searchFields(&searchFields)); });
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond)->Iterations(iterations);

void BM_Ordered(benchmark::State& state)
{
    cache(state, [](const IndexSnapshot& s) { benchmark::DoNotOptimize(builders.projects(s)); });
}
BENCHMARK(BM_Ordered)->Unit(benchmark::kMillisecond)->Iterations(iterations);

void BM_Writing(benchmark::State& state)
{
    cache(state, [](const IndexSnapshot& s) { benchmark::DoNotOptimize(Writing::all(s)); });
}
BENCHMARK(BM_Writing)->Unit(benchmark::kMillisecond)->Iterations(iterations);

void BM_PostsByFile(benchmark::State& state)
{
    cache(state, [](const IndexSnapshot& s) { benchmark::DoNotOptimize(s.post(RootPath{})); });
}
BENCHMARK(BM_PostsByFile)->Unit(benchmark::kMillisecond)->Iterations(iterations);

void BM_OpenFocus(benchmark::State& state)
{
    cache(state, [](const IndexSnapshot& s) { benchmark::DoNotOptimize(s.openFocusItems()); });
}
BENCHMARK(BM_OpenFocus)->Unit(benchmark::kMillisecond)->Iterations(iterations);

// The snapshot after one file gained an item, following the previous one: warm() with the task
// lists' own builders carries every cache over and reads only that file's items. The items and
// Markdown files are listed file by file in (root, path) order, as the index gives them.
void BM_WarmFollowingOneChangedFile(benchmark::State& state)
{
    std::vector<IndexedItem> items = fixture().items().toVector();
    std::stable_sort(items.begin(), items.end(), [](const IndexedItem& a, const IndexedItem& b) {
        return RootPath{a.root, a.item.path} < RootPath{b.root, b.item.path};
    });
    std::vector<MarkdownFile> markdown(fixture().markdown().begin(), fixture().markdown().end());
    std::sort(markdown.begin(), markdown.end(),
              [](const MarkdownFile& a, const MarkdownFile& b) { return a.file < b.file; });
    const auto made = [&](std::vector<IndexedItem> list) {
        auto snapshot = std::make_shared<IndexSnapshot>(fixture());
        snapshot->setItems(std::move(list));
        snapshot->setProjects(fixture().projects());
        snapshot->setSites(fixture().sites());
        snapshot->setMarkdown(markdown, true);
        return snapshot;
    };
    std::shared_ptr<IndexSnapshot> previous = made(items);
    previous->warm(TaskList::builders());
    std::shared_ptr<IndexSnapshot> next;
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        next.reset();
        // One file in the middle gains a line.
        std::vector<IndexedItem> changed = items;
        const size_t at = items.size() / 2 + size_t(edit++) * 5;
        IndexedItem added = changed[at];
        added.item.line = 1000 + edit;
        added.item.text = QStringLiteral("- [ ] added line %1 #focus").arg(edit);
        changed.insert(changed.begin() + qsizetype(at) + 1, added);
        next = made(std::move(changed));
        next->follow(previous, {RootPath{added.root, added.item.path}});
        state.ResumeTiming();
        next->warm(TaskList::builders());
        benchmark::DoNotOptimize(next->built());
    }
}
BENCHMARK(BM_WarmFollowingOneChangedFile)->Unit(benchmark::kMillisecond)->Iterations(iterations);

// Typing a 12-letter query letter by letter on a warmed snapshot with a fresh memo: the time
// per keystroke is the reported time divided by 12.
void BM_TypingTwelveLetters(benchmark::State& state)
{
    const QString query = QStringLiteral("refactor the");
    std::optional<IndexSnapshot> copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy.reset();
        copy.emplace(freshCopy());
        copy->warm(builders);
        state.ResumeTiming();
        for (qsizetype n = 1; n <= 12; ++n)
            benchmark::DoNotOptimize(copy->searchHits(SearchQuery(query.first(n)), &searchFields));
    }
    state.counters["per_keystroke_ms"] = benchmark::Counter(
        double(state.iterations()) * 12, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypingTwelveLetters)->Unit(benchmark::kMillisecond)->Iterations(iterations);

}  // namespace
