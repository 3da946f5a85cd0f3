#include "Snapshot/SnapshotFixture.h"
#include "Snapshot/SnapshotItems.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::snapshot_fixture;

namespace {

QStringList texts(const SnapshotItems& items)
{
    QStringList result;
    for (const IndexedItem& indexed : items) result.append(indexed.item.text);
    return result;
}

}  // namespace

// A list made in one piece splits into one run per stretch of a file; it knows where each file
// lies only when each file has one run and the files come in order.
TEST(SnapshotItems, ListsSplitIntoRunsByFile)
{
    const struct {
        const char* name;
        std::vector<IndexedItem> items;
        qsizetype runs;
        bool placed;
    } cases[] = {
        {"empty", {}, 0, true},
        {"in file order",
         {item("R", "a.md", "1"), item("R", "a.md", "2"), item("R", "b.md", "3"),
          item("S", "a.md", "4")},
         3,
         true},
        {"a file twice",
         {item("R", "a.md", "1"), item("R", "b.md", "2"), item("R", "a.md", "3")},
         3,
         false},
        {"files backwards", {item("R", "b.md", "1"), item("R", "a.md", "2")}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapshotItems items(c.items);
        EXPECT_EQ(qsizetype(items.fileRuns().size()), c.runs);
        EXPECT_EQ(items.places().has_value(), c.placed);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(items.toVector(), c.items);
        ASSERT_EQ(items.size(), c.items.size());
        for (size_t at = 0; at < items.size(); ++at) {
            EXPECT_EQ(items[at], c.items[at]);
            EXPECT_EQ(items.positionOf(&items[at]), qsizetype(at));
        }
        // A copy of an item is not one of the items.
        if (!c.items.empty()) {
            EXPECT_EQ(items.positionOf(&c.items.front()), -1);
        }
    }
    const SnapshotItems ordered{item("R", "a.md", "1"), item("R", "a.md", "2"),
                                item("R", "b.md", "3")};
    ASSERT_TRUE(ordered.places());
    const std::vector<ItemCarry::Run>& places = *ordered.places();
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[1].file, (RootPath{"R", "b.md"}));
    EXPECT_EQ(places[1].begin, 2u);
    EXPECT_EQ(places[1].end, 3u);
}

// Lists made of shared runs read as the items in run order, share the runs' items instead of
// copying them, and equal any other split of the same items.
TEST(SnapshotItems, RunsAreSharedNotCopied)
{
    const auto a = std::make_shared<const SnapshotItems::Items>(
        SnapshotItems::Items{item("R", "a.md", "1"), item("R", "a.md", "2")});
    const auto b =
        std::make_shared<const SnapshotItems::Items>(SnapshotItems::Items{item("R", "b.md", "3")});
    const SnapshotItems both = SnapshotItems::fromRuns({{{"R", "a.md"}, a}, {{"R", "b.md"}, b}});
    EXPECT_EQ(texts(both), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(&both[0], &(*a)[0]);
    EXPECT_EQ(&both[2], &(*b)[0]);
    EXPECT_EQ(both.positionOf(&(*b)[0]), 2);
    EXPECT_EQ(both, (SnapshotItems{item("R", "a.md", "1"), item("R", "a.md", "2"),
                                   item("R", "b.md", "3")}));
    EXPECT_NE(both, (SnapshotItems{item("R", "a.md", "1"), item("R", "b.md", "3")}));

    // A list with one run put in anew keeps sharing the other.
    const auto c =
        std::make_shared<const SnapshotItems::Items>(SnapshotItems::Items{item("R", "b.md", "4")});
    const SnapshotItems next = SnapshotItems::fromRuns({both.fileRuns()[0], {{"R", "b.md"}, c}});
    EXPECT_EQ(texts(next), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(next.fileRuns()[0].items, a);
    EXPECT_EQ(texts(both), (QStringList{"1", "2", "3"}));
}
