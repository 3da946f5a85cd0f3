/*
 * Checks how a project's health signals become flags with an id, label, detail, tone and, for
 * some, a task to write. The helpers build signals, items and item views around one fixed moment,
 * and most tests pass them to HealthFlag::flags and compare the result with a table of cases.
 * Later tests follow a flag onwards: tracking() looks for the task line that already covers it,
 * and HealthTasks stores which line was remembered for it. The last test puts the steps together
 * through ProjectFlags, which works from a snapshot and keeps its answer for as long as the inputs
 * stay the same.
 */
#include "Projects/HealthFlag.h"
#include "Projects/HealthTasks.h"
#include "Projects/ProjectFlags.h"
#include "Snapshot/IndexSnapshot.h"

#include "TaskList/TaskList.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

// Fixed so that the distances in the cases hold on every run: 8 June is 2 days back, 1 May is 40.
const QDateTime now(QDate(2025, 6, 10), QTime(9, 0), Qt::UTC);

// The locale is pinned to en_US, so the expected wording does not follow the machine's language.
FriendlyDate dates()
{
    return FriendlyDate(FriendlyDate::Style::ordinal, 7, Calendar(), QLocale("en_US"));
}

// Noon UTC stays on the same calendar day in any zone less than twelve hours from UTC, so a local
// conversion would not shift the expected date.
QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), Qt::UTC);
}

// Sets only the project and its signals; everything else keeps its default, so a flag in these
// tests can come from nothing but the signals passed in.
ProjectHealth health(std::vector<HealthSignal> signalList)
{
    ProjectHealth made;
    made.project = RootPath{u"r1"_s, u"app"_s};
    made.signalList = std::move(signalList);
    return made;
}

// For cases that must give exactly one flag. The count is an EXPECT because an ASSERT cannot be
// used in a function that returns a value; on an empty result the default flag is returned, so
// front() is not called on an empty vector and the caller's checks still run.
HealthFlag only(std::vector<HealthSignal> signalList,
                const std::optional<ProjectInfo>& info = std::nullopt)
{
    const auto flags = HealthFlag::flags(health(std::move(signalList)), info, {}, dates(), now);
    EXPECT_EQ(flags.size(), 1u);
    return flags.empty() ? HealthFlag{} : flags.front();
}

IndexedItem item(const QString& text, ItemKind kind = ItemKind::todo,
                 ItemStatus status = ItemStatus::open, const QString& path = u"app/TODO.md"_s)
{
    IndexedItem made;
    made.root = u"r1"_s;
    made.item.path = path;
    made.item.text = text;
    made.item.kind = kind;
    made.item.status = status;
    made.item.anchor.text = text;
    return made;
}

ItemsView view(std::vector<IndexedItem> items)
{
    // The positions are simply 0 to n-1, so the view shows every item in its given order. They are
    // counted before the items are moved away, since the size could not be relied on afterwards.
    std::vector<ItemsView::Position> positions;
    for (std::uint32_t at = 0; at < items.size(); ++at) positions.push_back(at);
    return ItemsView(std::make_shared<const SnapshotItems>(std::move(items)), std::move(positions));
}

// The day as the dates write it, with or without its year.
QString on(const QDateTime& moment, bool withYear)
{
    // Expected texts use the same formatter as the flags, so the tests pin which day is named and
    // whether the year is written, not how a date is spelled.
    return dates().absolute(moment, withYear);
}

}  // namespace

