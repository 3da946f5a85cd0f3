/*
 * Covers the tasks inside posts, the draft that Today shows, putting drafts away ("squashing") and
 * the list of all drafts. Tests set sites and indexed items on the fixture's library, ask the
 * controller, and look at recorded writes where something is to be changed. Times come from the
 * fixture's clock and calendar or are passed in, so day limits can be tested to the minute. A
 * squash is tied to the draft's change date: changing the draft again brings it back. Squashed
 * drafts are stored and survive make().
 */
#include "PostsFixture.h"

#include "../Panel/SteppedTimers.h"
#include "IndexSupport/TestItem.h"
#include "Panel/PanelState.h"
#include "Shell/PostsTab.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::PostsTest;
using support::TestItem;

class PostsTasksDrafts : public PostsTest {
protected:
    // The path doubles as the site's name.
    HugoSite siteAt(const QString& path, std::vector<Post> posts)
    {
        HugoSite made;
        made.ref = RootPath{u"r"_s, path};
        made.name = path;
        made.posts = std::move(posts);
        return made;
    }
    // Local time in the zone of the fixture's calendar, since the day limits tested below fall on
    // that zone's midnights.
    QDateTime berlin(int year, int month, int day, int hour, int minute = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), calendar.timeZone);
    }
};

TEST_F(PostsTasksDrafts, TasksOfAPostAndTheirCount)
{
    const Post draft = post(u"r"_s, u"blog/trip.md"_s, u"Trip"_s, true);
    library.setSites({siteAt(u"blog"_s, {draft})});
    library.setItems({
        TestItem(u"r"_s, u"blog/trip.md"_s, u"heading"_s)
            .line(1)
            .source(ItemSource::taggedHeading()),
        TestItem(u"r"_s, u"blog/trip.md"_s, u"pack"_s).line(4),
        TestItem(u"r"_s, u"blog/trip.md"_s, u"an idea"_s).line(5).kind(ItemKind::idea),
        TestItem(u"r"_s, u"blog/trip.md"_s, u"broken link"_s).line(3).kind(ItemKind::bug),
        TestItem(u"r"_s, u"blog/other.md"_s, u"elsewhere"_s).line(2),
    });
    QStringList texts;
    for (const IndexedItem& item : controller->tasks(draft)) texts << item.item.anchor.text;
    EXPECT_EQ(texts, (QStringList{u"broken link"_s, u"pack"_s}));
    EXPECT_EQ(controller->openTasks(draft), 2);
    // Done first, then the total.
    EXPECT_EQ(controller->taskCounts(draft), (PostsController::Counts{0, 2}));

    // A task completed and taken out of the draft still counts as done, until it is published.
    tasks.taken.insert(TaskListKey{draft.file, u"book the train"_s, std::nullopt});
    // Of the two taken tasks just "book the train" is missing from the file. It adds one to done
    // and one to the total, giving 1 of 3; "pack" is already counted as open and must not count
    // twice.
    tasks.taken.insert(TaskListKey{draft.file, u"pack"_s, std::nullopt});  // still present
    EXPECT_EQ(controller->taskCounts(draft), (PostsController::Counts{1, 3}));
    Post published = draft;
    published.isDraft = false;
    EXPECT_EQ(controller->taskCounts(published), (PostsController::Counts{0, 2}));
    // The post passed below still says it is a draft, so the count falls back to 0 of 2 because
    // publishing made the tasks forget what was taken.
    controller->publish(draft);
    EXPECT_EQ(controller->taskCounts(draft), (PostsController::Counts{0, 2}));
}

// The refusal arrives through the returned future: the user gets the general sentence, and the
// exact reason is in the edit's own error.
TEST_F(PostsTasksDrafts, AddingATaskToAGoneSection)
{
    const RootPath file{u"r"_s, u"blog/trip.md"_s};
    library.refuseWrites = WriteRefusal::notApplicable(file, u"No such section."_s);
    auto answer =
        controller->addTask(u"fix   the intro"_s, file, NewTask::PostPlacement::section(u"Gone"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, 5000));
    ASSERT_TRUE(answer.result());
    EXPECT_EQ(answer.result()->message, u"This item can't be changed that way."_s);
    ASSERT_EQ(library.writes.size(), 1u);
    EXPECT_EQ(library.writes[0].first, u"Add Task"_s);
    const auto& edit = std::get<FileChange::Edit>(library.writes[0].second[0].kind);
    // The text has a section "Here" but no "Gone", so the edit itself finds that there is no place
    // for the task.
    EXPECT_EQ(edit.function(u"# Trip\n\n## Here\n\ntext\n"_s).error().sentence(),
              u"No such section."_s);
    // Nothing typed, nothing written.
    auto empty = controller->addTask(u"   "_s, file, NewTask::PostPlacement::top());
    // The result is read without running the event loop, so the answer for blank text has to be
    // ready at once. The write count stays at the one from above.
    EXPECT_FALSE(empty.result());
    EXPECT_EQ(library.writes.size(), 1u);
}

