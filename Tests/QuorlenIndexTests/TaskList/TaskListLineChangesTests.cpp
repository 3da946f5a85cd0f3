/*
 * Holds TaskListLineChanges, which is asked by a row's position in the snapshot, to the same
 * answers as TaskList::lineChanged, which is given the row itself. Both tests run on one snapshot
 * of awkward dates: ties across zones, invalid moments and missing ones. The first compares the
 * two row by row, as a date, as a number and against limits. The second builds a list for each
 * kind of pick and checks that picking again changes nothing and that date-ordered sections really
 * follow the dates. Expected dates are computed through lineChanged, so a change of that rule
 * moves both sides of the comparison.
 */
#include "TaskList/BuildFixture.h"
#include "TaskList/TaskListFileIndex.h"
#include "TaskList/TaskListLineChanges.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::build_fixture;

namespace {

const QDateTime kNow = at(10, 12);

// The same instant as `moment`, told in a zone an hour ahead of UTC.
QDateTime elsewhere(const QDateTime& moment)
{
    // QDateTime compares instants, so the result equals its argument although it prints
    // differently: 10:00 UTC reads as 11:00+01:00.
    return moment.toOffsetFromUtc(3600);
}

// Sets the moment a row was first seen and leaves openSince alone, unlike opened; the item is
// taken by value, so the caller's row stays as it was.
IndexedItem seen(IndexedItem item, const QDateTime& since)
{
    item.seenSince = since;
    return item;
}

// Rows whose moments tie across zones, precede or follow their file's change date, or are not
// valid moments at all; files with a change date, an invalid one, or none.
IndexSnapshot oddMoments()
{
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("r", "/w")});
    const auto a = [](qsizetype line, const QString& text) {
        return task("r", "a.md", line, text);
    };
    // The change date of odd.md is present but invalid, whereas none.md has no entry in the map,
    // so the two cases stay apart.
    const auto odd = [](qsizetype line, const QString& text) {
        return task("r", "odd.md", line, text);
    };
    const auto none = [](qsizetype line, const QString& text) {
        return task("r", "none.md", line, text);
    };
    // Shares its finishing moment with a7, so the flag is what tells the two apart: under a fresh
    // pick a7 is dated and this one is not.
    IndexedItem unread = finishedAt(a(8, "a8"), at(9, 9));
    unread.doneBeforeFirstRead = true;
    // The rows of a.md lie around its change date, at(5, 12): a3 was seen before it, a4 after it
    // and a6 at the same instant in another zone. Rows a1, a2 and a11 tie with one another. The
    // two rows called "twice" differ in line and moment but have one key.
    snapshot.setItems({
        opened(a(1, "a1"), at(9, 10)),
        opened(a(2, "a2"), elsewhere(at(9, 10))),
        seen(a(3, "a3"), at(4, 12)),
        seen(a(4, "a4"), at(6, 12)),
        a(5, "a5 #p1"),
        seen(a(6, "a6"), elsewhere(at(5, 12))),
        finishedAt(a(7, "a7"), at(9, 9)),
        unread,
        seen(a(9, "a9 #snooze"), at(3, 12)),
        a(10, "a10 #snooze"),
        opened(a(11, "a11 #p1"), at(9, 10)),
        opened(a(12, "twice"), at(9, 13)),
        opened(a(13, "twice"), at(9, 14)),
        odd(1, "o1"),
        seen(odd(2, "o2"), at(3, 12)),
        opened(odd(3, "o3"), QDateTime()),
        odd(4, "o4 #snooze"),
        opened(odd(5, "o5"), at(9, 12)),
        none(1, "n1"),
        seen(none(2, "n2"), QDateTime()),
        opened(none(3, "n3"), at(9, 8)),
        seen(none(4, "n4 #snooze"), at(2, 12)),
        none(5, "n5 #snooze/2026-03-12"),
    });
    snapshot.setChanged({{{"r", "a.md"}, at(5, 12)}, {{"r", "odd.md"}, QDateTime()}});
    return snapshot;
}

}  // namespace

