/*
 * Checks the small database that holds the items of a few chosen files along with all folders and
 * projects, so that a first page can be shown before the whole index is read. The tests index a
 * folder, reopen the index as a launch would, keep a page with keepFirstPage, read it back with
 * firstPage and compare it with the snapshot of the whole index. They also cover a page that is
 * absent or unreadable, and an edit that arrives while a page is being copied.
 */
#include "ServiceTestSupport.h"
#include "SnapshotCompare.h"

#include "Mutations/Mutation.h"
#include "Snapshot/IndexSnapshot.h"
#include "Store/FirstPageStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSemaphore>

#include <chrono>
#include <future>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;
using namespace Qt::StringLiterals;

namespace {

using Snapshot = std::shared_ptr<const IndexSnapshot>;

// The folder's id, needed to name files in later calls, and the snapshot that kept pages are
// compared with.
struct Indexed {
    QString id;
    Snapshot whole;  // the launch's snapshot of the whole index, before any folder opens
};

// Indexes a folder of a project, a vault note and a plain folder, then opens the index again
// without opening the folders, as a launch reads it.
Indexed indexAndReopen(ServiceFixture& f)
{
    const QString root = f.folder(u"work"_s);
    ServiceFixture::write(root + u"/app/.git/HEAD"_s, "ref: refs/heads/main\n");
    ServiceFixture::write(root + u"/app/TODO.md"_s,
                          "## Release\n- [ ] ship the build #p0\n- [x] write the notes\n"
                          "- [ ] try a theme #idea\n");
    ServiceFixture::write(root + u"/vault/.obsidian/app.json"_s, "{}\n");
    ServiceFixture::write(root + u"/vault/Inbox.md"_s,
                          "- [ ] call @bob about the #app release #focus\n");
    ServiceFixture::write(root + u"/notes/TODO.md"_s, "- [ ] read the paper\n- [ ] tidy up\n");
    IndexService& first = f.make(false);
    const QString id = f.addRoot(root);
    // The first service must have stopped before a second one opens the same database, so that
    // everything it wrote is there to be read.
    ServiceFixture::finish(first.stop());
    IndexService& reopened = f.make(false);
    ServiceFixture::result(reopened.launch());
    auto whole = ServiceFixture::result(reopened.snapshot(f.clock.now()));
    EXPECT_TRUE(whole.has_value());
    // A failed snapshot gives a null pointer, which the callers assert on before they use it.
    return {id, whole ? *whole : Snapshot()};
}

// Filters in the snapshot's own order, not in the order of the paths, so comparing with a page
// also checks that the page keeps that order.
std::vector<IndexedItem> itemsOf(const IndexSnapshot& snapshot, const QStringList& paths)
{
    std::vector<IndexedItem> kept;
    for (const IndexedItem& item : snapshot.items())
        if (paths.contains(item.item.path)) kept.push_back(item);
    return kept;
}

}  // namespace

TEST(ServiceFirstPage, KeptPageReadsBackAsTheWholeIndexOfItsFiles)
{
    ServiceFixture f;
    const Indexed indexed = indexAndReopen(f);
    ASSERT_TRUE(indexed.whole);
    // Each path is listed once, in the order in which its first item appears.
    QStringList present;
    for (const IndexedItem& item : indexed.whole->items())
        if (!present.contains(item.item.path)) present << item.item.path;
    // With a single file, "one file" and "every file with items" would be the same case.
    ASSERT_GE(present.size(), 2);
    struct Case {
        const char* name;
        QStringList files;
    };
    const std::vector<Case> cases{
        {"every file with items", present},
        {"one file", {present.back()}},
        {"no file", {}},
    };
    // Lies beside the database, and the cases share it, so each one after the first also shows
    // that keeping a page replaces the one before.
    const QString path = QFileInfo(f.database()).dir().filePath(u"first-page.sqlite"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RootPath> files;
        for (const QString& file : c.files) files.push_back(RootPath{indexed.id, file});
        ASSERT_TRUE(ServiceFixture::result(f.service().keepFirstPage(f.database(), path, files))
                        .has_value());
        // The copy is built under this name first; none may be left behind once the page is kept.
        EXPECT_FALSE(QFile::exists(path + u".part"_s));
        auto page = ServiceFixture::result(f.service().firstPage(path, f.clock.now()));
        ASSERT_TRUE(page.has_value());
        // The outer result tells whether the call worked, the pointer inside whether there was a
        // page. Keeping no files still makes a page, with folders and projects but no items.
        ASSERT_TRUE(*page);
        // Its files' items as the whole index has them, and the folders and projects whole.
        EXPECT_EQ((*page)->items().toVector(), itemsOf(*indexed.whole, c.files));
        EXPECT_EQ((*page)->roots(), indexed.whole->roots());
        EXPECT_EQ(projectLines(**page), projectLines(*indexed.whole));
    }
}

