#include "ServiceTestSupport.h"
#include "SnapshotCompare.h"

#include "Snapshot/IndexSnapshot.h"

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;
using namespace Qt::StringLiterals;

namespace {

using Snapshot = std::shared_ptr<const IndexSnapshot>;

Snapshot take(IndexService& service, const QDateTime& now, bool fromScratch = false)
{
    auto made = ServiceFixture::result(service.snapshot(now, fromScratch));
    EXPECT_TRUE(made.has_value()) << (made ? "" : made.error().description.toStdString());
    return made ? *made : std::make_shared<const IndexSnapshot>();
}

}  // namespace

// A launch hands out the saved index's snapshot before it opens the folders; the snapshot
// taken once they are open replaces it. Over folders left as they were while the app was
// closed the second shares every file's items with the first (the rows are not read again
// beside the ones it already holds); a file edited meanwhile gets items of its own and a file
// removed meanwhile has none, while the others are still shared; so do the files' facts.
// Either way it equals a snapshot read from scratch.
TEST(ServiceLaunch, TheSnapshotAfterOpeningSharesTheSavedOnesUnchangedItems)
{
    const struct {
        const char* name;
        const char* edited;  // null: nothing changed on disk
        bool removed;
        size_t items;  // afterwards
    } cases[] = {{"nothing changed", nullptr, false, 6},
                 {"one file edited", "b.md", false, 5},
                 {"one file removed", "b.md", true, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceFixture f;
        const QString root = f.folder(u"work"_s);
        for (const char* name : {"a.md", "b.md", "c.md"})
            f.write(root + u'/' + QString::fromUtf8(name), "- [ ] one #todo\n- [ ] two #todo\n");
        IndexService& first = f.make(false);
        f.addRoot(root);
        ServiceFixture::finish(first.stop());
        const QString edited = c.edited ? QString::fromUtf8(c.edited) : QString();
        if (c.removed)
            ASSERT_TRUE(QFile::remove(root + u'/' + edited));
        else if (c.edited)
            f.write(root + u'/' + edited, "- [ ] changed at last #todo\n");
        f.clock.advance(60);

        IndexService& service = f.make(false);
        ServiceFixture::result(service.launch());
        const Snapshot saved = take(service, f.clock.now());
        ASSERT_EQ(saved->items().itemRuns().size(), 3u);
        ASSERT_TRUE(ServiceFixture::result(service.start()).has_value());
        const Snapshot opened = take(service, f.clock.now());

        const std::vector<SnapshotItems::Run>& before = saved->items().itemRuns();
        const std::vector<SnapshotItems::Run>& after = opened->items().itemRuns();
        ASSERT_EQ(after.size(), c.removed ? 2u : 3u);
        for (const SnapshotItems::Run& run : after) {
            const RootPath file = SnapshotItems::fileOf(run);
            SCOPED_TRACE(file.path.toStdString());
            EXPECT_NE(file.path, c.removed ? edited : QString());
            const auto was = std::ranges::find(before, file, &SnapshotItems::fileOf);
            ASSERT_NE(was, before.end());
            EXPECT_EQ(run == *was, file.path != edited);
        }
        EXPECT_EQ(opened->items().size(), c.items);
        // The files' facts too: the table of change dates is the saved one's while no file
        // changed, and has an entry of its own otherwise; the Markdown entries of the files
        // left alone stay where they were.
        EXPECT_EQ(opened->changed().isSharedWith(saved->changed()), !c.edited);
        ASSERT_EQ(opened->markdown().size(), c.removed ? 2u : 3u);
        EXPECT_EQ(&*opened->markdown().begin() == &*saved->markdown().begin(), !c.edited);
        const Snapshot fresh = take(service, f.clock.now(), true);
        EXPECT_EQ(differences(*opened, *fresh), QStringList{});
        EXPECT_EQ(derivedDifferences(*opened, *fresh, f.clock.now()), QStringList{});
    }
}