// The limit is counted in calendar days, not hours. A draft changed on 5 May at 23:00 shows
// through 6 May 23:59 and is gone at 00:00 on 7 May, 25 hours after the change.
TEST_F(PostsTasksDrafts, TodayShowsADraftUntilTheSecondMidnight)
{
    struct Case {
        QDateTime changed;
        QDateTime now;
        bool shows;
    };
    const Case cases[] = {
        {berlin(2024, 5, 5, 23), berlin(2024, 5, 6, 12), true},
        {berlin(2024, 5, 5, 23), berlin(2024, 5, 6, 23, 59), true},
        {berlin(2024, 5, 5, 23), berlin(2024, 5, 7, 0), false},
        {berlin(2024, 5, 4, 23), berlin(2024, 5, 6, 12), false},
        // Across the change to summer time and back, the days stay calendar days.
        {berlin(2024, 3, 30, 23), berlin(2024, 3, 31, 23, 59), true},
        {berlin(2024, 3, 30, 23), berlin(2024, 4, 1, 0), false},
        {berlin(2024, 10, 26, 23), berlin(2024, 10, 27, 23, 59), true},
        {berlin(2024, 10, 26, 23), berlin(2024, 10, 28, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        library.setSites(
            {siteAt(u"blog"_s, {post(u"r"_s, u"blog/d.md"_s, u"D"_s, true, c.changed)})});
        // The draft counts as in progress in every case here, also when Today no longer shows it.
        // The day limit belongs to todayDraft() alone.
        EXPECT_TRUE(controller->draftInProgress(std::nullopt, c.now));
        EXPECT_EQ(controller->todayDraft(std::nullopt, c.now).has_value(), c.shows);
    }
    // A draft without a change date is never in progress.
    library.setSites({siteAt(u"blog"_s, {post(u"r"_s, u"blog/d.md"_s, u"D"_s, true)})});
    EXPECT_FALSE(controller->draftInProgress(std::nullopt, clock.now()));
}

// Follows one draft through squash, undo and a later change, then fills the store beyond its
// limit.
TEST_F(PostsTasksDrafts, SquashingAndTheFolderADraftMustBeIn)
{
    const QDateTime now = clock.now();
    library.setSites({
        siteAt(u"a/blog"_s, {post(u"r"_s, u"a/blog/old.md"_s, u"Old"_s, true, now.addSecs(-600))}),
        siteAt(u"a/blog2"_s, {post(u"r"_s, u"a/blog2/new.md"_s, u"Newest"_s, true, now)}),
        siteAt(u"a/blog/site"_s,
               {post(u"r"_s, u"a/blog/site/mid.md"_s, u"Mid"_s, true, now.addSecs(-60))}),
    });
    EXPECT_EQ(controller->draftInProgress(std::nullopt, now)->title(), u"Newest"_s);
    // Inside a/blog the nested site's Mid, 60 seconds old, wins over Old at 600. Newest is more
    // recent than both, but a/blog2 just begins with the same letters and is not inside the
    // folder.
    EXPECT_EQ(controller->draftInProgress(RootPath{u"r"_s, u"a/blog"_s}, now)->title(), u"Mid"_s);

    const auto draft = *controller->todayDraft(std::nullopt, now);
    controller->squashDraft(draft);
    // The draft touched last is put away; Today shows no other in its place.
    EXPECT_FALSE(controller->todayDraft(std::nullopt, now));
    controller->unsquashDraft(draft.file());
    EXPECT_EQ(controller->todayDraft(std::nullopt, now)->title(), u"Newest"_s);
    // Squashed, then changed again: back on Today.
    controller->squashDraft(draft);
    // One second later than the squashed change date is enough for the draft to count as changed
    // again.
    library.setSites({siteAt(
        u"a/blog2"_s, {post(u"r"_s, u"a/blog2/new.md"_s, u"Newest"_s, true, now.addSecs(1))})});
    EXPECT_TRUE(controller->todayDraft(std::nullopt, now.addSecs(1)));

    // Twenty-one drafts squashed: the one changed longest ago makes room.
    for (int at = 0; at < 21; ++at) {
        PostsController::Draft each;
        each.post =
            post(u"r"_s, u"p"_s + QString::number(at), u"P"_s, true, now.addSecs(-3600 + at));
        controller->squashDraft(each);
    }
    EXPECT_EQ(controller->squashedDrafts().size(), 20);
    // The key is the root and the path joined by a bar. p0 has the earliest change date of the
    // loop, 3600 seconds back, so it has to give way, and the store stays at twenty.
    EXPECT_FALSE(controller->squashedDrafts().contains(u"r|p0"_s));
    make();
    EXPECT_EQ(controller->squashedDrafts().size(), 20);
}

}  // namespace
}  // namespace quorlen

