/*
 * Runs the whole settings window with real key and mouse events against a settings file in a
 * temporary folder. The fixture supplies hooks that count calls and offer one site, and each case
 * builds its own window from them. Input goes through the search field, the sidebar rows or the
 * window's shortcuts into the navigation model, and the checks read back the current page, the
 * history and the visible texts. The window is made on request and kept when closed, so several
 * cases depend on the order of making, showing and closing.
 */
#include "Model/JsonSettingsFormat.h"
#include "Settings/BackForward.h"
#include "Settings/PaneRow.h"
#include "Settings/SettingsLayout.h"
#include "Settings/SettingsPane.h"
#include "Settings/SettingsPanelWindow.h"
#include "Settings/SettingsSearchResults.h"
#include "Settings/SettingsSidebar.h"
#include "Settings/SettingsType.h"
#include "Settings/SettingsWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

class SettingsWindowTest : public ::testing::Test {
protected:
    // Must stay above the file path, whose initialiser asks it for the folder. The folder is
    // deleted with the fixture, so no case sees another's settings.
    QTemporaryDir dir;
    QString file = dir.filePath(u"settings.json"_s);
    int undone = 0;
    int retried = 0;
    // Borrowed pointers, used only to compare which windows were announced and how often.
    std::vector<QWidget*> made;
    HugoSite site = [] {
        HugoSite made;
        made.ref = RootPath{u"root"_s, u"blog"_s};
        made.name = u"Field Notes"_s;
        return made;
    }();

    // Builds a new owner over the same file on each call, so a second call after the first owner
    // is gone acts like a restarted program. The hooks capture the fixture, which must outlive the
    // result.
    std::unique_ptr<SettingsWindow> make()
    {
        SettingsWindow::Hooks hooks;
        hooks.sites = [this] { return std::vector<HugoSite>{site}; };
        hooks.undo = [this] { ++undone; };
        hooks.retryUnavailable = [this] { ++retried; };
        hooks.windowMade = [this](QWidget& window) { made.push_back(&window); };
        return std::make_unique<SettingsWindow>(
            hooks, std::unique_ptr<QSettings>(JsonSettingsFormat::open(file)));
    }

    // A key as the user types it: to the widget with the keyboard, passed up to the window.
    static void press(SettingsWindow& settings, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // For a window this is the child that holds the focus, or would get it on activation, so
        // keys arrive even if the system never activates the window. With no such child the window
        // itself gets the key.
        QWidget* target = settings.window()->focusWidget();
        QTest::keyClick(target ? target : settings.window(), key, modifiers);
    }

    // Gives null for a pane without a row. Callers use the result unchecked, so they may ask only
    // for panes the sidebar lists.
    static PaneRow* row(SettingsWindow& settings, SettingsTab tab)
    {
        for (PaneRow* each : settings.sidebar()->rows())
            if (each->tab() == tab) return each;
        return nullptr;
    }
};

TEST_F(SettingsWindowTest, MadeOnceNeverShownByMaking)
{
    auto settings = make();
    settings->makeWindow();
    ASSERT_NE(settings->window(), nullptr);
    EXPECT_FALSE(settings->window()->isVisible());
    EXPECT_EQ(settings->currentPage(), u"general"_s);
    EXPECT_EQ(settings->window()->windowTitle(), u"Settings"_s);
    const SettingsLayout layout{SettingsType::base()};
    EXPECT_EQ(settings->window()->minimumWidth(), int(layout.minimumWidth()));
    EXPECT_EQ(settings->sidebar()->width(), int(layout.sidebarWidth()));
    auto* first = settings->window();
    // The second call keeps the window and adds tasks after general, hence two places. The retry
    // hook runs on both calls, the hook for a made window only on the first.
    settings->makeWindow(SettingsTab::tasks);
    EXPECT_EQ(settings->window(), first);
    EXPECT_EQ(settings->nav().history().size(), 2u);
    EXPECT_EQ(retried, 2);
    EXPECT_EQ(made, std::vector<QWidget*>{first});
}

TEST_F(SettingsWindowTest, AFirstRequestForAPaneIsTheWholeHistory)
{
    auto settings = make();
    // On a window not yet made, the requested pane replaces the starting one. Otherwise back would
    // lead to general, which the user never opened.
    settings->makeWindow(SettingsTab::folders);
    EXPECT_EQ(settings->nav().history().size(), 1u);
    EXPECT_EQ(settings->currentPage(), u"folders"_s);
    EXPECT_FALSE(settings->page(u"folders"_s)->arrows()->backButton()->isEnabled());
}

