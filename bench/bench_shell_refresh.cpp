// The shell's work on each new snapshot (the folders of the sites whose previews may go on, and
// the tray's #p0 texts) for 50,000 items in 100 watched folders with 200 sites. Each run gets a
// new snapshot, warmed as the index warms every snapshot before it publishes it, so no cache
// of an earlier refresh helps.
#include "Shell/P0Texts.h"
#include "Shell/ShellRefresh.h"
#include "Snapshot/IndexSnapshot.h"
#include "Tags/TagExtractor.h"
#include "TaskList/TaskList.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTimeZone>
#include <QUrl>

using namespace quorlen;

namespace {

// Earlier than the 2026-04-01 that makeCorpus() writes into its snooze tags, so those dates still
// lie ahead. Moving this past that day would change what the items mean.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return kNow; }
};
const FixedClock kClock;

struct Corpus {
    std::vector<RootInfo> roots;
    std::vector<HugoSite> sites;
    std::vector<IndexedItem> items;
    QHash<QString, QUrl> urls;
};

Corpus makeCorpus()
{
    Corpus corpus;
    for (int r = 0; r < 100; ++r) {
        RootInfo root;
        root.id = QStringLiteral("R%1").arg(r);
        root.url = QUrl::fromLocalFile(QStringLiteral("/home/me/folder%1").arg(r));
        // The same address as in roots, keyed by id for the url lookups of the benchmarks.
        corpus.urls.insert(root.id, root.url);
        corpus.roots.push_back(root);
    }
    for (int s = 0; s < 200; ++s) {
        HugoSite site;
        // Sites s and s + 100 share a watched folder. Every third site has an empty path, but
        // never both of a pair: site 0 has none in R0, while site 100 is at sites/s100.
        site.ref = {QStringLiteral("R%1").arg(s % 100),
                    s % 3 == 0 ? QString() : QStringLiteral("sites/s%1").arg(s)};
        site.name = QStringLiteral("Site %1").arg(s);
        corpus.sites.push_back(site);
    }
    corpus.items.reserve(50'000);
    for (int n = 0; n < 50'000; ++n) {
        IndexedItem indexed;
        // Root and path advance at different rates: items 0 to 4 all get notes/f0.md, but in R0 to
        // R4. No two items therefore share both root and path.
        indexed.root = QStringLiteral("R%1").arg(n % 100);
        Item& item = indexed.item;
        item.path = QStringLiteral("notes/f%1.md").arg(n / 5);
        item.line = n % 5;
        item.form = ItemForm::checkbox;
        item.source = ItemSource::taggedLine();
        // The idea test comes first and wins where both apply: item 23 is a bug, but item 253,
        // divisible by 11 and 23, is an idea.
        item.kind = n % 11 == 0 ? ItemKind::idea : (n % 23 == 0 ? ItemKind::bug : ItemKind::todo);
        QString text = QStringLiteral("ship the release number %1").arg(n);
        if (n % 40 == 0) text += QStringLiteral(" #p0");
        // This can add #p0 as well, when n is also divisible by 5: item 85 gets its only #p0 here,
        // item 34 gets #p4, and item 680 carries #p0 twice, once from each line.
        if (n % 17 == 0) text += QStringLiteral(" #p%1").arg(n % 5);
        if (n % 97 == 0) text += QStringLiteral(" #snooze/2026-04-01");
        item.text = QStringLiteral("- [ ] ") + text;
        // Has to follow the lines that append to text, or the tag list would lack what the text
        // shows.
        item.tags = TagExtractor::tags(text);
        item.anchor.path = item.path;
        item.anchor.text = text;
        // Cuts across the tags above, so some #p0 items are done, such as item 360.
        if (n % 9 == 0) item.status = ItemStatus::done;
        corpus.items.push_back(std::move(indexed));
    }
    return corpus;
}

// Built once and shared by both benchmarks; callers get a const reference, so a run can't alter
// what the next one starts from.
const Corpus& corpus()
{
    static const Corpus made = makeCorpus();
    return made;
}

void BM_RefreshCallback(benchmark::State& state)
{
    const Corpus& from = corpus();
    const Calendar calendar(QTimeZone::utc());
    // The return type is spelled out because the two branches return different types, which the
    // compiler would not reconcile by itself.
    auto url = [&from](const QString& root) -> std::optional<QUrl> {
        const auto found = from.urls.find(root);
        if (found == from.urls.end()) return std::nullopt;
        return *found;
    };
    qsizetype p0 = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto snapshot = std::make_shared<IndexSnapshot>();
        snapshot->setRoots(from.roots);
        snapshot->setSites(from.sites);
        snapshot->setItems(from.items);
        snapshot->warm(TaskList::builders());
        state.ResumeTiming();
        const ShellRefresh refresh = ShellRefresh::of(*snapshot, url, kClock, calendar);
        p0 = refresh.p0.count;
        benchmark::DoNotOptimize(refresh);
        state.PauseTiming();
        // Releases the snapshot while the timer is paused. Left to the end of the body, freeing it
        // would count as refresh time.
        snapshot.reset();
        state.ResumeTiming();
    }
    state.counters["p0"] = double(p0);
}
// Each run pays for a new, warmed snapshot outside the timing: a fixed count keeps it short.
BENCHMARK(BM_RefreshCallback)->Iterations(40)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The two halves apart, on one warmed snapshot.
void BM_Halves(benchmark::State& state)
{
    const Corpus& from = corpus();
    const Calendar calendar(QTimeZone::utc());
    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setRoots(from.roots);
    snapshot->setSites(from.sites);
    snapshot->setItems(from.items);
    snapshot->warm(TaskList::builders());
    auto url = [&from](const QString& root) -> std::optional<QUrl> {
        // A root that isn't in the table gives an empty QUrl here, not nullopt as in
        // BM_RefreshCallback.
        return from.urls.value(root);
    };
    if (state.range(0) == 0) {
        for (auto _ : state) benchmark::DoNotOptimize(P0Texts::of(*snapshot, kClock, calendar));
    } else {
        // Holding the sites but no items, this snapshot leaves ShellRefresh::of with the site half
        // of its work.
        IndexSnapshot empty;
        empty.setSites(from.sites);
        for (auto _ : state)
            benchmark::DoNotOptimize(ShellRefresh::of(empty, url, kClock, calendar));
    }
}
// Argument 0 times the #p0 texts and argument 1 the sites.
BENCHMARK(BM_Halves)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
