/*
 * Checks small snapshot records on their own: how IndexedItem::make turns the store's done and
 * idea records into dates on an item, and how folder names, hidden items and link states answer
 * simple questions. The records are built by hand, so no database is opened.
 */
#include "Snapshot/HiddenItems.h"
#include "Snapshot/IndexedItem.h"
#include "Snapshot/RootInfo.h"
#include "Store/Store.h"

#include <gtest/gtest.h>

using namespace quorlen;

TEST(SnapshotRecords, SeenFactsComeFromTheStoreRecords)
{
    const QDateTime first(QDate(2026, 1, 2), QTime(8, 0), QTimeZone::utc());
    Item done;
    done.status = ItemStatus::done;
    const IndexedItem finished =
        IndexedItem::make("R", done, std::nullopt,
                          DoneSeenRecord{"k", "R", "a.md", first, true, false}, std::nullopt);
    EXPECT_EQ(finished.doneSince, first);
    EXPECT_TRUE(finished.doneBeforeFirstRead);

    Item idea;
    idea.kind = ItemKind::idea;
    idea.anchor.text = "try this";
    idea.anchor.heading = "Ideas";
    const IdeaSeenRecord atFirstRead{"R",   "a.md", IndexedItem::openKey(idea.anchor),
                                     first, true,   false};
    // An idea marked on the first read has no known start, so only seenSince takes the record's
    // moment.
    const IndexedItem old = IndexedItem::make("R", idea, std::nullopt, std::nullopt, atFirstRead);
    EXPECT_EQ(old.seenSince, first);
    EXPECT_EQ(old.ideaSince, std::nullopt);
    EXPECT_EQ(old.openSince, std::nullopt);
    IdeaSeenRecord later = atFirstRead;
    later.onFirstRead = false;
    // With onFirstRead off, the same moment also counts as the idea's start.
    const IndexedItem fresh = IndexedItem::make("R", idea, std::nullopt, std::nullopt, later);
    EXPECT_EQ(fresh.ideaSince, first);
    EXPECT_EQ(fresh.openSince, first);
    // The snapshot reads marks under the key the store writes them with.
    EXPECT_EQ(IndexedItem::openKey(idea.anchor), Store::seenKey(idea.anchor));
    // Heading and text are joined by the control character 0x1F; another separator would miss
    // marks already stored.
    EXPECT_EQ(IndexedItem::openKey(idea.anchor), QString("Ideas") + QChar(0x1F) + "try this");
}

TEST(SnapshotRecords, NamesAndEmptiness)
{
    RootInfo root;
    // The trailing slash leaves an empty last part, so the name must come from the part before it.
    root.url = QUrl::fromLocalFile("/home/u/Notes/");
    EXPECT_EQ(root.name(), "Notes");
    root.givenName = "Mine";
    EXPECT_EQ(root.name(), "Mine");

    EXPECT_FALSE(FileFocusFacts("T", "P", 1, std::nullopt, std::nullopt).isProject());
    HiddenItems hidden;
    EXPECT_TRUE(hidden.isEmpty());
    hidden.healthChecks.push_back({{"R", "p"}, "recency"});
    EXPECT_FALSE(hidden.isEmpty());
    EXPECT_TRUE(FolderLink::State::notFollowed().isSkipped());
    EXPECT_FALSE(FolderLink::State::followed("R").isSkipped());
}