// The label takes its form from age and staleness, while the detail always names the day of the
// last change. For 1 May 2025 the label writes the year and the detail does not, because the
// detail adds it only for another year than that of now.
TEST(HealthFlag, RecencyLabelsAndDetails)
{
    struct Case {
        HealthSignal::Recency recency;
        QString label;
        QString detail;
        HealthSignal::Tone tone;
    };
    const std::vector<Case> cases{
        // Outside the relative window but fresh: always with the year, even this year.
        {{day(2025, 5, 1), false},
         u"Active on "_s + on(day(2025, 5, 1), true),
         u"Last change "_s + on(day(2025, 5, 1), false),
         HealthSignal::Tone::healthy},
        {{day(2025, 6, 8), false},
         u"Active 2 days ago"_s,
         u"Last change "_s + on(day(2025, 6, 8), false),
         HealthSignal::Tone::healthy},
        // Stale this year: no year; stale last year: with it.
        {{day(2025, 2, 1), true},
         u"Quiet since "_s + on(day(2025, 2, 1), false),
         u"Last change "_s + on(day(2025, 2, 1), false),
         HealthSignal::Tone::attention},
        {{day(2024, 11, 3), true},
         u"Quiet since "_s + on(day(2024, 11, 3), true),
         u"Last change "_s + on(day(2024, 11, 3), true),
         HealthSignal::Tone::attention},
    };
    // If the formatter ignored the year switch, both spellings would be equal and the cases below
    // could not tell a right choice from a wrong one.
    ASSERT_NE(on(now, true), on(now, false));
    for (const Case& c : cases) {
        const HealthFlag flag = only({c.recency});
        EXPECT_EQ(flag.id, u"recency"_s);
        EXPECT_TRUE(flag.isRecency());
        EXPECT_EQ(flag.label, c.label);
        EXPECT_EQ(flag.detail, c.detail);
        EXPECT_EQ(flag.tone, c.tone);
        // A recency flag suggests nothing to write down, so it has neither a task nor a word to
        // look for in the task list.
        EXPECT_FALSE(flag.task);
        EXPECT_FALSE(flag.names);
    }
}

// With true as its second argument, shown() drops the recency flag and keeps the rest; with false
// it keeps that one too. A project with nothing but recency therefore ends up with no flags.
TEST(HealthFlag, LeavingOutRecencyKeepsTheOtherFlags)
{
    const auto recencyOnly = HealthFlag::flags(
        health({HealthSignal::Recency{day(2025, 6, 9), false}}), std::nullopt, {}, dates(), now);
    EXPECT_TRUE(HealthFlag::shown(recencyOnly, true).empty());
    EXPECT_EQ(HealthFlag::shown(recencyOnly, false).size(), 1u);
    const auto both = HealthFlag::flags(health({HealthSignal::Recency{day(2025, 6, 9), false},
                                                HealthSignal::MissingSetup{{u"README"_s}}}),
                                        std::nullopt, {}, dates(), now);
    ASSERT_EQ(HealthFlag::shown(both, true).size(), 1u);
    EXPECT_EQ(HealthFlag::shown(both, true).front().id, u"setup:README"_s);
}

