/*
 * Drives the panel's header, its top edge and its search field against a real PanelState. Clicks
 * on the widgets must reach the state, either through its callbacks or as a changed pick, detail
 * or search, and changes made on the state must show in the widgets at once. Label texts and the
 * drag geometry are static functions, so those tests need no widget.
 */
#include "Panel/BackButton.h"
#include "Panel/PanelHeader.h"
#include "Panel/PanelStateFixture.h"
#include "Panel/PanelTopEdge.h"
#include "Panel/ScopeTitle.h"
#include "Panel/SearchField.h"
#include "Panel/WindowButtons.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace quorlen;
using namespace Qt::StringLiterals;
using quorlen::support::PanelStateTest;

namespace {

TEST(PanelHeaderTest, backTargetsThatNameAllOfATabReadAsThatTabsAllTitle)
{
    // Only "All sites" and "Today" are reworded. Titles that already have the right form, and
    // folder titles such as "Blog", pass through unchanged.
    const std::vector<std::pair<QString, QString>> cases{
        {u"All sites"_s, u"All posts"_s}, {u"Today"_s, u"All today"_s},
        {u"All tasks"_s, u"All tasks"_s}, {u"All copies"_s, u"All copies"_s},
        {u"Blog"_s, u"Blog"_s},           {u"All today"_s, u"All today"_s},
    };
    for (const auto& [title, label] : cases)
        EXPECT_EQ(PanelHeader::backLabel(title), label) << title.toStdString();
}

TEST(PanelHeaderTest, theZoomButtonNamesWhatItWillDo)
{
    EXPECT_EQ(WindowButtons::zoomText(false, true), u"Float Panel"_s);
    EXPECT_EQ(WindowButtons::zoomText(true, true), u"Dock Panel"_s);
    // With the first flag set, the second one chooses between docking and full height.
    EXPECT_EQ(WindowButtons::zoomText(true, false), u"Full Height"_s);
}

TEST_F(PanelStateTest, theWindowButtonsHideAndFloatOrDock)
{
    State& s = make();
    int hidden = 0;
    std::vector<bool> asked;
    s.hide = [&] { ++hidden; };
    // The header does not move the window itself; it only passes on the request, with true when
    // Alt was held during the click.
    s.floatOrDock = [&](bool fullHeight) { asked.push_back(fullHeight); };
    PanelHeader header(s, false, {});
    header.resize(480, 36);
    header.show();
    WindowButtons* lights = header.windowButtons();
    EXPECT_EQ(lights->closeButton()->toolTip(), u"Hide Panel (Ctrl+W)"_s);
    QTest::mouseClick(lights->closeButton(), Qt::LeftButton);
    EXPECT_EQ(hidden, 1);
    QTest::mouseClick(lights->zoomButton(), Qt::LeftButton);
    QTest::mouseClick(lights->zoomButton(), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));

    EXPECT_EQ(lights->zoomButton()->toolTip(), u"Float Panel"_s);
    // The tooltip is read from the same header before and after, so it has to follow the state
    // without the header being rebuilt.
    s.setFloating(true);
    EXPECT_EQ(lights->zoomButton()->toolTip(), u"Dock Panel"_s);
}

TEST_F(PanelStateTest, theBackButtonShowsOnlyWithABackTargetAndGoesThere)
{
    State& s = make();
    // Replaces the source of back targets for posts: only the scope "Blog" has one, so a back
    // button may appear only once that site is picked.
    s.postsBack = [](const QString& scope) -> std::optional<QString> {
        if (scope == u"Blog"_s) return u"All sites"_s;
        return std::nullopt;
    };
    PanelHeader header(s, false, {});
    header.resize(480, 36);
    header.show();
    // Without a target backButton() is null, not a hidden button, so fetch it again after each
    // change of state instead of keeping the pointer.
    EXPECT_EQ(header.backButton(), nullptr);

    s.setTab(Tab::posts);
    s.pick(site);
    ASSERT_NE(header.backButton(), nullptr);
    EXPECT_EQ(header.backButton()->to(), u"All posts"_s);
    EXPECT_EQ(header.backButton()->toolTip(), u"Back to All posts"_s);
    QTest::mouseClick(header.backButton(), Qt::LeftButton);
    EXPECT_EQ(s.pick(), std::nullopt);
    EXPECT_EQ(header.backButton(), nullptr);

    s.setTab(Tab::today);
    s.openFocusDetail(u"Ship it"_s);
    ASSERT_NE(header.backButton(), nullptr);
    EXPECT_EQ(header.backButton()->to(), u"All today"_s);
    EXPECT_EQ(header.scopeTitle()->toolTip(), u"Back to All today"_s);
    // While a detail is open the title itself goes back. It must not open the project picker as
    // well, which is what its tooltip offers once the detail is closed.
    QTest::mouseClick(header.scopeTitle(), Qt::LeftButton);
    EXPECT_EQ(s.focusDetail(), std::nullopt);
    EXPECT_FALSE(s.pickerOpen());
    EXPECT_EQ(header.scopeTitle()->toolTip(), u"Pick a project"_s);
}

TEST(PanelTopEdgeTest, theTopFollowsThePointerWhileTheBottomStays)
{
    const QRect visible(0, 25, 1280, 775);
    // The frame ends at 25 + 775 = 800, and a drag keeps that edge: with the top at 300 the height
    // becomes 500.
    const QRect frame(100, 25, 420, 775);
    // Pressed 5 below the top, dragged to y 305: the top moves to 300.
    EXPECT_EQ(PanelTopEdge::dragged(frame, 5, 305, visible), QRect(100, 300, 420, 500));
    // Never above the available top.
    EXPECT_EQ(PanelTopEdge::dragged(frame, 5, 0, visible), frame);
    // Never shorter than the least height.
    EXPECT_EQ(PanelTopEdge::dragged(frame, 5, 790, visible).height(), 320);
}

TEST_F(PanelStateTest, theFieldsKeyboardFocusFollowsTheStateBothWays)
{
    State& s = make();
    s.setTab(Tab::tasks);
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* field = new SearchField(s, u"Search tasks, tags, files"_s, true, &window);
    field->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus starts in the other field, so that its arrival in the search field is a real change.
    other->setFocus();
    QApplication::processEvents();

    // A click into the field that stands alone opens a search.
    QTest::mouseClick(field->edit(), Qt::LeftButton);
    // Focus is also set directly, with the reason a click gives, so the check doesn't rest on the
    // simulated click moving it.
    field->edit()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(s.searching());
    EXPECT_TRUE(s.searchFocused());

    // The keyboard moving elsewhere leaves the search open, unfocused.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(s.searching());
    EXPECT_FALSE(s.searchFocused());

    // Now the other direction: the state asks, and the field has to take the keyboard.
    s.setSearchFocused(true);
    QApplication::processEvents();
    EXPECT_TRUE(field->edit()->hasFocus());
}

}  // namespace
