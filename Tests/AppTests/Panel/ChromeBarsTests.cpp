/*
 * Drives the panel's tab bar, filter bar and search field with clicks and keys, and checks the
 * symbols drawn for the bars. The panel tests build a State with the fixture's make() and put a
 * widget on it. Input to the widget changes the State, and the State in turn decides what the
 * widget offers, so the tests look at both sides. After a click that changes the filter bar,
 * settle() clears away widgets waiting to be deleted before the bar is looked at again.
 */
#include "Panel/BarButton.h"
#include "Panel/FilterBar.h"
#include "Panel/PanelStateFixture.h"
#include "Panel/SearchField.h"
#include "Panel/Symbols.h"
#include "Panel/TabBar.h"
#include "Panel/TabButton.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace quorlen;
using namespace std::chrono_literals;
using quorlen::support::PanelStateTest;

namespace {

// Collects the titles of one group in the order shown. The at() call throws for a group that is
// not there instead of reading past the end.
QStringList titles(const FilterBar::Groups& groups, size_t group)
{
    QStringList names;
    for (const FilterChoice& c : groups.at(group)) names << c.title;
    return names;
}

// Searches the whole subtree of the row. A button waiting for deleteLater can still be found, so
// call settle() first when the row has just changed.
std::vector<BarButton*> buttons(QWidget* row)
{
    std::vector<BarButton*> found;
    for (BarButton* b : row->findChildren<BarButton*>()) found.push_back(b);
    return found;
}

// Returns the first button with exactly this title, or null if there is none, so a caller must be
// sure of the title or check before clicking.
BarButton* buttonTitled(QWidget* row, const QString& title)
{
    for (BarButton* b : buttons(row))
        if (b->spec().title == title) return b;
    return nullptr;
}

// Carries out pending deleteLater calls for all objects. A test body runs outside an event loop,
// where they would otherwise stay queued, so the event type has to be named for them to be
// delivered at once.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SymbolsTest, everyNameTheBarsUseIsDrawnAndScalesWithItsBox)
{
    for (const char* name : {"sun.max",
                             "checkmark.square",
                             "doc.text",
                             "clipboard",
                             "square.grid.2x2",
                             "flag",
                             "circle",
                             "sparkle",
                             "hourglass",
                             "moon.zzz",
                             "lightbulb",
                             "list.bullet",
                             "flask",
                             "ladybug",
                             "doc",
                             "circle.bottomhalf.filled",
                             "circle.fill",
                             "questionmark.bubble",
                             "link",
                             "bookmark",
                             "magnifyingglass",
                             "xmark.circle.fill"}) {
        const QPainterPath small = Symbols::path(name, QRectF(0, 0, 12, 12));
        const QPainterPath large = Symbols::path(name, QRectF(0, 0, 48, 48));
        // An unknown name gives an empty path and no error, as the last check of this test shows,
        // so this is what catches a misspelled or undrawn symbol.
        EXPECT_FALSE(small.isEmpty()) << name;
        // The box grows from 12 to 48, a factor of 4: a symbol 10 wide in the small box must be
        // between 39.5 and 40.5 wide in the large one.
        EXPECT_NEAR(large.boundingRect().width(), small.boundingRect().width() * 4, 0.5) << name;
        // The allowed area runs from -1 to 13 both ways, which lets a symbol overshoot its 12 by
        // 12 box by one unit on each side.
        EXPECT_TRUE(QRectF(-1, -1, 14, 14).contains(small.boundingRect())) << name;
    }
    EXPECT_TRUE(Symbols::path("no.such.symbol", QRectF(0, 0, 12, 12)).isEmpty());
}

TEST(SymbolsTest, theChevronIsAnOpenVInTheMiddleOfItsSquare)
{
    const QPainterPath v = Symbols::chevron(QRectF(0, 0, 24, 24));
    // Three elements are one move and two lines. Closing the shape would add a fourth, back to the
    // start.
    ASSERT_EQ(v.elementCount(), 3);
    EXPECT_EQ(QPointF(v.elementAt(0)), QPointF(5, 9));
    EXPECT_EQ(QPointF(v.elementAt(1)), QPointF(12, 16));
    EXPECT_EQ(QPointF(v.elementAt(2)), QPointF(19, 9));
}

TEST_F(PanelStateTest, clickingATabShowsItAndClickingTheShownTabChangesNothing)
{
    State& s = make();
    TabBar bar(s, true);
    bar.show();
    // A search is under way, so a click on the shown tab has something it could disturb: it must
    // survive that click and end when another tab is shown.
    s.startSearch();
    QTest::mouseClick(bar.button(Tab::today), Qt::LeftButton);
    EXPECT_TRUE(s.searching());
    QTest::mouseClick(bar.button(Tab::tasks), Qt::LeftButton);
    EXPECT_EQ(s.tab(), Tab::tasks);
    EXPECT_FALSE(s.searching());

    EXPECT_EQ(bar.button(Tab::clipboard)->toolTip(), "Clipboard: questions to answer");
    EXPECT_EQ(bar.button(Tab::clipboard)->accessibleName(), "Clipboard, questions to answer");
    EXPECT_EQ(bar.button(Tab::posts)->toolTip(), "Posts");
    // The bar was built with its dot on. Turning it off must drop the words about questions from
    // the tool tip without building a new bar.
    bar.setClipboardDot(false);
    EXPECT_EQ(bar.button(Tab::clipboard)->toolTip(), "Clipboard");
}

// The tabs are page tabs to assistive technology; Tab reaches each, Space shows it, and the one
// shown says it is selected.
TEST_F(PanelStateTest, theTabsArePageTabsAndTheShownOneIsSelected)
{
    State& s = make();
    TabBar bar(s, true);
    bar.show();
    QApplication::setActiveWindow(&bar);
    // Keyboard focus exists only in the active window; without it focusWidget() would be null and
    // the key presses below would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    // Focus starts on the bar itself, so the first Tab press lands on the first button and each
    // later one moves on from the button before.
    bar.setFocus();
    for (const Tab tab : {Tab::today, Tab::tasks, Tab::posts, Tab::clipboard}) {
        QAbstractButton* button = bar.button(tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(s.tab(), tab);
        // All four tabs are asked after each change, so one that stays selected once another is
        // shown is caught too.
        for (const Tab other : {Tab::today, Tab::tasks, Tab::posts, Tab::clipboard}) {
            QAccessibleInterface* told = QAccessible::queryAccessibleInterface(bar.button(other));
            EXPECT_EQ(told->role(), QAccessible::PageTab);
            EXPECT_EQ(told->state().selected, other == tab);
        }
    }
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(bar.button(Tab::today))->text(QAccessible::Name),
        "Today");
}

TEST_F(PanelStateTest, theTasksBarOffersKindsAndFilesWithMissingFilesDisabled)
{
    State& s = make();
    // Only the plan is missing. The hook is set before any groups are built, since the enabled
    // flags depend on it.
    s.hasFile = [](ShowFile kind) { return kind != ShowFile::plan; };
    s.setTab(Tab::tasks);
    const FilterBar::Groups groups = FilterBar::groups(s);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(titles(groups, 0), QStringList({"All", "Tasks", "Ideas", "Snoozed"}));
    EXPECT_EQ(titles(groups, 1), QStringList({"Plan", "Tests", "Bugs"}));
    // The first index is the group and the second the choice: [1][0] is Plan, [1][1] is Tests and
    // [0][0] is All.
    EXPECT_FALSE(groups[1][0].enabled);
    EXPECT_TRUE(groups[1][1].enabled);
    EXPECT_TRUE(groups[0][0].on);

    FilterBar bar(s);
    bar.resize(700, 32);
    bar.show();
    BarButton* plan = buttonTitled(bar.namedRow(), "Plan");
    ASSERT_NE(plan, nullptr);
    EXPECT_FALSE(plan->isEnabled());
    // Qt gives a disabled button no click, so the file choice must stay empty.
    QTest::mouseClick(plan, Qt::LeftButton);
    EXPECT_EQ(s.fileChoice(), std::nullopt);

    QTest::mouseClick(buttonTitled(bar.namedRow(), "Tests"), Qt::LeftButton);
    // The click may have replaced the buttons of the row, so the pointer `plan` is not used from
    // here on.
    settle();
    EXPECT_EQ(s.fileChoice(), ShowFile::tests);
    const FilterBar::Groups after = FilterBar::groups(s);
    // The two groups share one choice: turning Tests on turns All off in the other group.
    EXPECT_TRUE(after[1][1].on);
    EXPECT_FALSE(after[0][0].on);
}

TEST_F(PanelStateTest, pickingTheChoiceThatIsOnLeavesNoView)
{
    State& s = make();
    for (Tab tab : State::allTabs()) {
        s.setTab(tab);
        // Zeroed after setTab, so that only the picks below are counted and not the change of tab.
        m_left = 0;
        for (const auto& group : FilterBar::groups(s))
            for (const FilterChoice& c : group)
                if (c.on) c.pick();
        EXPECT_EQ(m_left, 0) << State::toRaw(tab).toStdString();
    }
    s.setTab(Tab::posts);
    m_left = 0;
    // The opposite case: a choice that was not on counts once, which shows that the zeros above do
    // not come from a counter that never moves.
    FilterBar::groups(s)[0][1].pick();
    EXPECT_EQ(s.postsShow(), State::PostsShow::docs);
    EXPECT_EQ(m_left, 1);
}

TEST_F(PanelStateTest, aNarrowBarShowsTheSymbolsAlone)
{
    State& s = make();
    s.setTab(Tab::tasks);
    FilterBar bar(s);
    bar.resize(700, 32);
    // A child of an unshown window is never visible to isVisible(), so the bar has to be shown
    // before its rows are compared.
    bar.show();
    EXPECT_TRUE(bar.namedRow()->isVisible());
    EXPECT_FALSE(bar.symbolRow()->isVisible());
    EXPECT_NE(bar.namedRow()->width(), bar.symbolRow()->width());

    // The width is taken from the symbol row instead of being fixed, so the test does not rest on
    // how wide the symbols come out. It must stay below what the named row needs.
    bar.resize(bar.symbolRow()->width() + 70, 32);
    EXPECT_FALSE(bar.namedRow()->isVisible());
    EXPECT_TRUE(bar.symbolRow()->isVisible());
    EXPECT_TRUE(bar.closeButton()->isVisible());
}

TEST_F(PanelStateTest, theCloseButtonFirstShowsAllThenHidesTheBar)
{
    State& s = make();
    s.setTab(Tab::clipboard);
    // A choice other than all gives the close button something to widen, which its first click
    // does before a second one hides the bar.
    s.setClipShow(State::ClipShow::links);
    FilterBar bar(s);
    bar.resize(600, 32);
    bar.show();
    EXPECT_EQ(bar.closeButton()->toolTip(), "Show All");
    // Key hints name the keys as Linux does.
    ASSERT_NE(bar.searchButton(), nullptr);
    EXPECT_EQ(bar.searchButton()->toolTip(), "Search (Ctrl+F)");
    QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(s.clipShow(), State::ClipShow::all);
    EXPECT_TRUE(s.barShown());
    EXPECT_EQ(bar.closeButton()->toolTip(), "Hide the filter bar (Ctrl+F shows it)");
    QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(s.barShown());
}

TEST_F(PanelStateTest, theBarIsTheSearchFieldWhileSearchingAndOnTheBoard)
{
    State& s = make();
    s.setTab(Tab::tasks);
    FilterBar bar(s);
    bar.resize(600, 32);
    bar.show();
    EXPECT_EQ(bar.searchField(), nullptr);
    s.startSearch();
    // The field is there as soon as startSearch() returns; no events are run in between.
    ASSERT_NE(bar.searchField(), nullptr);
    EXPECT_EQ(bar.searchField()->prompt(), "Search tasks, tags, files");
    EXPECT_FALSE(bar.searchField()->alone());
    s.endSearch();
    EXPECT_EQ(bar.searchField(), nullptr);

    s.setScope("All projects");
    ASSERT_TRUE(s.onBoard());
    ASSERT_NE(bar.searchField(), nullptr);
    // On the board the field is there without a search being started. It stands alone, so its
    // clear button offers to hide the bar.
    EXPECT_TRUE(bar.searchField()->alone());
    EXPECT_EQ(bar.searchField()->prompt(), "Search projects and folders");
    EXPECT_EQ(bar.searchField()->clearButton()->toolTip(), "Hide the filter bar (Ctrl+F shows it)");
}

TEST_F(PanelStateTest, typingReachesTheQueryAndEscapeEndsTheSearch)
{
    State& s = make();
    s.setTab(Tab::tasks);
    s.startSearch();
    SearchField field(s, "Search tasks, tags, files", false);
    field.show();
    QTest::keyClicks(field.edit(), "ab");
    EXPECT_EQ(s.typed(), "ab");
    // The first letter reaches the query at once, while the second waits: typed() is already "ab"
    // when query() is still "a". The 40 ms on the fixture's timers let it through without any real
    // waiting.
    EXPECT_EQ(s.query(), "a");
    m_timers.advance(40ms);
    EXPECT_EQ(s.query(), "ab");
    QTest::keyClick(field.edit(), Qt::Key_Escape);
    EXPECT_FALSE(s.searching());
    EXPECT_EQ(s.query(), "");
    EXPECT_EQ(field.edit()->text(), "");
}

TEST_F(PanelStateTest, theClearButtonsThreeCases)
{
    State& s = make();
    s.setTab(Tab::tasks);
    // Starts with ideas alone, so that keeping the filter and widening it to tasks and ideas give
    // different results below.
    s.show(QSet<Filter>{Filter::ideas});
    SearchField field(s, "Search tasks, tags, files", false);
    field.show();
    auto click = [&] { QTest::mouseClick(field.clearButton(), Qt::LeftButton); };

    // A search under way only closes the search.
    s.startSearch();
    QTest::keyClicks(field.edit(), "x");
    click();
    EXPECT_FALSE(s.searching());
    EXPECT_EQ(s.filters(), QSet<Filter>{Filter::ideas});

    // An empty field closes the search and widens the tab back to everything.
    s.startSearch();
    click();
    EXPECT_FALSE(s.searching());
    EXPECT_EQ(s.filters(), (QSet<Filter>{Filter::tasks, Filter::ideas}));

    // Alone, it hides the bar.
    SearchField alone(s, "Search projects and folders", true);
    alone.show();
    QTest::mouseClick(alone.clearButton(), Qt::LeftButton);
    EXPECT_FALSE(s.barShown());
}

}  // namespace

namespace {

TEST(SymbolsTest, filledSymbolsKeepTheirCutOut)
{
    const QPainterPath x = Symbols::path(QStringLiteral("xmark.circle.fill"), QRectF(0, 0, 24, 24));
    // The strokes of the cross meet at the centre, so that point must be a hole, while (12, 3)
    // lies on the disc above the cross. If the cut-out were lost, the centre would be filled as
    // well.
    EXPECT_FALSE(x.contains(QPointF(12, 12)));
    EXPECT_TRUE(x.contains(QPointF(12, 3)));
}

}  // namespace