TEST(HealthFlag, DriftNamesItsDocumentAndCountsLaterCommits)
{
    // The fields are the document's path, the day it was reviewed and the day of the last change.
    // The commits in the cases lie on either side of the review day, 4 March 2024.
    const HealthSignal::DocDrift drift{u"app/docs/ARCH.md"_s, day(2024, 3, 4), day(2025, 5, 20)};
    ProjectInfo info;
    info.ref = RootPath{u"r1"_s, u"app"_s};
    struct Case {
        std::vector<QDateTime> commits;
        bool withInfo;
        QString label;
        QString detail;
    };
    // With project info the label drops the project's own folder, so app/docs/ARCH.md becomes
    // docs/ARCH.md; without it the full path stays. Only commits after the review count: of 1
    // January and 1 April 2024 just the second does, giving "1 commit since" in the singular.
    const std::vector<Case> cases{
        {{},
         false,
         u"app/docs/ARCH.md may be out of date"_s,
         u"Reviewed "_s + on(day(2024, 3, 4), false) + u" · last change "_s +
             on(day(2025, 5, 20), false)},
        {{day(2024, 1, 1), day(2024, 4, 1)},
         true,
         u"docs/ARCH.md may be out of date"_s,
         u"Reviewed "_s + on(day(2024, 3, 4), false) + u" · 1 commit since"_s},
        {{day(2024, 4, 1), day(2025, 1, 1), day(2025, 5, 1)},
         true,
         u"docs/ARCH.md may be out of date"_s,
         u"Reviewed "_s + on(day(2024, 3, 4), false) + u" · 3 commits since"_s},
        // No later commit falls back to the last change, still without a year.
        {{day(2024, 1, 1)},
         true,
         u"docs/ARCH.md may be out of date"_s,
         u"Reviewed "_s + on(day(2024, 3, 4), false) + u" · last change "_s +
             on(day(2025, 5, 20), false)},
    };
    for (const Case& c : cases) {
        info.commits = c.commits;
        // The info is copied into the optional here, so the case's commits must already be set on
        // it.
        const HealthFlag flag = only({drift}, c.withInfo ? std::optional(info) : std::nullopt);
        // The id keeps the full path with or without project info, so something stored under it is
        // still found when the label changes.
        EXPECT_EQ(flag.id, u"drift:app/docs/ARCH.md"_s);
        EXPECT_EQ(flag.kind, HealthFlag::Kind(HealthFlag::Drift{u"app/docs/ARCH.md"_s}));
        EXPECT_EQ(flag.tone, HealthSignal::Tone::attention);
        EXPECT_EQ(flag.label, c.label);
        EXPECT_EQ(flag.detail, c.detail);
        EXPECT_EQ(flag.task, u"Review ARCH.md"_s);
        // The word to search for is the file name without its extension, while the task text keeps
        // the extension.
        EXPECT_EQ(flag.names, u"ARCH"_s);
    }
}

// One signal that lists four missing files opens out into four flags, in the order the signal
// lists them.
TEST(HealthFlag, SetupFilesFollowTheTableInSignalOrder)
{
    const auto flags = HealthFlag::flags(
        health(
            {HealthSignal::MissingSetup{{u"README"_s, u"LICENSE"_s, u"CHANGELOG"_s, u"CLAUDE"_s}}}),
        std::nullopt, {}, dates(), now);
    struct Row {
        QString id, label, task, names;
    };
    // Three of the names gain .md in the label and task, and LICENSE does not. The id and the
    // search word keep the bare name in every row.
    const std::vector<Row> rows{
        {u"setup:README"_s, u"No README.md"_s, u"Write a README.md"_s, u"README"_s},
        {u"setup:LICENSE"_s, u"No LICENSE"_s, u"Add a LICENSE"_s, u"LICENSE"_s},
        {u"setup:CHANGELOG"_s, u"No CHANGELOG.md"_s, u"Start a CHANGELOG.md"_s, u"CHANGELOG"_s},
        {u"setup:CLAUDE"_s, u"No CLAUDE.md"_s, u"Add a CLAUDE.md"_s, u"CLAUDE"_s},
    };
    // Has to stop the test on a mismatch, because the loop indexes flags by the row count.
    ASSERT_EQ(flags.size(), rows.size());
    for (std::size_t at = 0; at < rows.size(); ++at) {
        EXPECT_EQ(flags[at].id, rows[at].id);
        EXPECT_EQ(flags[at].label, rows[at].label);
        EXPECT_EQ(flags[at].task, rows[at].task);
        EXPECT_EQ(flags[at].names, rows[at].names);
        EXPECT_EQ(flags[at].tone, HealthSignal::Tone::suggestion);
        // The detail compares with other projects, and none were passed in.
        EXPECT_FALSE(flags[at].detail);
    }
    // No health record and a signal with an empty file list both give no flags, rather than one
    // flag with nothing to name.
    EXPECT_TRUE(HealthFlag::flags(std::nullopt, std::nullopt, {}, dates(), now).empty());
    EXPECT_TRUE(
        HealthFlag::flags(health({HealthSignal::MissingSetup{}}), std::nullopt, {}, dates(), now)
            .empty());
}

