/*
 * Checks health evaluation of a project against a clock fixed at noon UTC, so that ages and day
 * boundaries come out exact. Small builders make projects, file records and folder markers that
 * share the root "R", and `run` passes them to `HealthCheck::evaluate` with the same calendar and
 * clock. The tests then compare the signals, the last activity and the activity bars with
 * hand-worked values. Others check week counting, day parsing, the sharing out of files among
 * nested projects, and a file summary kept up to date by removing and adding records.
 */
#include "Projects/HealthCheck.h"

#include "Support/FixedClock.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using Signal = Project::Signal;

namespace {

// In seconds, because it feeds `addSecs` through `ago`; a millisecond value here would shift the
// ages a thousandfold.
constexpr qint64 kDay = 86'400;
const Calendar utc{QTimeZone::utc()};
// Noon leaves twelve hours to midnight on both sides, so going back n times `kDay` lands exactly n
// calendar days earlier, and UTC has no clock change to disturb that.
const FixedClock fixedClock(QDateTime(QDate(2025, 6, 15), QTime(12, 0), QTimeZone::utc()));

// The arguments are positional, so a change to the `IndexSettings` constructor must be followed
// here. The stale limit is the one value a caller can vary.
IndexSettings settings(int staleDays)
{
    return IndexSettings({}, true, staleDays, {}, {}, IndexSettings::defaultReferenceFile, false,
                         IndexSettings::defaultNotSites, {}, {}, {});
}

// The default `git` signal matters: `MissingSetup` below expects missing files to be reported for
// a git project, but not for one that is also a vault or is merely promoted.
ProjectInfo project(const QString& path, std::set<Signal> found = {Signal::git})
{
    ProjectInfo info;
    info.ref = RootPath{"R", path};
    info.project = Project(path.isEmpty() ? "Root" : path, path, std::move(found));
    return info;
}

// `mtime` holds seconds with a fraction, hence the division of the milliseconds by 1000.0. The
// reviewed day stays raw text, so a test can pass one that does not parse.
FileRecord file(const QString& path, QDateTime modified, std::optional<QString> reviewed = {})
{
    FileRecord record;
    record.rootID = "R";
    record.path = path;
    record.mtime = double(modified.toMSecsSinceEpoch()) / 1000.0;
    record.reviewedDay = std::move(reviewed);
    return record;
}

// The result points into `files`, which must outlive it and must not be resized while it is in
// use.
std::vector<const FileRecord*> pointers(const std::vector<FileRecord>& files)
{
    std::vector<const FileRecord*> result;
    for (const FileRecord& each : files) result.push_back(&each);
    return result;
}

// A negative argument gives a moment after now: `ago(-10)` is ten seconds ahead.
QDateTime ago(qint64 seconds)
{
    return fixedClock.now().addSecs(-seconds);
}

// A record list written in braces at the call lives until the whole call expression ends, so the
// pointers taken here hold during `evaluate`. The defaults mean no folder record, no chosen drift
// document, nothing hidden and a stale limit of 30 days.
ProjectHealth run(const ProjectInfo& info, const std::vector<FileRecord>& files,
                  std::optional<FolderRecord> folder = {}, std::optional<QString> drift = {},
                  QSet<QString> hidden = {}, int staleDays = 30)
{
    return HealthCheck::evaluate(info, folder, pointers(files), drift, hidden, settings(staleDays),
                                 fixedClock.now(), utc);
}

FolderRecord markers(QStringList names)
{
    FolderRecord record;
    record.rootID = "R";
    record.markers = std::move(names);
    return record;
}

// Holds the four setup files, so a git project given this record gets no missing-setup signal and
// a test can look at the other signals alone.
const FolderRecord complete = markers({"README.md", "LICENSE", "CHANGELOG.md", "CLAUDE.md"});

}  // namespace

TEST(HealthCheck, RecencyBoundary)
{
    const ProjectInfo info = project("p");
    // The limit is inclusive: at exactly 30 days the project is not yet stale, and one second
    // more, as in `later`, turns the flag true. The signal is present either way.
    const auto exactly = run(info, {file("p/a.txt", ago(30 * kDay))}, complete);
    ASSERT_EQ(exactly.signalList.size(), 1u);
    EXPECT_EQ(exactly.signalList[0], HealthSignal(HealthSignal::Recency{ago(30 * kDay), false}));
    const auto later = run(info, {file("p/a.txt", ago(30 * kDay + 1))}, complete);
    EXPECT_EQ(later.signalList[0], HealthSignal(HealthSignal::Recency{ago(30 * kDay + 1), true}));

    // The newer of the last commit and the files counts.
    ProjectInfo committed = info;
    // The commit is one day old and the file 40, so the commit's moment must win.
    committed.lastCommit = ago(kDay);
    EXPECT_EQ(run(committed, {file("p/a.txt", ago(40 * kDay))}, complete).lastActivity, ago(kDay));
    // Evicted files do not count; without activity there is no recency signal.
    FileRecord evicted = file("p/a.txt", ago(kDay));
    evicted.evicted = true;
    const auto quiet = run(info, {evicted}, complete);
    EXPECT_EQ(quiet.lastActivity, std::nullopt);
    EXPECT_TRUE(quiet.signalList.empty());
    EXPECT_TRUE(
        run(info, {file("p/a.txt", ago(99 * kDay))}, complete, {}, {"recency"}).signalList.empty());
}

