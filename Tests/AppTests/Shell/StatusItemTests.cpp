/*
 * Builds the tray menu and the tray item and checks what they offer in each state. The menu's
 * callbacks append to one shared list, so triggering the entries and comparing that list shows
 * both which callbacks ran and in what order. The menu and the tests share one preferences object,
 * kept in a temporary folder, so a setting flipped by an entry shows in the next menu made.
 */
#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "Shell/AppMenu.h"
#include "Shell/StatusItemController.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

QStringList titles(const QMenu& menu)
{
    QStringList all;
    for (const QAction* action : menu.actions())
        all << (action->isSeparator() ? "-" : action->text());
    return all;
}

class StatusItem : public ::testing::Test {
protected:
    // Stays ahead of the preferences: members are made in order and destroyed in reverse, so the
    // folder is there before the settings file is opened in it.
    QTemporaryDir dir;
    Preferences preferences{
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("s.json"))),
        Preferences::System{}};
    QStringList ran;
    AppMenu menu{AppMenu::Actions{.showPanel = [this] { ran << "show"; },
                                  .showAbout = [this] { ran << "about"; },
                                  .showSettings = [this] { ran << "settings"; },
                                  .quit = [this] { ran << "quit"; },
                                  .openURL = [this](const QUrl& url) { ran << url.toString(); }},
                 preferences};
};

}  // namespace

TEST_F(StatusItem, theMenuOffersThePanelQuietSettingsAboutHelpAndQuit)
{
    const auto status = menu.make({}, {});
    EXPECT_EQ(titles(*status), (QStringList{"Show Panel", "Quiet", "-", "Settings…", "-",
                                            "About Quorlen", "Quorlen Help", "-", "Quit Quorlen"}));
    // Nine actions leave five words: the three separators run no callback, and "Quiet" changes the
    // preference instead of adding to the list.
    for (QAction* action : status->actions()) action->trigger();
    EXPECT_EQ(ran, (QStringList{"show", "settings", "about", "https://quorlen.app/help/", "quit"}));
    EXPECT_TRUE(preferences.quietMode());  // "Quiet" flipped it

    const auto panel = menu.make([this] { ran << "hide"; }, {});
    EXPECT_EQ(panel->actions().front()->text(), "Hide Panel");
    EXPECT_EQ(panel->actions().front()->shortcut(), QKeySequence("Ctrl+W"));
    EXPECT_TRUE(panel->actions()[1]->isChecked());  // quiet mode is on
}

TEST_F(StatusItem, theP0ItemsShowOnlyWithTheDot)
{
    int clicks = 0;
    StatusItemController item(menu, [&] { ++clicks; });
    item.p0Items = [](QObject* parent) {
        return std::vector<QAction*>{new QAction("Focus the #p0s", parent)};
    };
    EXPECT_EQ(titles(*item.menu()).front(), "Show Panel");

    item.setP0({2, "ship"});
    EXPECT_EQ(item.toolTip(), "2 #p0 tasks");
    EXPECT_EQ(titles(*item.menu()).mid(0, 3), (QStringList{"Focus the #p0s", "-", "Show Panel"}));

    // The count of 2 is still set, yet quiet takes away the dot, the tooltip and the extra entries
    // together.
    item.setQuiet(true);
    EXPECT_FALSE(item.showsDot());
    EXPECT_EQ(item.toolTip(), "");
    EXPECT_EQ(titles(*item.menu()).front(), "Show Panel");

    // Quiet goes off first, so the hidden look alone accounts for the missing item.
    item.setQuiet(false);
    item.setLook(Preferences::MenuBarIcon::hidden);
    EXPECT_FALSE(item.visible());
    EXPECT_FALSE(item.item().isVisible());
}