namespace quorlen {
namespace {

// The kind of change depends on whether the task file exists: a missing one is created with the
// task as its first line, an existing one is edited.
TEST_F(PostsTasksDrafts, AnErrorTaskMakesItsTaskFileWhenItIsMissing)
{
    const RootPath missing{u"r"_s, u"site/TODO.md"_s};
    auto made = controller->addErrorTask(u"fix the build"_s, missing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return made.isFinished(); }, 5000));
    EXPECT_FALSE(made.result());
    ASSERT_EQ(library.writes.size(), 1u);
    const auto* create = std::get_if<FileChange::Create>(&library.writes[0].second[0].kind);
    ASSERT_TRUE(create);
    EXPECT_TRUE(create->text.startsWith(u"- [ ] fix the build #todo"_s))
        << create->text.toStdString();

    // The library recorded the Create without making the file, so the test writes it before asking
    // again.
    write(u"r"_s, u"site/TODO.md"_s, "# Todo\n");
    library.refuseWrites = WriteRefusal::readOnly(u"The index is read-only."_s);
    auto refused = controller->addErrorTask(u"fix the build"_s, missing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.isFinished(); }, 5000));
    // The second write is recorded although the library refuses it, so its kind can still be
    // checked.
    EXPECT_TRUE(std::holds_alternative<FileChange::Edit>(library.writes[1].second[0].kind));
    ASSERT_TRUE(refused.result());
    EXPECT_FALSE(refused.result()->message.isEmpty());
}

// squashingToday() returns the file Today shows together with the actions to put it away and bring
// it back, or nothing when Today shows no draft. After the squash it is empty again, so the same
// draft cannot be put away twice.
TEST_F(PostsTasksDrafts, TodaysSquashPutsTheShownDraftAwayAndItsUndoBringsItBack)
{
    const QDateTime now = clock.now();
    EXPECT_FALSE(controller->squashingToday());
    library.setSites(
        {siteAt(u"a/blog"_s, {post(u"r"_s, u"a/blog/new.md"_s, u"New"_s, true, now)})});
    const auto held = controller->squashingToday();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->file, (RootPath{u"r"_s, u"a/blog/new.md"_s}));
    held->squash();
    EXPECT_FALSE(controller->todayDraft(std::nullopt, now));
    EXPECT_FALSE(controller->squashingToday());
    // The undo is given the file, because by now Today has no draft to take it from.
    held->unsquash(held->file);
    EXPECT_EQ(controller->todayDraft(std::nullopt, now)->title(), u"New"_s);
}

}  // namespace
}  // namespace quorlen