TEST(HealthCheck, DocDrift)
{
    // The review day counts from its midnight: reviewed on 1 May, the 30 days end at 31 May 00:00.
    const ProjectInfo info = project("p");
    const QDateTime reviewed = *HealthCheck::date(u"2025-05-01", utc);
    const QSet<QString> noRecency{"recency"};
    // Exactly 30 days after the review is no drift; a second more is.
    const auto exactly = run(
        info, {file("p/Doc.md", ago(kDay), "2025-05-01"), file("p/x.txt", reviewed.addDays(30))},
        complete, {}, noRecency);
    // Doc.md itself was modified on 14 June, 44 days after its review, yet no drift is expected: a
    // document's own modification does not count against it.
    EXPECT_TRUE(exactly.signalList.empty());
    const QDateTime after = reviewed.addSecs(30 * kDay + 1);
    const auto drifts =
        run(info,
            {file("p/b.MD", ago(kDay), "2025-05-01"), file("p/x.txt", after),
             file("p/a.md", ago(kDay), "2025-05-01"), file("p/sub/c.md", ago(kDay), "2025-01-01"),
             file("p/d.txt", ago(kDay), "2025-01-01"), file("p/e.md", ago(kDay), "not a day")},
            complete, {}, noRecency);
    // a.md's other activity includes b.MD, modified yesterday.
    ASSERT_EQ(drifts.signalList.size(), 2u);
    // a.md comes first although b.MD was passed in first, and the upper-case ending still counts
    // as Markdown. The file in the subfolder, the text file and the one with an unreadable day
    // give no signal, old as their review days are.
    EXPECT_EQ(drifts.signalList[0],
              HealthSignal(HealthSignal::DocDrift{"p/a.md", reviewed, ago(kDay)}));
    EXPECT_EQ(drifts.signalList[1],
              HealthSignal(HealthSignal::DocDrift{"p/b.MD", reviewed, ago(kDay)}));

    // The chosen document may lie in a subfolder; without a reviewed day it gives nothing.
    const std::vector<FileRecord> files{file("p/sub/c.md", ago(kDay), "2025-01-01"),
                                        file("p/sub/d.md", ago(kDay))};
    const auto chosen = run(info, files, complete, QString("p/sub/c.md"), noRecency);
    ASSERT_EQ(chosen.signalList.size(), 1u);
    EXPECT_EQ(std::get<HealthSignal::DocDrift>(chosen.signalList[0].value).doc, "p/sub/c.md");
    EXPECT_TRUE(run(info, files, complete, QString("p/sub/d.md"), noRecency).signalList.empty());
}

TEST(HealthCheck, MissingSetup)
{
    const QSet<QString> noRecency{"recency"};
    const FolderRecord partial = markers({"CHANGELOG.md", "CLAUDE.md"});
    // `hidden` is taken by value, so adding "recency" leaves the caller's set alone.
    const auto signalOf = [&](const ProjectInfo& info, QSet<QString> hidden) {
        hidden.insert("recency");
        return run(info, {}, partial, {}, hidden).signalList;
    };
    EXPECT_EQ(signalOf(project("p"), {}),
              std::vector{HealthSignal(HealthSignal::MissingSetup{{"README", "LICENSE"}})});
    // A key with a file name hides that one file; once both missing files are hidden the signal
    // itself goes, and the bare key "missingSetup" hides it whole.
    EXPECT_EQ(signalOf(project("p"), {"missingSetup:README"}),
              std::vector{HealthSignal(HealthSignal::MissingSetup{{"LICENSE"}})});
    EXPECT_TRUE(signalOf(project("p"), {"missingSetup:README", "missingSetup:LICENSE"}).empty());
    EXPECT_TRUE(signalOf(project("p"), {"missingSetup"}).empty());
    EXPECT_TRUE(signalOf(project("p", {Signal::git, Signal::vault}), {}).empty());
    EXPECT_TRUE(signalOf(project("p", {Signal::promoted}), {}).empty());
    // Without a folder record every file is missing.
    EXPECT_EQ(run(project("p"), {}, {}, {}, noRecency).signalList,
              std::vector{HealthSignal(
                  HealthSignal::MissingSetup{{"README", "LICENSE", "CHANGELOG", "CLAUDE"}})});
}