TEST(ServiceFirstPage, EveryFileKeptGivesTheWholeSnapshot)
{
    ServiceFixture f;
    const Indexed indexed = indexAndReopen(f);
    ASSERT_TRUE(indexed.whole);
    std::vector<RootPath> files;
    // Asks the store for the paths instead of collecting them from items, so files that hold no
    // item are kept as well. A whole snapshot may depend on those too.
    const auto paths = ServiceFixture::result(f.service().withStore(
        [&](Store& store) { return store.filePaths(indexed.id).value_or(QStringList()); }));
    ASSERT_TRUE(paths.has_value());
    for (const QString& file : *paths) files.push_back(RootPath{indexed.id, file});
    ASSERT_GE(files.size(), 3u);
    const QString path = QFileInfo(f.database()).dir().filePath(u"first-page.sqlite"_s);
    ASSERT_TRUE(
        ServiceFixture::result(f.service().keepFirstPage(f.database(), path, files)).has_value());
    auto page = ServiceFixture::result(f.service().firstPage(path, f.clock.now()));
    ASSERT_TRUE(page.has_value() && *page);
    // Compares the two snapshots in full, and the next line what is derived from them at the same
    // moment, so a part left out of the page shows up by name.
    EXPECT_EQ(differences(*indexed.whole, **page), QStringList());
    EXPECT_EQ(derivedDifferences(*indexed.whole, **page, f.clock.now()), QStringList());
}

TEST(ServiceFirstPage, NoPageOrAnUnreadableOneAnswersNone)
{
    ServiceFixture f;
    const Indexed indexed = indexAndReopen(f);
    const QString path = QFileInfo(f.database()).dir().filePath(u"first-page.sqlite"_s);
    // An absent page is not an error: the call succeeds and holds a null pointer.
    auto none = ServiceFixture::result(f.service().firstPage(path, f.clock.now()));
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(*none);

    // These bytes are no SQLite database, so opening the page fails although the file exists.
    ServiceFixture::write(path, QByteArray(4096, 'x'));
    auto unreadable = ServiceFixture::result(f.service().firstPage(path, f.clock.now()));
    ASSERT_TRUE(unreadable.has_value());
    EXPECT_FALSE(*unreadable);
    // Let go of, so the next launch does not try it again.
    EXPECT_FALSE(QFile::exists(path));
    // The whole index is untouched by either.
    auto whole = ServiceFixture::result(f.service().snapshot(f.clock.now()));
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(differences(*indexed.whole, **whole), QStringList());
}

// The copy of a page being kept holds up no edit asked for after it: the edit is written and
// answered while the copy is held, and the page is kept once the copy is let go.
TEST(ServiceFirstPage, AnEditAskedWhileThePageIsKeptIsNotHeldBehindIt)
{
    ServiceFixture f;
    QSemaphore entered;
    QSemaphore letGo;
    // The hook runs on the way to the copy and stops there: it reports that it was reached, then
    // waits until the test lets it go. Both semaphores start at zero, so neither side can pass
    // early.
    f.beforeAside = [&] {
        entered.release();
        letGo.acquire();
    };
    const QString root = f.folder(u"work"_s);
    ServiceFixture::write(root + u"/TODO.md"_s, "- [ ] ship the build\n- [ ] tidy up\n");
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    const QString path = QFileInfo(f.database()).dir().filePath(u"first-page.sqlite"_s);
    QFuture<IndexService::Result<void>> kept =
        service.keepFirstPage(f.database(), path, {RootPath{id, u"TODO.md"_s}});
    // Waits until the copy is really being held; an edit asked for sooner might be written before
    // the copy began and prove nothing.
    entered.acquire();

    // Carries the edit's outcome from the thread that answers it to the test, which can then wait
    // with a time limit.
    std::promise<bool> answered;
    std::future<bool> edit = answered.get_future();
    service
        .perform(u"Complete"_s, FileChange(RootPath{id, u"TODO.md"_s},
                                           FileChange::ItemOnLine{1, Mutation::complete()}))
        .then([&answered](const IndexService::WriteResult<WriteReceipt>& receipt) {
            answered.set_value(receipt.has_value());
        });
    // Bounded only so that an edit held behind the copy fails here rather than hanging.
    const bool inTime = edit.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // Let go before the assertion below, because a failed assertion leaves the test at once and
    // the copy would then wait for ever.
    letGo.release();
    ASSERT_TRUE(inTime) << "the edit waited for the page's copy";
    EXPECT_TRUE(edit.get());
    EXPECT_FALSE(kept.isFinished());

    ASSERT_TRUE(ServiceFixture::result(kept).has_value());
    auto page = ServiceFixture::result(service.firstPage(path, f.clock.now()));
    ASSERT_TRUE(page.has_value() && *page);
    // Both tasks of the file are on the page; completing one changes its state but does not remove
    // it.
    EXPECT_EQ((*page)->items().size(), 2u);
}
