#include "FakeEngine.h"

#include "Model/Library.h"

#include "Support/FixedClock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kStart(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

IndexSettings settings()
{
    return IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {});
}

IndexedItem task(const QString& path, int line, const QString& text)
{
    IndexedItem made;
    made.root = u"w"_s;
    made.item.path = path;
    made.item.line = line;
    made.item.text = text;
    return made;
}

QStringList texts(const Library::Snapshot& snapshot)
{
    QStringList out;
    if (snapshot)
        for (const IndexedItem& item : snapshot->items()) out << item.item.text;
    return out;
}

struct Launched {
    QStringList shown;  // each published snapshot's item texts, in order
    std::vector<bool> firstPage;
    qint64 refreshes = 0;
};

}  // namespace

// The page kept beside the index is shown first and then replaced by the whole index's
// snapshot as the same refresh; without one, or when it comes after the whole index, the
// launch shows the whole index alone.
TEST(LibraryFirstPageTest, TheFirstPageIsShownFirstThenReplacedByTheWholeIndex)
{
    struct Case {
        const char* name;
        std::optional<std::vector<IndexedItem>> page;
        bool pageAfterWhole;
        QStringList shown;
        std::vector<bool> firstPage;
    };
    const std::vector<IndexedItem> whole{task(u"a.md"_s, 0, u"ship it"_s),
                                         task(u"b.md"_s, 3, u"write the notes"_s)};
    // A page that disagrees with the index: a line since changed.
    const std::vector<IndexedItem> stale{task(u"a.md"_s, 0, u"ship it soon"_s)};
    const std::vector<Case> cases{
        {"a kept page",
         stale,
         false,
         {u"ship it soon"_s, u"ship it|write the notes"_s},
         {true, false}},
        {"no page", std::nullopt, false, {u"ship it|write the notes"_s}, {false}},
        {"a page slower than the index", stale, true, {u"ship it|write the notes"_s}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        FixedClock clock{kStart};
        FakeEngine* engine = nullptr;
        Library library(
            LibraryPaths{data.path(), false}, clock,
            [&](const QString&, const IndexSettings&) -> Library::EngineResult {
                auto made = std::make_unique<FakeEngine>(clock);
                made->launched = {1, true};
                RootInfo root;
                root.id = u"w"_s;
                root.url = QUrl::fromLocalFile(data.path());
                made->roots = {root};
                made->items = whole;
                made->firstPageItems = c.page;
                made->holdFirstPage = c.pageAfterWhole;
                made->holdSnapshots = !c.pageAfterWhole;
                made->holdStart = true;
                engine = made.get();
                return made;
            },
            Library::System{});
        Launched seen;
        QObject::connect(&library, &Library::refreshed, [&](const Library::Snapshot& snapshot) {
            seen.shown << texts(snapshot).join(u'|');
            seen.firstPage.push_back(library.showsFirstPage());
        });
        library.start(settings());
        settle([&] { return engine && engine->snapshotsBuilt > 0; });
        drain();
        if (c.pageAfterWhole) {
            settle([&] { return library.snapshot() != nullptr; });
            engine->releaseFirstPage();
        } else {
            if (c.page) settle([&] { return library.snapshot() != nullptr; });
            EXPECT_EQ(library.catchingUp(), true);
            engine->release();
        }
        settle([&] {
            return !library.showsFirstPage() && !texts(library.snapshot()).isEmpty() &&
                   texts(library.snapshot()).size() == 2;
        });
        drain();
        EXPECT_EQ(seen.shown, c.shown);
        EXPECT_EQ(seen.firstPage, c.firstPage);
        EXPECT_EQ(engine->calls.count(u"firstPage"_s), 1);
        // The page and the whole index after it are one refresh.
        EXPECT_EQ(library.refreshes(), 1);
    }
}

// The page is kept from what the open folders gave: not before the folders are open, nor while
// the page itself is what is shown.
TEST(LibraryFirstPageTest, APageIsKeptOnlyOnceTheFoldersAreOpen)
{
    QTemporaryDir data;
    FixedClock clock{kStart};
    FakeEngine* engine = nullptr;
    Library library(
        LibraryPaths{data.path(), false}, clock,
        [&](const QString&, const IndexSettings&) -> Library::EngineResult {
            auto made = std::make_unique<FakeEngine>(clock);
            made->launched = {1, true};
            made->items = {task(u"a.md"_s, 0, u"ship it"_s)};
            made->firstPageItems = made->items;
            made->holdStart = true;
            engine = made.get();
            return made;
        },
        Library::System{});
    const std::vector<RootPath> files{RootPath{u"w"_s, u"a.md"_s}};
    library.start(settings());
    settle([&] { return library.snapshot() != nullptr && !library.showsFirstPage(); });
    library.keepFirstPage(files);
    EXPECT_TRUE(engine->keptFirstPages.empty()) << "the folders are still being opened";

    engine->releaseStart();
    settle([&] { return !library.catchingUp(); });
    library.keepFirstPage(files);
    ASSERT_EQ(engine->keptFirstPages.size(), 1u);
    EXPECT_EQ(engine->keptFirstPages.front(), files);
}

// A quit that comes while the launch reads the last launch's lists (with or without a page
// kept) stops the engine without asking it to open the folders first: opening them would only
// hold the quit up.
TEST(LibraryFirstPageTest, AQuitWhileTheLastListsAreReadOpensNoFolder)
{
    for (const bool page : {false, true}) {
        SCOPED_TRACE(page ? "a kept page" : "no page");
        QTemporaryDir data;
        FixedClock clock{kStart};
        FakeEngine* engine = nullptr;
        Library library(
            LibraryPaths{data.path(), false}, clock,
            [&](const QString&, const IndexSettings&) -> Library::EngineResult {
                auto made = std::make_unique<FakeEngine>(clock);
                made->launched = {1, true};
                made->items = {task(u"a.md"_s, 0, u"ship it"_s)};
                if (page) made->firstPageItems = made->items;
                made->holdSnapshots = true;
                engine = made.get();
                return made;
            },
            Library::System{});
        library.start(settings());
        settle([&] { return engine && engine->snapshotsBuilt > 0; });
        const QFuture<void> stopped = library.stop();
        engine->release();
        drain();
        EXPECT_TRUE(stopped.isFinished());
        EXPECT_EQ(engine->calls.count(u"start"_s), 0);
        EXPECT_EQ(engine->calls.count(u"stop"_s), 1);
    }
}