TEST(TaskListLineChanges, AgreeWithLineChanged)
{
    const IndexSnapshot snapshot = oddMoments();
    const TaskListLineChanges lines(snapshot, TaskListFileIndex::of(snapshot));
    // Several limits equal a date in the data, such as at(5, 12) for a6 and the shifted at(6, 12)
    // for a4, so that a row exactly on the limit must not count as before it. They are built
    // outside the loop because the loop variable hides the function at().
    const std::vector<QDateTime> limits{at(4, 0), at(5, 12), elsewhere(at(6, 12)), at(7, 0),
                                        QDateTime()};
    for (qsizetype at = 0; at < qsizetype(snapshot.items().size()); ++at) {
        const IndexedItem& item = snapshot.items()[size_t(at)];
        const std::optional<QDateTime> expected = TaskList::lineChanged(item, snapshot);
        const std::optional<QDateTime> moment = lines.moment(at);
        const QString name = item.item.anchor.text;
        ASSERT_EQ(moment, expected) << name.toStdString();
        // The very date, zone and all, not only the same instant.
        if (moment) {
            EXPECT_EQ(moment->toString(Qt::ISODateWithMs), expected->toString(Qt::ISODateWithMs))
                << name.toStdString();
        }

        // A number only where every moment weighed is valid.
        const TaskListLineChanges::Number number = lines.number(at);
        if (expected && !expected->isValid()) {
            EXPECT_FALSE(number.exact) << name.toStdString();
        }
        // An exact number may be empty, which means the row has no date; when it is not exact, ms
        // is left unchecked.
        if (number.exact) {
            EXPECT_EQ(number.ms,
                      expected ? std::optional(expected->toMSecsSinceEpoch()) : std::nullopt)
                << name.toStdString();
        }
        for (const QDateTime& limit : limits) {
            // The limit is handed over twice, as a date and as milliseconds, and the number is
            // left out for an invalid date. A row without a date is before no limit.
            const std::optional<qint64> limitMs =
                limit.isValid() ? std::optional(limit.toMSecsSinceEpoch()) : std::nullopt;
            EXPECT_EQ(lines.before(at, limit, limitMs), expected && *expected < limit)
                << name.toStdString() << " " << limit.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(TaskListLineChanges, PicksOrderAndStampAsTheDatesDo)
{
    const IndexSnapshot snapshot = oddMoments();
    const support::FixedClock clock(kNow);
    // The order matters at one place: the stamp check below runs for index 0 and relies on that
    // pick being fresh since at(9, 0).
    const std::vector<TaskList::Pick> picks{
        TaskList::Pick::fresh(at(9, 0)),
        TaskList::Pick::fresh(QDateTime()),
        TaskList::Pick::stale(at(7, 0)),
        TaskList::Pick::stale(elsewhere(at(5, 12))),
        TaskList::Pick::undated(at(5, 0), true),
        TaskList::Pick::undated(at(7, 0), false),
        TaskList::Pick::top(),
        TaskList::Pick::waking(std::nullopt),
    };
    // Earlier first; no date before every date.
    const auto earlier = [](const std::optional<QDateTime>& x, const std::optional<QDateTime>& y) {
        // A missing date is earlier than at(5, 12) but not the other way round, and two equal or
        // two missing dates are not earlier either way, so ties never count as out of order.
        return y && (!x || *x < *y);
    };
    for (size_t p = 0; p < picks.size(); ++p) {
        const TaskList::Pick& pick = picks[p];
        TaskList::Request request;
        request.scope = TaskList::Scope::today();
        request.tasks = true;
        request.ideas = true;
        request.now = kNow;
        request.calendar = Calendar(QTimeZone::utc());
        request.clock = &clock;
        request.pick = pick;
        const TaskList built = TaskList::build(snapshot, request);
        qsizetype rows = 0;

        // Rows that are copies of their own are weighed on their dates alone: picking them
        // again changes nothing.
        TaskList copied = built;
        for (TaskList::Group& group : copied.groups) {
            for (TaskList::Section& section : group.sections) {
                for (TaskList::SharedItem& row : section.rows) row = TaskList::SharedItem(*row);
                // Counted so that a pick giving an empty list fails the test instead of passing
                // the comparisons with nothing compared.
                rows += qsizetype(section.rows.size());
            }
        }
        EXPECT_GT(rows, 0) << p;
        EXPECT_EQ(std::move(copied).picking(pick, std::nullopt, snapshot, kNow), built) << p;
        // Of two rows with one key, the stamp of the one the pick shows later stays.
        if (p == 0) {
            EXPECT_EQ(built.stamps.value(TaskList::key(task("r", "a.md", 12, "twice"))),
                      TaskList::Stamp::time(at(9, 13)));
        }

        // Each section runs in the pick's order of the dates, the line order breaking ties.
        const auto date = [&](const IndexedItem& row) -> std::optional<QDateTime> {
            // Fresh orders by when a row was opened or finished, the others by when its line
            // changed. A row done before the first read has no known finishing date.
            if (pick.kind == TaskList::Pick::Kind::fresh)
                return row.item.isDone() ? (row.doneBeforeFirstRead ? std::nullopt : row.doneSince)
                                         : row.openSince;
            return TaskList::lineChanged(row, snapshot);
        };
        const bool latest = pick.kind == TaskList::Pick::Kind::fresh;
        // These two kinds are not ordered by date, so they end here, after the check on copied
        // rows.
        if (pick.kind == TaskList::Pick::Kind::top || pick.kind == TaskList::Pick::Kind::waking)
            continue;
        for (const TaskList::Group& group : built.groups) {
            for (const TaskList::Section& section : group.sections) {
                for (size_t i = 1; i < section.rows.size(); ++i) {
                    const IndexedItem& x = section.rows[i - 1];
                    const IndexedItem& y = section.rows[i];
                    const std::optional<QDateTime> dx = date(x);
                    const std::optional<QDateTime> dy = date(y);
                    // Fresh runs from latest to earliest, so at(9, 9) followed by at(9, 10) is
                    // wrong there and right for the stale and undated picks.
                    const bool out = latest ? earlier(dx, dy) : earlier(dy, dx);
                    EXPECT_FALSE(out) << p << " " << y.item.anchor.text.toStdString();
                    // Equality also holds across zones and between two missing dates, so a1 must
                    // precede a2 by its line.
                    if (dx == dy) {
                        EXPECT_LT(x.item.line, y.item.line) << p;
                    }
                }
            }
        }
    }
}