// The detail needs at least two other projects and more than half of them with the file. One of
// one is too few others, one of two is only half, three of five is enough and two of five is not.
TEST(HealthFlag, MostProjectsHaveOneOnlyWithAStrictMajorityOfTwoOrMoreOthers)
{
    const ProjectHealth has = health({});
    const ProjectHealth lacks = health({HealthSignal::MissingSetup{{u"README"_s}}});
    // Lacks a different file, so it counts among the projects that do have a README.
    const ProjectHealth lacksOther = health({HealthSignal::MissingSetup{{u"LICENSE"_s}}});
    struct Case {
        std::vector<ProjectHealth> others;
        bool most;
    };
    const std::vector<Case> cases{
        {{has}, false},
        {{has, lacksOther}, true},
        {{has, lacks}, false},
        {{has, has, has, lacks, lacks}, true},
        {{has, has, lacks, lacks, lacks}, false},
    };
    for (const Case& c : cases) {
        const auto flags = HealthFlag::flags(health({HealthSignal::MissingSetup{{u"README"_s}}}),
                                             std::nullopt, c.others, dates(), now);
        ASSERT_EQ(flags.size(), 1u);
        EXPECT_EQ(flags.front().detail.has_value(), c.most) << c.others.size();
        if (c.most) {
            EXPECT_EQ(flags.front().detail, u"Most projects here have one"_s);
        }
    }
}

TEST(HealthFlag, TrackingTaskByWholeWordOrRememberedKey)
{
    const HealthFlag readme = only({HealthSignal::MissingSetup{{u"README"_s}}});
    struct Case {
        std::vector<IndexedItem> items;
        std::optional<int> tracks;
    };
    const std::vector<Case> cases{
        {{item(u"- [ ] polish the readme #todo"_s)}, 0},
        {{item(u"- [ ] fix ReadMe links"_s, ItemKind::bug)}, 0},
        {{item(u"- [ ] READMEs for every package"_s)}, std::nullopt},
        {{item(u"- [x] write the readme"_s, ItemKind::todo, ItemStatus::done)}, std::nullopt},
        {{item(u"- readme one day"_s, ItemKind::idea)}, std::nullopt},
        {{item(u"- [ ] ship"_s), item(u"- [ ] README first"_s), item(u"- [ ] readme again"_s)}, 1},
    };
    for (const Case& c : cases) {
        const auto found = readme.tracking(view(c.items), std::nullopt);
        EXPECT_EQ(found.has_value(), c.tracks.has_value())
            << c.items.front().item.text.toStdString();
        // A mismatch was already reported above without stopping the test, so both sides are
        // checked before either is read.
        if (found && c.tracks) {
            EXPECT_EQ(found->item.text, c.items[*c.tracks].item.text);
        }
    }

    // A remembered key wins over the word, and a name full of pattern characters is literal.
    const std::vector<IndexedItem> items{item(u"- [ ] README"_s), item(u"- [ ] ship it"_s)};
    // The first item contains the word README, yet the second is returned because its key was
    // remembered.
    EXPECT_EQ(readme.tracking(view(items), TaskList::key(items[1]))->item.text, items[1].item.text);
    HealthFlag odd = readme;
    // Read as a regular expression this text would be invalid, with its open bracket left
    // unclosed. Taken literally, it just matches neither item.
    odd.names = u"c++ (draft"_s;
    EXPECT_FALSE(odd.tracking(view(items), std::nullopt));
    // Without a task there is nothing to track, so even a remembered key that fits an item finds
    // nothing.
    odd.task.reset();
    EXPECT_FALSE(odd.tracking(view(items), TaskList::key(items[1])));
}