TEST(HealthCheck, NotYoursGetsActivityButNoSignals)
{
    ProjectInfo info = project("p");
    info.ownership = Ownership{false, Ownership::OtherOwner{"them"}, false};
    info.started = ago(3 * kDay);
    const auto health = run(info, {file("p/a.md", ago(40 * kDay), "2020-01-01")}, {}, {},
                            {"recency", "docDrift", "missingSetup"});
    EXPECT_TRUE(health.signalList.empty());
    EXPECT_EQ(health.lastActivity, ago(40 * kDay));
    // The bars are fortnights with no empty slots, although `started` lies three days back. The
    // file is 40 days old, 40 / 14 = 2 whole fortnights, so it falls in slot 7 - 2 = 5.
    EXPECT_EQ(health.span.unit, ActivitySpan::Unit::fortnight);
    EXPECT_EQ(health.span.slotList, (std::vector<std::optional<int>>{0, 0, 0, 0, 0, 1, 0, 0}));
}

TEST(HealthCheck, Weeks)
{
    const std::vector<QDateTime> dates{ago(56 * kDay),    ago(55 * kDay), ago(0),
                                       ago(7 * kDay - 1), ago(7 * kDay),  ago(-10)};
    // A date's slot is 7 minus its whole weeks of age. 55 days is 7 weeks, slot 0; 7 days is slot
    // 6; one second less joins now in slot 7. 56 days would be an eighth week back and is dropped,
    // as is the date after now.
    EXPECT_EQ(HealthCheck::weeks(dates, fixedClock.now(), 8),
              (std::vector<int>{1, 0, 0, 0, 0, 0, 1, 2}));

    ProjectInfo info = project("p");
    info.commits = {ago(kDay), ago(8 * kDay)};
    const auto health = run(info, {file("p/a", ago(2 * kDay)), file("p/b", ago(9 * kDay))},
                            complete, {}, {"recency"});
    // Commits and file changes are counted together: ages of 1 and 2 days fill the last week, 8
    // and 9 days the one before.
    EXPECT_EQ(health.weeks, (std::vector<int>{0, 0, 0, 0, 0, 0, 2, 2}));
    EXPECT_EQ(health.recentActivity(), 4);
    EXPECT_EQ(health.span.caption(), "8 days");
    // `started` is not set here, yet the bars are days; the oldest activity is nine days back.
    EXPECT_EQ(health.span.unit, ActivitySpan::Unit::day);
}

TEST(ActivitySpan, Units)
{
    const QDateTime now = fixedClock.now();
    EXPECT_EQ(ActivitySpan({}, ago(20 * kDay), now, utc).unit, ActivitySpan::Unit::day);
    EXPECT_EQ(ActivitySpan({}, now.addMonths(-3), now, utc).unit, ActivitySpan::Unit::week);
    EXPECT_EQ(ActivitySpan({}, now.addMonths(-5), now, utc).unit, ActivitySpan::Unit::fortnight);
    const ActivitySpan none({}, std::nullopt, now, utc);
    EXPECT_EQ(none.unit, ActivitySpan::Unit::fortnight);
    EXPECT_EQ(none.slotList, std::vector<std::optional<int>>(8, 0));
    EXPECT_EQ(none.caption(), "16 weeks");

    // The start three days ago leaves four bars, 12 to 15 June. The date five days back falls in a
    // slot without a bar and is not counted, nor is tomorrow's.
    const ActivitySpan days({ago(0), ago(kDay), ago(kDay), ago(5 * kDay), ago(-kDay)},
                            ago(3 * kDay), now, utc);
    EXPECT_EQ(days.slotList,
              (std::vector<std::optional<int>>{std::nullopt, std::nullopt, std::nullopt,
                                               std::nullopt, 0, 0, 2, 1}));
    EXPECT_EQ(days.caption(), "8 days");

    // Weeks: slots before the start have no value.
    const ActivitySpan weeks({ago(kDay)}, ago(20 * kDay + 3 * kDay), now, utc);
    EXPECT_EQ(weeks.unit, ActivitySpan::Unit::week);
    EXPECT_EQ(weeks.slotList,
              (std::vector<std::optional<int>>{std::nullopt, std::nullopt, std::nullopt,
                                               std::nullopt, 0, 0, 0, 1}));
}

