// Whether the Clipboard tab's image tiles offer saving into a post, as every redraw asks: 20
// image copies over 10 sites of 5,000 posts each (one in ten a draft). The drafts are worked
// out once per snapshot and scope; a new snapshot pays for them once.
#include "QtBenchMain.h"

#include "Clipboard/ClipboardController.h"
#include "Model/Clock.h"
#include "Snapshot/IndexSnapshot.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QTemporaryDir>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

class BenchClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC); }
};

// Always empty and unchanging: the controller needs a clipboard to be constructed, while the
// tiles' entries are made by hand in Tiles, so no copy has to pass through here.
class MemoryClipboard final : public Platform::Clipboard {
public:
    int changeCount() const override { return 0; }
    Access access() const override { return Access::alwaysAllow; }
    bool readsNeedFocus() const override { return false; }
    QStringList types() const override { return {}; }
    QByteArray data(const QString&) const override { return {}; }
    bool isOwn() const override { return false; }
    int write(std::unique_ptr<QMimeData>) override { return 0; }
    int put(std::unique_ptr<QMimeData>) override { return 0; }
};

std::shared_ptr<IndexSnapshot> sites()
{
    std::vector<HugoSite> made;
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    for (int s = 0; s < 10; ++s) {
        HugoSite site;
        site.ref = RootPath{u"r%1"_s.arg(s), u"site"_s};
        site.name = u"Site %1"_s.arg(s);
        for (int p = 0; p < 5000; ++p) {
            Post post;
            post.file = RootPath{site.ref.root, u"site/content/posts/post-%1.md"_s.arg(p)};
            post.title = u"Post %1"_s.arg(p);
            // Posts 0, 10, 20 and so on are drafts: 500 in each site, 5,000 over the ten.
            post.isDraft = p % 10 == 0;
            // 7919 shares no factor with 5000, so the posts of a site get 5,000 different hours in
            // scrambled order: post 1 lands on hour 2919, post 2 on hour 838.
            post.modified = start.addSecs(3600 * ((p * 7919) % 5000));
            site.posts.push_back(std::move(post));
        }
        made.push_back(std::move(site));
    }
    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setSites(std::move(made));
    return snapshot;
}

// Members are initialised in the order they are declared, and the controller's initialiser uses
// dir, clipboard and clock, so those three must stay above it.
struct Tiles {
    QTemporaryDir dir;
    MemoryClipboard clipboard;
    BenchClock clock;
    ClipboardController controller{clipboard, clock, ClipImageStore(dir.filePath("images"))};
    std::shared_ptr<IndexSnapshot> snapshot = sites();
    std::vector<ClipboardEntry> entries;
    std::optional<RootPath> scope = RootPath{u"r3"_s, QString()};

    Tiles()
    {
        // Reads the member at each call instead of keeping a copy, so assigning to snapshot is
        // enough to show the controller a new index.
        controller.snapshot = [this] { return std::shared_ptr<const IndexSnapshot>(snapshot); };
        for (int i = 0; i < 20; ++i) {
            ClipImage image;
            image.type = u"png"_s;
            image.pixels = QSize(800, 600);
            entries.push_back(ClipboardEntry::make(ClipMedia(image), u"image %1"_s.arg(i),
                                                   clock.now(), std::nullopt));
        }
    }
    // Returns the number of offers so that the benchmarks have a result that depends on every
    // call.
    int redraw()
    {
        int offered = 0;
        for (const ClipboardEntry& entry : entries)
            offered += controller.offersSaveToPost(entry, scope) ? 1 : 0;
        return offered;
    }
};

void BM_OffersSaveToPostRedraw(benchmark::State& state)
{
    Tiles tiles;
    // This first redraw pays for working out the drafts, so the loop times only redraws that find
    // them ready.
    tiles.redraw();
    for (auto _ : state) benchmark::DoNotOptimize(tiles.redraw());
}
BENCHMARK(BM_OffersSaveToPostRedraw)->Unit(benchmark::kMillisecond);

// The first redraw after the index changed: the drafts are worked out again.
void BM_OffersSaveToPostNewSnapshot(benchmark::State& state)
{
    Tiles tiles;
    for (auto _ : state) {
        state.PauseTiming();
        // The copy holds the same sites but is a different object: it is complete before the old
        // one is let go, so the two can't share an address.
        tiles.snapshot = std::make_shared<IndexSnapshot>(*tiles.snapshot);
        state.ResumeTiming();
        benchmark::DoNotOptimize(tiles.redraw());
    }
}
BENCHMARK(BM_OffersSaveToPostNewSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks<QCoreApplication>(argc, argv);
}