TEST_F(SettingsWindowTest, KeysThroughRealEvents)
{
    auto settings = make();
    settings->show();
    QLineEdit* field = settings->sidebar()->searchField();
    // Opening must not put the cursor in the search field, or the shortcut below would prove
    // nothing.
    EXPECT_NE(settings->window()->focusWidget(), field);

    press(*settings, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(settings->window()->focusWidget(), field);
    QTest::keyClicks(field, u"dock"_s);
    EXPECT_EQ(settings->currentPage(), u"search"_s);
    EXPECT_EQ(settings->results()->headerText(), u"5 settings"_s);
    EXPECT_EQ(settings->results()->rows().size(), 5);

    // The field keeps Ctrl+Z for its typing.
    press(*settings, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 0);

    // Ctrl+[ while searching ends the search and keeps the place.
    press(*settings, Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(settings->nav().query(), QString());
    EXPECT_EQ(settings->currentPage(), u"general"_s);

    QTest::mouseClick(row(*settings, SettingsTab::folders), Qt::LeftButton);
    EXPECT_EQ(settings->currentPage(), u"folders"_s);
    QTest::mouseClick(row(*settings, SettingsTab::tasks), Qt::LeftButton);
    EXPECT_EQ(settings->currentPage(), u"tasks"_s);
    // Without this the field could still take Ctrl+Z for its own typing and the undo hook would
    // not run.
    field->clearFocus();

    press(*settings, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1);
    // Adding Shift makes it another shortcut, so the count stays at 1.
    press(*settings, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(undone, 1);

    // The places are general, folders, tasks, with the last one current. Two steps back and two
    // forward, each by a different shortcut, end on tasks again.
    press(*settings, Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(settings->currentPage(), u"folders"_s);
    press(*settings, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(settings->currentPage(), u"general"_s);
    press(*settings, Qt::Key_BracketRight, Qt::ControlModifier);
    EXPECT_EQ(settings->currentPage(), u"folders"_s);
    press(*settings, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(settings->currentPage(), u"tasks"_s);

    // Neither Escape nor Ctrl+Alt+W may close the window; only plain Ctrl+W does.
    press(*settings, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(settings->window()->isVisible());
    press(*settings, Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(settings->window()->isVisible());
    press(*settings, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(settings->window()->isVisible());
}

TEST_F(SettingsWindowTest, ReopeningKeepsPlaceSearchTextAndFrame)
{
    auto settings = make();
    settings->show(SettingsTab::clipboard);
    settings->window()->resize(1000, 700);
    QTest::keyClicks(settings->sidebar()->searchField(), u"snooze"_s);
    EXPECT_EQ(row(*settings, SettingsTab::tasks)->opacity(), 1);
    EXPECT_EQ(row(*settings, SettingsTab::general)->opacity(), 0.38);
    // During a search no pane is shown, so the row of the kept place loses its selection until the
    // query is cleared.
    EXPECT_FALSE(row(*settings, SettingsTab::clipboard)->selected());
    settings->window()->close();
    settings->show();
    EXPECT_EQ(settings->currentPage(), u"search"_s);
    EXPECT_EQ(settings->sidebar()->searchField()->text(), u"snooze"_s);
    EXPECT_EQ(settings->window()->size(), QSize(1000, 700));
    settings->nav().setQuery(QString());
    EXPECT_EQ(settings->currentPage(), u"clipboard"_s);
    EXPECT_TRUE(row(*settings, SettingsTab::clipboard)->selected());

    // A new process finds the frame in the settings file.
    settings.reset();
    auto again = make();
    again->makeWindow();
    EXPECT_EQ(again->window()->size(), QSize(1000, 700));
    // Opens the file a second time, apart from the window's own settings object, to show that the
    // frame really reached the disk.
    std::unique_ptr<QSettings> stored(JsonSettingsFormat::open(file));
    EXPECT_TRUE(stored->contains(u"Settings"_s));
}

TEST_F(SettingsWindowTest, ASiteResultOpensTheSitePage)
{
    auto settings = make();
    settings->show();
    QTest::keyClicks(settings->sidebar()->searchField(), u"field notes"_s);
    // Stops the case here if the count differs, because the click below takes the first row.
    ASSERT_EQ(settings->results()->rows().size(), 1);
    EXPECT_EQ(settings->results()->headerText(), u"1 setting"_s);
    QTest::mouseClick(settings->results()->rows().front(), Qt::LeftButton);
    EXPECT_EQ(settings->currentPage(), u"hugo-sites"_s);
    EXPECT_EQ(settings->page(u"hugo-sites"_s)->headerTitle(), u"Field Notes"_s);
    settings->nav().back();
    EXPECT_EQ(settings->page(u"hugo-sites"_s)->headerTitle(), u"Sites"_s);

    // Typing adds to what the field holds. The message names only "zzzq", so opening the result
    // must have ended the search and emptied the field.
    QTest::keyClicks(settings->sidebar()->searchField(), u"zzzq"_s);
    EXPECT_EQ(settings->results()->headerText(), QString());
    EXPECT_EQ(settings->results()->noMatchText(), u"No settings match “zzzq”."_s);
}

TEST_F(SettingsWindowTest, ShowingASiteKeepsTheSitesTopBeforeIt)
{
    auto settings = make();
    // Unlike a first request for a pane, this leaves two places, the top of the sites pane and
    // then the site, so back has somewhere to go. The starting pane is not among them.
    settings->showSite(site.ref);
    ASSERT_EQ(settings->nav().history().size(), 2u);
    EXPECT_EQ(settings->nav().history()[0],
              (SettingsNav::Place{SettingsTab::hugoSites, std::nullopt, std::nullopt}));
    EXPECT_EQ(settings->page(u"hugo-sites"_s)->headerTitle(), u"Field Notes"_s);
}

}  // namespace
}  // namespace quorlen