TEST(HealthCheck, DayTexts)
{
    // Unpadded numbers are accepted, two numbers are too few, a part that is no number is passed
    // over, and a day past the month's end rolls on: 30 February 2024 becomes 1 March.
    EXPECT_EQ(HealthCheck::date(u"2024-1-5", utc),
              QDateTime(QDate(2024, 1, 5), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(HealthCheck::date(u"2024-05", utc), std::nullopt);
    EXPECT_EQ(HealthCheck::date(u"2024-02-30", utc),
              QDateTime(QDate(2024, 3, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(HealthCheck::date(u"2024-x-02-03", utc),
              QDateTime(QDate(2024, 2, 3), QTime(0, 0), QTimeZone::utc()));
}

// A file belongs to the deepest project whose whole path lies above it: "a/bc.md" goes to "a",
// since "a/b" matches just part of a name. A record of another root goes to none.
TEST(HealthCheck, FilesByProject)
{
    std::vector<ProjectInfo> projects{project(""), project("a"), project("a/b")};
    std::vector<FileRecord> files{file("x.md", ago(0)), file("a/y.md", ago(0)),
                                  file("a/b/c/z.md", ago(0)), file("a/bc.md", ago(0))};
    FileRecord elsewhere = file("a/q.md", ago(0));
    elsewhere.rootID = "S";
    // All records must be in place before `filesByProject` runs, because its result points into
    // `files` and a later `push_back` could move them.
    files.push_back(elsewhere);
    const auto owned = HealthCheck::filesByProject(projects, files);
    ASSERT_EQ(owned.size(), 3u);
    EXPECT_EQ(owned[0], (std::vector<const FileRecord*>{&files[0]}));
    EXPECT_EQ(owned[1], (std::vector<const FileRecord*>{&files[1], &files[3]}));
    EXPECT_EQ(owned[2], (std::vector<const FileRecord*>{&files[2]}));
}

// A project's files summed up once and then changed file by file give the health of the files
// as they are: the newest one leaving, a reviewed document changing, an evicted one coming back.
TEST(HealthCheck, AFileSummaryChangedFileByFileEqualsOneMadeAnew)
{
    // `before` has two files with the same modification time, so that taking one out must leave
    // the other counted, and an evicted record, which `remove` must still recognise.
    const ProjectInfo info = project("p");
    const QDateTime reviewed = *HealthCheck::date(u"2025-05-01", utc);
    FileRecord evicted = file("p/old.txt", ago(90 * kDay));
    evicted.evicted = true;
    const std::vector<FileRecord> before{
        file("p/Doc.md", ago(40 * kDay), "2025-05-01"),
        file("p/a.txt", reviewed.addDays(31)),
        file("p/b.txt", reviewed.addDays(31)),
        file("p/new.txt", ago(kDay)),
        evicted,
        file("p/Plan.md", ago(2 * kDay), "2025-01-01"),
    };
    FileRecord back = evicted;
    back.evicted = false;
    const struct {
        const char* name;
        std::vector<size_t> gone;  // positions in `before`
        std::vector<FileRecord> come;
    } cases[] = {
        {"the newest file leaves", {3}, {}},
        {"one of two equally new files leaves", {1}, {}},
        {"a reviewed document is reviewed again", {0}, {file("p/Doc.md", ago(kDay), "2025-06-14")}},
        {"an evicted file comes back", {4}, {back}},
        {"a reviewed document comes", {}, {file("p/Notes.md", ago(3 * kDay), "2025-02-01")}},
    };
    // The records left and added are also gathered in `after`, and the summary must give the same
    // health as a fresh evaluation of that list. With new.txt gone, for instance, the last
    // activity has to fall back from one day ago to Plan.md's two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HealthCheck::FileSummary summary = HealthCheck::FileSummary::of(pointers(before));
        std::vector<FileRecord> after;
        for (size_t at = 0; at < before.size(); ++at) {
            if (std::ranges::find(c.gone, at) == c.gone.end())
                after.push_back(before[at]);
            else
                EXPECT_TRUE(summary.remove(before[at]));
        }
        for (const FileRecord& record : c.come) {
            summary.add(record);
            after.push_back(record);
        }
        EXPECT_EQ(HealthCheck::evaluate(info, complete, summary, {}, {}, settings(30),
                                        fixedClock.now(), utc),
                  run(info, after, complete));
    }
    // A file that was never counted cannot be taken out.
    HealthCheck::FileSummary summary = HealthCheck::FileSummary::of(pointers(before));
    EXPECT_FALSE(summary.remove(file("p/other.txt", ago(7 * kDay))));
}
