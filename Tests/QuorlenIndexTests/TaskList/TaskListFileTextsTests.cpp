// What the task lists work out once per snapshot and share between builds: the texts of each
// file's sections and the change times in order.
#include "TaskList/BuildFixture.h"
#include "TaskList/TaskListFileIndex.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::build_fixture;

namespace {

const Calendar kUtc{QTimeZone::utc()};

TaskList::Request allAt(const QDateTime& now, const Clock& clock)
{
    TaskList::Request made;
    made.scope = TaskList::Scope::all();
    made.tasks = true;
    made.ideas = true;
    made.now = now;
    made.calendar = kUtc;
    made.clock = &clock;
    return made;
}

}  // namespace

TEST(TaskListFileTexts, SectionsShareTheTextsOfTheirFilesBetweenBuilds)
{
    IndexSnapshot snapshot;
    snapshot.setRoots({folder("r1", "/w", QStringLiteral("Work"))});
    snapshot.setProjects({project("r1", "shop", "shop")});
    snapshot.setItems({inProject(task("r1", "shop/notes/a.md", 1, "pay"), "shop"),
                       inProject(task("r1", "shop/TODO.md", 1, "fix"), "shop"),
                       inProject(task("r1", "shop", 1, "odd"), "shop"),
                       task("r1", "inbox/b.md", 1, "call")});
    const support::FixedClock clock(at(10, 12));
    const TaskList first = TaskList::build(snapshot, allAt(at(10, 12), clock));
    const TaskList second = TaskList::build(snapshot, allAt(at(10, 12), clock));
    ASSERT_EQ(first, second);

    QStringList seen;
    for (size_t g = 0; g < second.groups.size(); ++g) {
        for (size_t s = 0; s < second.groups[g].sections.size(); ++s) {
            const TaskList::Section& one = first.groups[g].sections[s];
            const TaskList::Section& other = second.groups[g].sections[s];
            seen << other.file.path + u'|' + other.title + u'|' + other.source;
            EXPECT_EQ(one.title.constData(), other.title.constData());
            EXPECT_EQ(one.source.constData(), other.source.constData());
            EXPECT_EQ(one.file.path.constData(), other.file.path.constData());
        }
    }
    seen.sort();
    // A file's source lies below its project's folder; the project's own file shows none.
    EXPECT_EQ(seen, QStringList({"inbox/b.md|b.md|inbox/b.md", "shop/TODO.md|TODO.md|TODO.md",
                                 "shop/notes/a.md|a.md|notes/a.md", "shop|shop|"}));
}

TEST(TaskListFileTexts, ChangeTimesInOrderAnswerAsEveryEntryWould)
{
    const QDateTime now = at(10, 10, 1);
    IndexSnapshot snapshot;
    snapshot.setChanged({{{"r1", "a.md"}, now.addMSecs(-3'599'999)},  // 59:59.999 ago
                         {{"r1", "b.md"}, now.addSecs(-3600)},        // an hour ago
                         {{"r1", "c.md"}, now.addSecs(60)},           // a minute ahead
                         {{"r1", "d.md"}, now.addMSecs(60'001)},
                         {{"r1", "f.md"}, now}});
    const TaskListChangeTimes& times = *TaskListFileIndex::of(snapshot).changes;
    const auto keys = [](const QHash<RootPath, QDateTime>& editing) {
        QStringList paths;
        for (auto entry = editing.constBegin(); entry != editing.constEnd(); ++entry)
            paths << entry.key().path;
        paths.sort();
        return paths;
    };
    struct Case {
        QDateTime now;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {now, {"a.md", "c.md", "f.md"}},
        {now.addSecs(-60), {"a.md", "b.md", "f.md"}},  // asked again: from the kept order
        {now.addSecs(7200), {}},
    };
    for (const Case& one : cases) {
        const QHash<RootPath, QDateTime> got =
            times.within(snapshot.changed(), one.now, TaskList::settlingTime);
        EXPECT_EQ(keys(got), one.expected) << one.now.toString(Qt::ISODateWithMs).toStdString();
        for (auto entry = got.constBegin(); entry != got.constEnd(); ++entry)
            EXPECT_EQ(entry.value(), snapshot.changed().value(entry.key()));
    }
    // Asked again for the same stretch of the order, the answer is the very same hash, so a
    // build neither makes it again nor compares it entry by entry.
    const QHash<RootPath, QDateTime> first =
        times.within(snapshot.changed(), now, TaskList::settlingTime);
    const QHash<RootPath, QDateTime> again =
        times.within(snapshot.changed(), now, TaskList::settlingTime);
    EXPECT_TRUE(first.isSharedWith(again));
    EXPECT_EQ(keys(again), QStringList({"a.md", "c.md", "f.md"}));
    // Another list than the one first asked about is read entry by entry.
    const QHash<RootPath, QDateTime> other{{{"r1", "g.md"}, now}};
    EXPECT_EQ(keys(times.within(other, now, TaskList::settlingTime)), QStringList({"g.md"}));
    EXPECT_EQ(keys(TaskList::editing(snapshot, now)), QStringList({"a.md", "c.md", "f.md"}));
}
