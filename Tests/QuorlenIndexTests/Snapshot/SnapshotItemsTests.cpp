#include "Snapshot/SnapshotFixture.h"
#include "Snapshot/SnapshotItems.h"

#include <gtest/gtest.h>

#include <map>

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
        EXPECT_EQ(qsizetype(items.itemRuns().size()), c.runs);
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
    EXPECT_EQ(places[1].file(), (RootPath{"R", "b.md"}));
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
    const SnapshotItems next =
        SnapshotItems::fromRuns({{{"R", "a.md"}, both.itemRuns()[0]}, {{"R", "b.md"}, c}});
    EXPECT_EQ(texts(next), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(next.itemRuns()[0], a);
    EXPECT_EQ(texts(both), (QStringList{"1", "2", "3"}));
}

// A list patched for some files equals the list made from all its runs anew, in items and in
// places, and holds every other file's run as the very same object.
TEST(SnapshotItems, PatchedListsEqualFreshOnesAndShareTheOtherRuns)
{
    using Run = SnapshotItems::Run;
    const auto run = [](const char* path, std::initializer_list<const char*> texts) {
        SnapshotItems::Items items;
        for (const char* text : texts) items.push_back(item("R", path, text));
        return std::make_shared<const SnapshotItems::Items>(std::move(items));
    };
    const std::map<QString, Run> before{
        {"b.md", run("b.md", {"b1", "b2"})},
        {"d.md", run("d.md", {"d1"})},
        {"f.md", run("f.md", {"f1", "f2", "f3"})},
    };
    const auto listOf = [](const std::map<QString, Run>& runs) {
        std::vector<SnapshotItems::FileRun> list;
        for (const auto& [path, items] : runs)
            if (items && !items->empty()) list.push_back({{"R", path}, items});
        return SnapshotItems::fromRuns(std::move(list));
    };
    const SnapshotItems earlier = listOf(before);

    const struct {
        const char* name;
        std::map<QString, Run> changed;  // null: the file has no items left
    } cases[] = {
        {"nothing", {}},
        {"one file grows", {{"d.md", run("d.md", {"d1", "d2"})}}},
        {"one file goes", {{"b.md", nullptr}}},
        {"one file empties", {{"f.md", run("f.md", {})}}},
        {"a file before all", {{"a.md", run("a.md", {"a1"})}}},
        {"files between", {{"c.md", run("c.md", {"c1"})}, {"e.md", run("e.md", {"e1", "e2"})}}},
        {"files after all", {{"g.md", run("g.md", {"g1"})}, {"h.md", run("h.md", {"h1"})}}},
        {"a file that never was goes", {{"c.md", nullptr}}},
        {"mixed",
         {{"a.md", run("a.md", {"a1"})},
          {"d.md", nullptr},
          {"f.md", run("f.md", {"f9"})},
          {"z.md", run("z.md", {"z1"})}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SnapshotItems::FileRun> changed;
        std::map<QString, Run> after = before;
        for (const auto& [path, items] : c.changed) {
            changed.push_back({{"R", path}, items});
            after[path] = items;
        }
        const std::optional<SnapshotItems> patched = SnapshotItems::patched(earlier, changed);
        ASSERT_TRUE(patched);
        const SnapshotItems fresh = listOf(after);
        EXPECT_EQ(*patched, fresh);
        ASSERT_TRUE(patched->places());
        ASSERT_EQ(patched->places()->size(), fresh.places()->size());
        for (size_t at = 0; at < fresh.places()->size(); ++at) {
            const ItemCarry::Run& made = (*patched->places())[at];
            const ItemCarry::Run& want = (*fresh.places())[at];
            EXPECT_EQ(made.file(), want.file());
            EXPECT_EQ(made.begin, want.begin);
            EXPECT_EQ(made.end, want.end);
            // Every run is the one given: the earlier one for a file left alone.
            EXPECT_EQ(patched->itemRuns()[at], after.at(want.path()));
            EXPECT_EQ(made.first, &patched->itemRuns()[at]->front());
        }
        for (size_t at = 0; at < patched->size(); ++at)
            EXPECT_EQ(patched->positionOf(&(*patched)[at]), qsizetype(at));

        // Patched in place, a copy of the earlier list with room for one more (its addresses
        // looked up first, as a kept copy's are) comes to the same, whether it grows past its
        // room or not, and the earlier list stays as it was.
        SnapshotItems inPlace = earlier.withRoom(1);
        ASSERT_GE(inPlace.positionOf(&earlier[0]), 0);
        ASSERT_TRUE(inPlace.patch(changed));
        EXPECT_EQ(inPlace, fresh);
        EXPECT_EQ(earlier, listOf(before));
        ASSERT_TRUE(inPlace.places());
        ASSERT_EQ(inPlace.places()->size(), fresh.places()->size());
        for (size_t at = 0; at < fresh.places()->size(); ++at) {
            const ItemCarry::Run& made = (*inPlace.places())[at];
            const ItemCarry::Run& want = (*fresh.places())[at];
            EXPECT_EQ(made.file(), want.file());
            EXPECT_EQ(made.begin, want.begin);
            EXPECT_EQ(made.end, want.end);
            EXPECT_EQ(inPlace.itemRuns()[at], after.at(want.path()));
            EXPECT_EQ(made.first, &inPlace.itemRuns()[at]->front());
        }
        for (size_t at = 0; at < inPlace.size(); ++at)
            EXPECT_EQ(inPlace.positionOf(&inPlace[at]), qsizetype(at));
    }

    // Changes out of file order, and a list not in file order, are not patched.
    EXPECT_FALSE(SnapshotItems::patched(
        earlier, {{{"R", "d.md"}, run("d.md", {"x"})}, {{"R", "b.md"}, run("b.md", {"y"})}}));
    const SnapshotItems unordered{item("R", "b.md", "1"), item("R", "a.md", "2")};
    EXPECT_FALSE(SnapshotItems::patched(unordered, {}));
    SnapshotItems kept = earlier;
    EXPECT_FALSE(
        kept.patch({{{"R", "d.md"}, run("d.md", {"x"})}, {{"R", "b.md"}, run("b.md", {"y"})}}));
    EXPECT_EQ(kept, earlier);
    SnapshotItems unorderedCopy = unordered;
    EXPECT_FALSE(unorderedCopy.patch({}));
}