namespace quorlen {
namespace {

using support::PostsTest;

class PostsAllDrafts : public PostsTest {
protected:
    HugoSite site(const QString& path, std::vector<Post> posts)
    {
        HugoSite made;
        made.ref = RootPath{u"r"_s, path};
        made.name = path;
        made.posts = std::move(posts);
        return made;
    }
    static QStringList titles(const PostsController::DraftGroup& group)
    {
        QStringList found;
        for (const auto& draft : group.drafts) found << draft.title();
        return found;
    }
    // A member, so that it outlives the PanelState a test builds on it.
    support::SteppedTimers timers;
};

// Sites are ordered by their newest draft and drafts within a site by change date, newest first.
// Both orders differ from the order in which the sites and posts are given here.
TEST_F(PostsAllDrafts, NewestFirstWithStableTiesUndatedLastAndTheStaleCut)
{
    const QDateTime now = clock.now();
    const QDateTime day = now.addDays(-1);
    // First and Second have the same date and must keep this order. The published post is as
    // recent as the newest draft, so site a would move up if it were counted by mistake.
    library.setSites({
        site(u"a"_s, {post(u"r"_s, u"a/undated.md"_s, u"Undated"_s, true),
                      post(u"r"_s, u"a/first.md"_s, u"First"_s, true, day),
                      post(u"r"_s, u"a/second.md"_s, u"Second"_s, true, day),
                      post(u"r"_s, u"a/live.md"_s, u"Published"_s, false, now),
                      post(u"r"_s, u"a/new.md"_s, u"New"_s, true, now.addSecs(-60))}),
        site(u"b"_s, {post(u"r"_s, u"b/newest.md"_s, u"Newest"_s, true, now)}),
        site(u"c"_s, {post(u"r"_s, u"c/old.md"_s, u"Old"_s, true, now.addDays(-31))}),
        site(u"d"_s, {post(u"r"_s, u"d/recent.md"_s, u"Recent"_s, true, now.addDays(-29))}),
    });
    const auto all = controller->allDrafts(std::nullopt, std::nullopt);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].name, u"b"_s);
    EXPECT_EQ(all[1].name, u"a"_s);
    EXPECT_EQ(titles(all[1]), (QStringList{u"New"_s, u"First"_s, u"Second"_s, u"Undated"_s}));
    EXPECT_EQ(all[2].name, u"d"_s);
    EXPECT_EQ(all[3].name, u"c"_s);

    // The stale blocks ask for drafts untouched for 30 days; a post without a date stays.
    const auto stale = controller->allDrafts(std::nullopt, now.addDays(-30));
    ASSERT_EQ(stale.size(), 2u);
    EXPECT_EQ(titles(stale[0]), QStringList{u"Old"_s});
    EXPECT_EQ(titles(stale[1]), QStringList{u"Undated"_s});
}

// Being inside a folder is decided by whole path parts: a/blog/sub is in a/blog, while a/blog2
// merely starts with the same letters.
TEST_F(PostsAllDrafts, AScopeTakesItsFolderAndWhatIsInsideButNotALikeNamedOne)
{
    const QDateTime now = clock.now();
    library.setSites({
        site(u"a/blog"_s, {post(u"r"_s, u"a/blog/x.md"_s, u"X"_s, true, now)}),
        site(u"a/blog/sub"_s, {post(u"r"_s, u"a/blog/sub/y.md"_s, u"Y"_s, true, now)}),
        site(u"a/blog2"_s, {post(u"r"_s, u"a/blog2/z.md"_s, u"Z"_s, true, now)}),
    });
    QStringList names;
    for (const auto& group : controller->allDrafts(RootPath{u"r"_s, u"a/blog"_s}, std::nullopt))
        names << group.name;
    EXPECT_EQ(names, (QStringList{u"a/blog"_s, u"a/blog/sub"_s}));
}

// Opening a draft depends on its kind. A note goes to its file and leaves the panel on Today; a
// post switches to the Posts tab and opens its page there.
TEST_F(PostsAllDrafts, ADraftNoteOpensInItsEditorAndADraftPostOpensItsPage)
{
    const QDateTime now = clock.now();
    const Post draft = post(u"r"_s, u"blog/trip.md"_s, u"Trip"_s, true, now);
    library.setSites({site(u"blog"_s, {draft})});
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"p.json"_s))), timers);
    const auto tab = PostsTab::wired(*controller, state);
    // The scope is set while Posts is the current tab, and the panel then returns to Today.
    // Opening the post from there must still remember All sites as the place to go back to.
    state.setTab(PanelState::Tab::posts);
    state.setScope(u"All sites"_s);
    state.setTab(PanelState::Tab::today);

    PostsController::Draft note;
    note.kind = PostsController::Draft::Kind::note;
    note.doc.file = RootPath{u"r"_s, u"notes/plan.md"_s};
    controller->open(note, state);
    EXPECT_EQ(openedFiles, QStringList{note.doc.file.path});
    EXPECT_EQ(state.tab(), PanelState::Tab::today);

    const auto groups = controller->allDrafts(std::nullopt, std::nullopt);
    ASSERT_EQ(groups.size(), 1u);
    controller->open(groups[0].drafts[0], state);
    EXPECT_EQ(state.tab(), PanelState::Tab::posts);
    // The post's title becomes the scope of the Posts tab, which is how its page is shown.
    EXPECT_EQ(state.scope(PanelState::Tab::posts), u"Trip"_s);
    ASSERT_TRUE(controller->detail());
    EXPECT_EQ(controller->detail()->file, draft.file);
    EXPECT_EQ(controller->back(u"Trip"_s), u"All sites"_s);
}

}  // namespace
}  // namespace quorlen