TEST(HealthFlag, RememberedTasksKeyedByProjectAndFlag)
{
    // The key is root id, slash, project path, bar, flag id. A project at the root itself has an
    // empty path, which leaves the slash directly before the bar.
    EXPECT_EQ(HealthFlag::entryKey(RootPath{u"r1"_s, u""_s}, u"setup:README"_s),
              u"r1/|setup:README"_s);
    EXPECT_EQ(HealthFlag::entryKey(RootPath{u"r1"_s, u"app"_s}, u"recency"_s), u"r1/app|recency"_s);

    // One key has no third part and the other has "Soon", so the round trip covers both an absent
    // and a present value.
    const TaskListKey key{RootPath{u"r1"_s, u"TODO.md"_s}, u"Write a README.md"_s, std::nullopt};
    const TaskListKey other{RootPath{u"r1"_s, u"a/TODO.md"_s}, u"Add a LICENSE"_s, u"Soon"_s};
    QByteArray stored = HealthTasks::remembering({}, u"r1/|setup:README"_s, key);
    // remembering() returns new bytes with the entry added, so the earlier result has to be passed
    // back in; starting from empty bytes again would lose the first entry.
    stored = HealthTasks::remembering(stored, u"r1/a|setup:LICENSE"_s, other);
    EXPECT_EQ(HealthTasks::remembered(stored, u"r1/|setup:README"_s), key);
    EXPECT_EQ(HealthTasks::remembered(stored, u"r1/a|setup:LICENSE"_s), other);
    EXPECT_FALSE(HealthTasks::remembered(stored, u"r1/|setup:CLAUDE"_s));
    // Broken JSON, an array in place of an object and an entry of the wrong type each read as
    // nothing remembered.
    for (const QByteArray& corrupt :
         {QByteArray("{not json"), QByteArray("[1,2]"), QByteArray(R"({"r1/|setup:README": 7})")})
        EXPECT_FALSE(HealthTasks::remembered(corrupt, u"r1/|setup:README"_s)) << corrupt.data();
    // Writing over unreadable bytes starts afresh, so one damaged value does not stop later tasks
    // from being remembered.
    EXPECT_EQ(HealthTasks::remembered(HealthTasks::remembering("{oops", u"e"_s, key), u"e"_s), key);
}

TEST(ProjectFlags, WorkedOutOncePerSnapshotAndRememberedTasks)
{
    const RootPath app{u"r1"_s, u"app"_s};
    auto shot = std::make_shared<IndexSnapshot>();
    std::vector<IndexedItem> items{item(u"- [ ] ship"_s), item(u"- [ ] write the readme"_s)};
    // The item helper sets no project, and the flags below are asked for this one.
    for (IndexedItem& made : items) made.project = app;
    shot->setItems(items);
    ProjectHealth record = health({HealthSignal::MissingSetup{{u"README"_s, u"LICENSE"_s}}});
    shot->setHealth({{app, record}});
    const std::shared_ptr<const IndexSnapshot> snapshot = shot;

    ProjectFlags flags;
    // tracked runs parallel to flags. The README flag comes first and finds "write the readme" by
    // its word; the LICENSE flag has no matching line, so its place is empty.
    const ProjectFlags::Entry* first = &flags.of(snapshot, app, {}, dates(), now, false);
    ASSERT_EQ(first->flags.size(), 2u);
    ASSERT_EQ(first->tracked.size(), 2u);
    EXPECT_EQ(first->tracked[0]->item.text, items[1].item.text);
    EXPECT_FALSE(first->tracked[1]);

    // Remembering the other line as the LICENSE task is seen at once; the same inputs again
    // give the same entry without working it out afresh.
    const QByteArray stored = HealthTasks::remembering(
        {}, HealthFlag::entryKey(app, u"setup:LICENSE"_s), TaskList::key(items[0]));
    const ProjectFlags::Entry& second = flags.of(snapshot, app, stored, dates(), now, false);
    EXPECT_EQ(second.tracked[1]->item.text, items[0].item.text);
    // Copied, because the next call is expected to return the very same entry, and comparing that
    // with itself would prove nothing.
    const auto before = second.tracked;
    EXPECT_EQ(&flags.of(snapshot, app, stored, dates(), now, false), &second);
    EXPECT_EQ(flags.of(snapshot, app, stored, dates(), now, false).tracked, before);
    // Without a snapshot the result is an entry with no flags, so a caller can read it in the same
    // way.
    EXPECT_TRUE(flags.of(nullptr, app, stored, dates(), now, false).flags.empty());
}
