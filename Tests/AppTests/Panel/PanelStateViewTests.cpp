/*
 * Checks how PanelState moves between tabs, picks, narrowed lists, details and searches while it
 * runs. Most tests start from default settings, perform a few user actions and check the resulting
 * view; m_left counts how often the state asked to leave the current view, which separates a real
 * change from a call that changes nothing. Search delays run on stepped timers, so time passes
 * only when a test advances it. The key tests send events straight to handleKey.
 */
#include "Panel/PanelStateFixture.h"

#include <QKeyEvent>

using namespace quorlen;
using namespace std::chrono_literals;
using quorlen::support::PanelStateTest;

namespace {

TEST_F(PanelStateTest, allProjectsFromPostsShowsTheBoardUntilAFolderIsPicked)
{
    State& s = make();
    s.setTab(Tab::posts);
    // Switching to posts has already left a view, so the count restarts to cover only the step
    // under test.
    m_left = 0;
    s.setScope("All projects");
    EXPECT_EQ(s.tab(), Tab::today);
    EXPECT_TRUE(s.onBoard());
    EXPECT_FALSE(s.showsList());
    EXPECT_EQ(s.title(), "All projects");
    // At least once, because this step changes both the tab and what today shows; the exact number
    // is left open.
    EXPECT_GE(m_left, 1);

    // The board and a pick can't stand together, so picking a folder puts today back on its full
    // list.
    s.pick(project);
    EXPECT_FALSE(s.onBoard());
    EXPECT_EQ(s.todayShow(), TodayShow::all);
    EXPECT_EQ(s.pick(), project);
    EXPECT_EQ(s.title(), "App");
}

TEST_F(PanelStateTest, allSitesSelectsPostsAndClearsThePick)
{
    State& s = make();
    s.pick(project);
    s.setScope("All sites");
    EXPECT_EQ(s.tab(), Tab::posts);
    EXPECT_EQ(s.pick(), std::nullopt);
    EXPECT_EQ(s.scope(Tab::posts), "All sites");
}

TEST_F(PanelStateTest, pickingNothingLeavesTheViewOnlyOnTheBoard)
{
    State& s = make();
    s.pick(std::nullopt);
    // Nothing was picked and the board was not shown, so there is no view to leave.
    EXPECT_EQ(m_left, 0);

    s.show(TodayShow::projects);
    s.startSearch();
    s.setTyped("a");
    m_left = 0;
    // The pick is still empty, but on the board the same call means going back to the list: it
    // leaves the view once and ends the search.
    s.pick(std::nullopt);
    EXPECT_EQ(m_left, 1);
    EXPECT_FALSE(s.searching());
    EXPECT_TRUE(s.query().isEmpty());
    EXPECT_EQ(s.todayShow(), TodayShow::all);
}

TEST_F(PanelStateTest, pickingAFolderChangesInTheDetailAnimation)
{
    State& s = make();
    std::optional<Animation> during;
    // The animation is set only while the change is being announced, so it has to be read inside
    // the slot; afterwards it is empty again.
    QObject::connect(&s, &PanelState::pickedChanged, [&] { during = s.changeAnimation(); });
    s.pick(project);
    ASSERT_TRUE(during);
    EXPECT_EQ(during->duration, 150ms);
    EXPECT_EQ(s.changeAnimation(), std::nullopt);
    EXPECT_EQ(m_left, 1);
    // Picking the folder that is already picked must not leave the view a second time.
    s.pick(project);
    EXPECT_EQ(m_left, 1);
}

TEST_F(PanelStateTest, theBoardIsNotOfferedWhileAFolderIsPicked)
{
    State& s = make();
    s.pick(project);
    m_left = 0;
    // The request is ignored while a pick stands: neither the choice nor the view changes.
    s.show(TodayShow::projects);
    EXPECT_EQ(s.todayShow(), TodayShow::all);
    EXPECT_EQ(m_left, 0);
}

TEST_F(PanelStateTest, showingTheShownFiltersEndsTheSnoozedList)
{
    State& s = make();
    s.setTab(Tab::tasks);
    s.showSnoozed();
    m_left = 0;
    // These filters are already set, but the snoozed list covers them, so the call still counts as
    // a change.
    s.show(QSet<Filter>{Filter::tasks, Filter::ideas});
    EXPECT_FALSE(s.snoozedChoice());
    EXPECT_EQ(m_left, 1);
    // Now nothing is left to end, and an empty set of filters is ignored, so the count stays at 1.
    s.show(QSet<Filter>{Filter::tasks, Filter::ideas});
    s.show(QSet<Filter>{});
    EXPECT_EQ(m_left, 1);
}

TEST_F(PanelStateTest, tasksTitleNamesTheNarrowing)
{
    State& s = make();
    s.setTab(Tab::tasks);
    EXPECT_EQ(s.titleParts(), (State::TitleParts{"All tasks", std::nullopt}));
    s.show(QSet<Filter>{Filter::ideas});
    EXPECT_EQ(s.titleParts(), (State::TitleParts{"All tasks", "Ideas"}));
    EXPECT_EQ(s.title(), "All tasks · Ideas");
    EXPECT_FALSE(s.showsTasks());
    EXPECT_TRUE(s.isNarrowed());
    // A file choice takes the place of the ideas filter in the title, and tasks are shown again.
    s.show(ShowFile::bugs);
    EXPECT_EQ(s.title(), "All tasks · Bugs");
    EXPECT_EQ(s.listFile(), ShowFile::bugs);
    EXPECT_TRUE(s.showsTasks());
    // The result tells whether there was a narrowing to remove, so the second call returns false.
    EXPECT_TRUE(s.showAll());
    EXPECT_EQ(s.title(), "All tasks");
    EXPECT_FALSE(s.showAll());
}

TEST_F(PanelStateTest, serverDetailsVisitComesBackToToday)
{
    State& s = make();
    s.pick(project);
    s.show(TodayShow::top);
    // Before it switches to posts, this keeps the tab, the pick and the today choice, which
    // goBack() needs to restore the view.
    s.showServerDetails("Blog", site);
    EXPECT_EQ(s.tab(), Tab::posts);
    EXPECT_EQ(s.pick(), site);
    ASSERT_TRUE(s.serverDetailsAsk());
    // The number makes a repeated ask for the same site differ from the one before.
    EXPECT_EQ(*s.serverDetailsAsk(), (State::ServerDetailsAsk{site, 1}));
    EXPECT_EQ(s.backScope(), "App · Top");

    // Already showing the site: only a new ask.
    s.showServerDetails("Blog", site);
    EXPECT_EQ(s.serverDetailsAsk()->id, 2);
    // An ask can be taken once. The second call finds nothing, so the details don't open again.
    EXPECT_TRUE(s.takeServerDetails(site));
    EXPECT_FALSE(s.takeServerDetails(site));

    s.goBack();
    EXPECT_EQ(s.tab(), Tab::today);
    EXPECT_EQ(s.pick(), project);
    EXPECT_EQ(s.todayShow(), TodayShow::top);
    EXPECT_EQ(s.backScope(), std::nullopt);
}

TEST_F(PanelStateTest, focusDetailTitlesAndGoesBack)
{
    State& s = make();
    s.openFocusDetail("Ship it");
    EXPECT_EQ(s.titleParts(), (State::TitleParts{"Ship it", "Focus"}));
    EXPECT_EQ(s.backScope(), "All today");
    s.goBack();
    EXPECT_EQ(s.focusDetail(), std::nullopt);
    // Going back has already closed the detail, so there is nothing to close and the result is
    // false.
    EXPECT_FALSE(s.closeFocusDetail());
}

TEST_F(PanelStateTest, anUnknownScopeTitleWaitsAsALegacyPick)
{
    State& s = make();
    s.setTab(Tab::tasks);
    // No tab lists this title yet. It is kept as text, and the scope reads as all tasks until a
    // folder with that title turns up.
    s.setScope("Later");
    EXPECT_EQ(s.pick(), std::nullopt);
    EXPECT_EQ(s.scope(Tab::tasks), "All tasks");
    const RootPath later{"r2", ""};
    m_titles.insert(later, {TabKind::tasks, "Later"});
    EXPECT_EQ(s.pick(), later);
    EXPECT_EQ(s.scope(Tab::tasks), "Later");
    // Posts does not list the folder: the tasks title stands in.
    EXPECT_EQ(s.scope(Tab::posts), "Later");
    // Whether a pick is missing depends on the shown tab: tasks lists the folder, posts does not.
    EXPECT_TRUE(s.pickMissing() == false);
    s.setTab(Tab::posts);
    EXPECT_TRUE(s.pickMissing());
}

TEST_F(PanelStateTest, typingReachesTheQueryAfterTheDelay)
{
    State& s = make();
    s.startSearch();
    s.setTyped("a");
    // The first text after an empty field applies at once; only later changes wait.
    EXPECT_EQ(s.query(), "a");
    s.setTyped("ab");
    EXPECT_EQ(s.query(), "a");
    // "abc" comes 30 ms into the wait for "ab" and starts a new one. At 60 ms "ab" would have been
    // applied if its wait still ran; at 70 ms "abc" has waited its own 40 ms.
    m_timers.advance(30ms);
    s.setTyped("abc");
    m_timers.advance(30ms);
    EXPECT_EQ(s.query(), "a");  // the first wait was cancelled
    m_timers.advance(10ms);
    EXPECT_EQ(s.query(), "abc");
    EXPECT_EQ(m_timers.waiting(), 0);

    s.setTyped("abcd");
    s.setTyped("");
    EXPECT_EQ(s.query(), "");  // clearing applies at once
    m_timers.advance(100ms);
    EXPECT_EQ(s.query(), "");
}

TEST_F(PanelStateTest, endingTheSearchClearsTheField)
{
    State& s = make();
    EXPECT_FALSE(s.endSearch());
    s.startSearch();
    s.setTyped("a");
    s.setTyped("ab");
    EXPECT_TRUE(s.endSearch());
    EXPECT_TRUE(s.typed().isEmpty());
    // Runs past the delay to show that the pending "ab" doesn't bring the query back after the
    // search has ended.
    m_timers.advance(100ms);
    EXPECT_TRUE(s.query().isEmpty());
}

TEST_F(PanelStateTest, theStateCanGoWhileTypingWaits)
{
    State& s = make();
    s.setTyped("a");
    // The second text is needed, since the first applies at once and would leave no timer waiting.
    s.setTyped("ab");
    // The timers belong to the fixture and outlive the state, so a wait that is still pending must
    // not reach into the destroyed object.
    m_state.reset();
    m_timers.advance(100ms);
    EXPECT_EQ(m_timers.waiting(), 0);
}

// Hands a key press straight to the state, without a widget or focus. The result tells whether the
// state took the key; false leaves it to others, such as the text field.
bool press(PanelState& state, int key, Qt::KeyboardModifiers modifiers)
{
    const QKeyEvent event(QEvent::KeyPress, key, modifiers);
    return state.handleKey(event);
}

TEST_F(PanelStateTest, keyEquivalents)
{
    State& s = make();
    int undos = 0;
    int hides = 0;
    s.undo = [&] { ++undos; };
    s.hide = [&] { ++hides; };
    const auto ctrl = Qt::ControlModifier;

    s.startSearch();
    EXPECT_FALSE(press(s, Qt::Key_Z, ctrl));  // the field's own undo
    EXPECT_EQ(undos, 0);
    // The search stays open, but without the keyboard in its field Ctrl+Z goes to the panel's
    // undo.
    s.setSearchFocused(false);
    EXPECT_TRUE(press(s, Qt::Key_Z, ctrl));
    EXPECT_EQ(undos, 1);

    // Each of these must be left alone: a digit without a tab, an extra Shift, a digit without
    // Ctrl, and Ctrl pressed by itself.
    EXPECT_FALSE(press(s, Qt::Key_5, ctrl));
    EXPECT_FALSE(press(s, Qt::Key_F, ctrl | Qt::ShiftModifier));
    EXPECT_FALSE(press(s, Qt::Key_2, Qt::NoModifier));
    EXPECT_FALSE(press(s, Qt::Key_2, Qt::AltModifier));
    EXPECT_FALSE(press(s, Qt::Key_Control, ctrl));

    EXPECT_TRUE(press(s, Qt::Key_3, ctrl));
    EXPECT_EQ(s.tab(), Tab::posts);
    // The keypad flag is ignored, so digits on the number pad switch tabs as well.
    EXPECT_TRUE(press(s, Qt::Key_1, ctrl | Qt::KeypadModifier));
    EXPECT_EQ(s.tab(), Tab::today);
    EXPECT_TRUE(press(s, Qt::Key_W, ctrl));
    EXPECT_TRUE(press(s, Qt::Key_M, ctrl));
    EXPECT_EQ(hides, 2);

    // Starts on the board, so that Ctrl+Alt+1 has a view to leave when it returns to the full
    // list.
    s.show(TodayShow::projects);
    m_left = 0;
    EXPECT_TRUE(press(s, Qt::Key_1, ctrl | Qt::AltModifier));
    EXPECT_EQ(s.todayShow(), TodayShow::all);
    EXPECT_EQ(m_left, 1);
    EXPECT_FALSE(press(s, Qt::Key_2, ctrl | Qt::AltModifier));
}

TEST_F(PanelStateTest, controlFCyclesTheBarAndTheSearch)
{
    State& s = make();
    const auto ctrl = Qt::ControlModifier;
    // Starts with the bar hidden, so that Ctrl+F passes through its four steps in turn: show the
    // bar, start the search, return to the field, hide the bar.
    s.hideBar();
    ASSERT_FALSE(s.barShown());
    EXPECT_TRUE(press(s, Qt::Key_F, ctrl));  // shows the bar only
    EXPECT_TRUE(s.barShown());
    EXPECT_FALSE(s.searching());
    EXPECT_TRUE(press(s, Qt::Key_F, ctrl));  // starts the search
    EXPECT_TRUE(s.searching());
    EXPECT_TRUE(s.searchFocused());
    s.setSearchFocused(false);
    EXPECT_TRUE(press(s, Qt::Key_F, ctrl));  // back to the field
    EXPECT_TRUE(s.searchFocused());
    EXPECT_TRUE(press(s, Qt::Key_F, ctrl));  // hides the bar
    EXPECT_FALSE(s.barShown());
    EXPECT_FALSE(s.searching());
}

TEST(PanelStateValues, tablesAndTexts)
{
    using S = PanelState;
    // The stored word differs from the name in code, because new is a reserved word in C++. Both
    // directions have to agree, or a saved choice would be lost on loading.
    EXPECT_EQ(S::toRaw(S::TodayShow::fresh), "new");
    EXPECT_EQ(S::todayShowFromRaw(u"new"), S::TodayShow::fresh);
    // Stored names are matched with their case, so "Today" is not "today".
    EXPECT_EQ(S::tabFromRaw(u"Today"), std::nullopt);
    EXPECT_EQ(S::todayChoices().size(), 6u);
    EXPECT_EQ(S::allsTab("All copies"), S::Tab::clipboard);
    // "All projects" stands for the board, not for the full list of a tab, so no tab is returned.
    EXPECT_EQ(S::allsTab("All projects"), std::nullopt);
    EXPECT_EQ(S::nothing(S::Tab::clipboard, "Blog"), "No copies from Blog.");
    EXPECT_EQ(S::nothing(S::Tab::posts, "Blog"), "No posts in Blog.");
    EXPECT_EQ(S::nothing(S::Tab::today, "Today"), "Nothing in Today.");
    // Today has no folder kind of its own and uses the one of tasks.
    EXPECT_EQ(S::kind(S::Tab::today), S::TabKind::tasks);
}

}  // namespace
