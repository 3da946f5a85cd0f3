#include "Clipboard/ClipboardController.h"
#include "Clipboard/LatestCopyLine.h"
#include "FakeClipboard.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "Rows/SquashNotices.h"
#include "Shell/AppMenu.h"
#include "Shell/ClipboardTab.h"
#include "Shell/ShellHotKeys.h"

#include "Support/FixedClock.h"

#include <QAccessible>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

// The menu's squash is there only with copies to take; Ctrl+Z puts them back and says so,
// and then has nothing more of its own; Today's line follows the newest copy.
TEST(ClipboardTabTest, SquashFromTheMenuAndUndo)
{
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC));
    ClipboardController controller(clipboard, clock, ClipImageStore(dir.filePath("images")));
    SquashNotices notices(clock);
    controller.setNotices(&notices);
    ClipboardTab tab(controller);
    LatestCopyLine line(controller);
    const auto squashItem = [&] {
        auto menu = std::make_unique<QMenu>();
        tab.addMenuItems(*menu);
        return std::pair{std::move(menu), menu->actions().value(0)};
    };
    {
        auto [menu, squash] = squashItem();
        ASSERT_TRUE(squash);
        EXPECT_EQ(squash->text(), "Squash Clipboard Copies");
        EXPECT_FALSE(squash->isEnabled());
    }
    controller.start();
    clipboard.copy({{ClipTypes::plain, "hello\nsecond line"}});
    controller.tick();
    EXPECT_EQ(line.text(), "hello");
    EXPECT_FALSE(line.isHidden());
    {
        auto [menu, squash] = squashItem();
        ASSERT_TRUE(squash->isEnabled());
        squash->trigger();
    }
    EXPECT_TRUE(controller.entries().empty());
    EXPECT_TRUE(line.isHidden());
    controller.stop();
    controller.start();
    EXPECT_TRUE(controller.entries().empty());
    // The squash's notice still lives after the hide, so its copies can come back.
    EXPECT_TRUE(tab.undo());
    EXPECT_EQ(line.text(), "hello");
    EXPECT_FALSE(tab.undo());

    // Ctrl+C copies the open copy only, and the copy does not come back in.
    EXPECT_FALSE(tab.copy());
    controller.setExpanded(controller.entries().front().id);
    clipboard.copy({{ClipTypes::plain, "other"}});
    EXPECT_TRUE(tab.copy());
    EXPECT_EQ(QString::fromUtf8(clipboard.data(ClipTypes::plain)),
              controller.result(controller.entries().front()));
    EXPECT_TRUE(clipboard.types().contains(ClipTypes::rtf));
    controller.tick();
    EXPECT_EQ(controller.entries().size(), 1u);
}

namespace {

// A background that counts the presses that reach it, as the panel's drag background would
// start a window move on each.
class Background final : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

}  // namespace

// A click on Today's line asks for its copy and leaves the background's press alone.
TEST(ClipboardTabTest, TodaysLineKeepsItsClickFromTheBackground)
{
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC));
    ClipboardController controller(clipboard, clock, ClipImageStore(dir.filePath("images")));
    controller.start();
    clipboard.copy({{ClipTypes::plain, "hello"}});
    controller.tick();
    Background background;
    auto* line = new LatestCopyLine(controller, &background);
    line->setGeometry(0, 0, 200, 20);
    background.resize(200, 40);
    background.show();
    QSignalSpy clicked(line, &LatestCopyLine::clicked);
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(background.presses, 0);
}

// The panel's menu on this tab: the squash and the transforms sit above "Quit Quorlen", which
// stays last; the transforms are the ten entries by name in their order, and a click on one
// transforms the clipboard the hot keys work on, or beeps and says why when it has no text.
TEST(ClipboardTabTest, TheMenuTransformsTheClipboardAboveQuit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("app.json");
    Preferences prefs(std::unique_ptr<QSettings>(JsonSettingsFormat::open(path)), {});
    auto owned = std::make_unique<FakeClipboard>();
    FakeClipboard& clipboard = *owned;
    ShellHotKeys shell(path, prefs, "offscreen", std::move(owned));
    int beeps = 0;
    shell.beep = [&beeps] { ++beeps; };
    FixedClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC));
    ClipboardController controller(clipboard, clock, ClipImageStore(dir.filePath("images")));
    ClipboardTab tab(controller);
    tab.transformClipboard = [&shell](ClipTransform transform) { return shell.perform(transform); };

    const auto panelMenu = [&] {
        auto menu = AppMenu({}, prefs).make([] {}, {});
        tab.addMenuItems(*menu);
        return menu;
    };
    const auto texts = [](const QMenu& menu) {
        QStringList shown;
        for (const QAction* action : menu.actions())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return shown;
    };
    const QStringList names = {"unwrap",     "unindent", "stripPrompts", "markdown", "plain",
                               "typography", "verbatim", "slack",        "notion",   "cleanLink"};

    auto menu = panelMenu();
    EXPECT_EQ(
        texts(*menu).mid(texts(*menu).size() - 5),
        (QStringList{"-", "Squash Clipboard Copies", "Transform Clipboard", "-", "Quit Quorlen"}));
    QMenu* transforms = menu->actions().value(menu->actions().size() - 3)->menu();
    ASSERT_TRUE(transforms);
    EXPECT_EQ(texts(*transforms), names);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(transforms);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->text(QAccessible::Name), "Transform Clipboard");
    ASSERT_EQ(face->childCount(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(face->child(i)->text(QAccessible::Name), names[i]);

    const auto choose = [&](const QString& name) {
        menu = panelMenu();
        QMenu* sub = menu->actions().value(menu->actions().size() - 3)->menu();
        sub->popup(QPoint(0, 0));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sub));
        const QList<QAction*> entries = sub->actions();
        const auto found = std::ranges::find(entries, name, &QAction::text);
        ASSERT_NE(found, entries.end());
        QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(*found).center());
        EXPECT_TRUE(sub->isHidden());
    };
    clipboard.copy({{ClipTypes::plain, "one\ntwo\n\nthree"}});
    choose("unwrap");
    EXPECT_EQ(QString::fromUtf8(clipboard.data(ClipTypes::plain)), "one two\n\nthree");
    EXPECT_FALSE(clipboard.isOwn());
    EXPECT_EQ(beeps, 0);

    clipboard.copy({{"image/png", "not text"}});
    const int before = clipboard.changeCount();
    choose("plain");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(clipboard.changeCount(), before);
    EXPECT_EQ(clipboard.types(), QStringList{"image/png"});
    EXPECT_EQ(QToolTip::text(), ClipboardServices::unreadable);
    QToolTip::hideText();
}

// The tab's scopes are the projects copies are filed under: a picked project is one the tab
// shows, by its name, rather than a scope it has no list for.
TEST(ClipboardTabTest, ProjectsAreTheTabsScopes)
{
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC));
    ClipboardController controller(clipboard, clock, ClipImageStore(dir.filePath("images")));
    const RootPath ship{QStringLiteral("r1"), QStringLiteral("ship")};
    controller.scopes = [&] { return std::vector<ClipboardController::Scope>{{"ship", ship}}; };
    ClipboardTab tab(controller);
    EXPECT_EQ(tab.placeOf("ship"), ship);
    EXPECT_EQ(tab.placeOf("dock"), std::nullopt);
    EXPECT_EQ(tab.scopeAt(ship), "ship");
    EXPECT_EQ(tab.scopeAt(RootPath{QStringLiteral("r1"), QStringLiteral("dock")}), std::nullopt);
}
