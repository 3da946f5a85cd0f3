// Building task lists over a large index: 50,000 items in 10,000 files of 200 projects, with 100
// focus files and 100 focused headings, some recent, done, prioritised and #focus items. The
// first build after a new snapshot is published (warmed, as the index does before it publishes
// one; the build then fills the snapshot's placement) is measured apart from the later builds on
// the same snapshot, and the warming with the task lists' builders apart from both.
#include "Snapshot/IndexSnapshot.h"
#include "Tags/TagExtractor.h"
#include "TaskList/TaskList.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTimeZone>
#include <QUrl>

using namespace quorlen;

namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return kNow; }
};
const FixedClock kClock;

const QStringList words{"release", "invoice", "garden", "backup", "refactor", "meeting",
                        "draft",   "deploy",  "review", "budget", "printer",  "holiday"};

struct Corpus {
    std::vector<RootInfo> roots;
    std::vector<ProjectInfo> projects;
    QHash<QString, TagLink> links;
    std::vector<IndexedItem> items;
    QHash<RootPath, QDateTime> changed;
    QHash<RootPath, qint64> focusFiles;
    QHash<RootPath, IndexSnapshot::FileHeadings> headings;
};

Corpus makeCorpus()
{
    Corpus corpus;
    for (int r = 0; r < 5; ++r) {
        RootInfo root;
        root.id = QStringLiteral("R%1").arg(r);
        root.url = QUrl::fromLocalFile(QStringLiteral("/home/me/root%1").arg(r));
        corpus.roots.push_back(root);
    }
    for (int p = 0; p < 200; ++p) {
        ProjectInfo info;
        info.ref = {QStringLiteral("R%1").arg(p % 5), QStringLiteral("projects/p%1").arg(p)};
        info.project =
            Project(QStringLiteral("Project %1").arg(p), info.ref.path, {Project::Signal::git});
        corpus.links.insert(QStringLiteral("p%1").arg(p), TagLink{TagLink::Matched{info.ref}});
        corpus.projects.push_back(std::move(info));
    }
    corpus.links.insert(QStringLiteral("errands"), TagLink{TagLink::Unlinked{}});
    corpus.items.reserve(50'000);
    for (int f = 0; f < 10'000; ++f) {
        const int p = f % 200;
        // One file in forty lies outside every project.
        const bool loose = f % 40 == 39;
        const RootPath file{QStringLiteral("R%1").arg(p % 5),
                            loose ? QStringLiteral("inbox/f%1.md").arg(f)
                                  : QStringLiteral("projects/p%1/notes/f%2.md").arg(p).arg(f)};
        corpus.changed.insert(file, kNow.addSecs(-qint64(f) * 97));
        if (f % 100 == 7) corpus.focusFiles.insert(file, 1);
        if (f % 100 == 13)
            corpus.headings.insert(file,
                                   {SectionFocus::Heading{0, 2, QStringLiteral("Now"), true, 6}});
        for (int i = 1; i <= 5; ++i) {
            const int n = f * 5 + i;
            IndexedItem indexed;
            indexed.root = file.root;
            if (!loose)
                indexed.project = RootPath{file.root, QStringLiteral("projects/p%1").arg(p)};
            Item& item = indexed.item;
            item.path = file.path;
            item.line = i;
            item.form = ItemForm::checkbox;
            item.source = ItemSource::taggedLine();
            item.kind = n % 11 == 0 ? ItemKind::idea : ItemKind::todo;
            QString text = words[n % 12] + QStringLiteral(" the ") + words[(n / 12) % 12];
            if (n % 17 == 0) text += QStringLiteral(" #p%1").arg(n % 5);
            if (n % 500 == 3) text += QStringLiteral(" #focus");
            if (n % 13 == 0) text += QStringLiteral(" #p%1").arg((n / 13) % 200);
            if (loose && n % 3 == 0) text += QStringLiteral(" #errands");
            if (n % 97 == 0) text += QStringLiteral(" #snooze/2026-04-01");
            item.text = QStringLiteral("- [ ] ") + text;
            item.tags = TagExtractor::tags(text);
            item.anchor.path = item.path;
            item.anchor.text = text;
            if (n % 9 == 0) {
                item.status = ItemStatus::done;
                indexed.doneSince = kNow.addSecs(-qint64(n % 4000));
            }
            if (n % 7 == 0) indexed.openSince = kNow.addSecs(-qint64(n % 300'000));
            corpus.items.push_back(std::move(indexed));
        }
    }
    return corpus;
}

const Corpus& corpus()
{
    static const Corpus made = makeCorpus();
    return made;
}

// A new snapshot of the corpus: every cache empty.
IndexSnapshot freshSnapshot()
{
    const Corpus& from = corpus();
    IndexSnapshot snapshot;
    snapshot.setRoots(from.roots);
    snapshot.setProjects(from.projects);
    snapshot.setTagLinks(from.links);
    snapshot.setItems(from.items);
    snapshot.setChanged(from.changed);
    snapshot.setFocusFiles(from.focusFiles);
    snapshot.setHeadings(from.headings);
    return snapshot;
}

TaskList::Request request(TaskList::Scope scope)
{
    TaskList::Request made;
    made.scope = std::move(scope);
    made.tasks = true;
    made.ideas = true;
    made.now = kNow;
    made.calendar = Calendar(QTimeZone::utc());
    made.clock = &kClock;
    made.kept.p0s = true;
    return made;
}

TaskList::Request today()
{
    TaskList::Request made = request(TaskList::Scope::today());
    made.ideas = false;
    made.budget = TaskList::Budget::today();
    return made;
}

void run(benchmark::State& state, const TaskList::Request& made)
{
    const IndexSnapshot snapshot = freshSnapshot();
    benchmark::DoNotOptimize(TaskList::build(snapshot, made));  // the first build, not counted
    for (auto _ : state) benchmark::DoNotOptimize(TaskList::build(snapshot, made));
}

void firstBuild(benchmark::State& state, const TaskList::Request& made)
{
    for (auto _ : state) {
        state.PauseTiming();
        IndexSnapshot snapshot = freshSnapshot();
        snapshot.warm(TaskList::builders());
        state.ResumeTiming();
        benchmark::DoNotOptimize(TaskList::build(snapshot, made));
        state.PauseTiming();
        snapshot = IndexSnapshot();
        state.ResumeTiming();
    }
}

void BM_Warm(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        IndexSnapshot snapshot = freshSnapshot();
        state.ResumeTiming();
        snapshot.warm(TaskList::builders());
        state.PauseTiming();
        snapshot = IndexSnapshot();
        state.ResumeTiming();
    }
}

void BM_FirstBuild_Today(benchmark::State& state)
{
    firstBuild(state, today());
}
void BM_FirstBuild_All(benchmark::State& state)
{
    firstBuild(state, request(TaskList::Scope::all()));
}
void BM_FirstBuild_Search(benchmark::State& state)
{
    TaskList::Request made = today();
    made.search = SearchQuery(u"garden");
    firstBuild(state, made);
}

void BM_Today(benchmark::State& state)
{
    run(state, today());
}
void BM_All(benchmark::State& state)
{
    run(state, request(TaskList::Scope::all()));
}
void BM_Project(benchmark::State& state)
{
    run(state, request(TaskList::Scope::of({QStringLiteral("R1"), QStringLiteral("projects/p6")})));
}

// A search typed one letter at a time, each keystroke one build.
void BM_SearchWhileTyping(benchmark::State& state)
{
    const IndexSnapshot snapshot = freshSnapshot();
    benchmark::DoNotOptimize(TaskList::build(snapshot, today()));
    const QStringList typed{"g",      "ga",       "gar",       "gard",      "garde",
                            "garden", "garden t", "garden th", "garden the"};
    qsizetype at = 0;
    for (auto _ : state) {
        TaskList::Request made = today();
        made.search = SearchQuery(typed[at++ % typed.size()]);
        benchmark::DoNotOptimize(TaskList::build(snapshot, made));
    }
}

void BM_Pick(benchmark::State& state)
{
    const std::vector<TaskList::Pick> picks{TaskList::Pick::fresh(kNow.addDays(-1)),
                                            TaskList::Pick::stale(kNow.addDays(-14)),
                                            TaskList::Pick::waking(std::nullopt),
                                            TaskList::Pick::undated(kNow.addDays(-14), true),
                                            TaskList::Pick::top(),
                                            TaskList::Pick::unsnoozed(),
                                            TaskList::Pick::failed()};
    TaskList::Request made = today();
    made.pick = picks[size_t(state.range(0))];
    run(state, made);
}

}  // namespace

BENCHMARK(BM_Warm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstBuild_Today)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstBuild_All)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstBuild_Search)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Today)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Project)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWhileTyping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pick)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
