/*
 * Checks quietProjects against hand-built snapshots: a project is quiet once its last activity
 * lies further back than the stale days and no urgent open item holds it awake. A table of cases
 * varies one project's health and items at a fixed moment. A second test keeps the snapshot and
 * moves only the moment passed in.
 */
#include "Snapshot/QuietProjects.h"

#include "Snapshot/SnapshotFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorlen;
using namespace quorlen::snapshot_fixture;
using quorlen::support::TestItem;

namespace {

// Fixed and in UTC, so day counts back from it are exact multiples of 86,400 seconds.
const QDateTime now(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
const RootPath ship{"R", "ship"};

// Project "ship" last active `ago` seconds before now (none: no last activity), holding
// `items`; whether it is quiet with 30 stale days.
struct Case {
    const char* name;
    std::optional<qint64> ago;
    std::function<std::vector<IndexedItem>()> items;
    bool quiet;
    // False leaves the project out of the health map altogether, unlike a health entry whose last
    // activity is unset; neither makes it quiet.
    bool health = true;
};

// The item's project is the first folder of its path, so "notes/inbox.md" belongs to "notes" and
// can reach "ship" only through its #ship tag. Tags of `inherited` stay apart from the item's own,
// which lets a case set #p2 against a heading's #p0.
IndexedItem in(const QString& path, const QString& text, const QString& inherited = {})
{
    TestItem made("R", path, text);
    made.tagsOf(text).project(RootPath{"R", path.section(u'/', 0, 0)});
    if (!inherited.isEmpty()) made.inheritedOf(inherited);
    return made;
}

constexpr qint64 day = 86'400;

}  // namespace

TEST(QuietProjects, JudgesEachProjectByItsLastActivityAndItsUrgentItems)
{
    const std::vector<Case> cases{
        {"stale by a second", 30 * day + 1, [] { return std::vector<IndexedItem>{}; }, true},
        {"exactly at the cutoff", 30 * day, [] { return std::vector<IndexedItem>{}; }, false},
        {"no health", std::nullopt, [] { return std::vector<IndexedItem>{}; }, false, false},
        {"health without a last activity", std::nullopt, [] { return std::vector<IndexedItem>{}; },
         false},
        {"a snoozed #p0 until later", 40 * day,
         [] { return std::vector{in("ship/TODO.md", "ship it #p0 #snooze/2025-03-14")}; }, true},
        {"a snooze that ended", 40 * day,
         [] { return std::vector{in("ship/TODO.md", "ship it #p0 #snooze/2025-03-09")}; }, false},
        {"a done #p0", 40 * day,
         [] {
             IndexedItem done = in("ship/TODO.md", "ship it #p0");
             done.item.status = ItemStatus::done;
             return std::vector{done};
         },
         true},
        {"own #p2 under a #p0 heading", 40 * day,
         [] { return std::vector{in("ship/TODO.md", "tidy #p2", "## Now #p0")}; }, true},
        {"a bare task under a #p0 heading", 40 * day,
         [] { return std::vector{in("ship/TODO.md", "tidy", "## Now #p0")}; }, false},
        {"an open #focus", 40 * day, [] { return std::vector{in("ship/TODO.md", "now #focus")}; },
         false},
        {"an open #p0 tagged from another folder", 40 * day,
         [] { return std::vector{in("notes/inbox.md", "ship it #ship #p0")}; }, false},
        {"an open #p1", 40 * day, [] { return std::vector{in("ship/TODO.md", "later #p1")}; },
         true},
    };
    for (const Case& c : cases) {
        IndexSnapshot snapshot;
        snapshot.setProjects({project("R", "ship", "Ship"), project("R", "notes", "Notes")});
        snapshot.setItems(c.items());
        // Needed by the case tagged from another folder: it ties the tag "ship" to the project.
        snapshot.setTagLinks({{"ship", TagLink{TagLink::Matched{ship}}}});
        QHash<RootPath, ProjectHealth> health;
        if (c.health) {
            ProjectHealth made;
            made.project = ship;
            // For 30 days and a second this gives 2025-02-08 08:59:59, just past the cutoff of
            // 09:00:00 that still counts as active.
            if (c.ago) made.lastActivity = now.addSecs(-*c.ago);
            health.insert(ship, made);
        }
        snapshot.setHealth(health);
        const QSet<RootPath> quiet = quietProjects(snapshot, 30, now, Calendar());
        EXPECT_EQ(quiet.contains(ship), c.quiet) << c.name;
    }
}

TEST(QuietProjects, SnoozesAreJudgedAtTheGivenMomentNotTheWallClock)
{
    IndexSnapshot snapshot;
    snapshot.setProjects({project("R", "ship", "Ship")});
    // A snooze that ends long before the real clock's day: only `now` tells it still holds.
    snapshot.setItems({in("ship/TODO.md", "ship it #p0 #snooze/2001-01-05")});
    ProjectHealth health;
    health.project = ship;
    // 61 days before `then`, so the project is stale at both moments and only the snooze decides.
    health.lastActivity = QDateTime(QDate(2000, 11, 1), QTime(9, 0), Qt::UTC);
    snapshot.setHealth({{ship, health}});
    const QDateTime then(QDate(2001, 1, 1), QTime(9, 0), Qt::UTC);
    EXPECT_TRUE(quietProjects(snapshot, 30, then, Calendar()).contains(ship));
    // On 2001-01-11 the snooze until 01-05 is over, so the open #p0 counts again.
    EXPECT_FALSE(quietProjects(snapshot, 30, then.addDays(10), Calendar()).contains(ship));
}
