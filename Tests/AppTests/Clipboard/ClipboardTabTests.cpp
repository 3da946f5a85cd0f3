#include "Clipboard/ClipboardController.h"
#include "Clipboard/LatestCopyLine.h"
#include "FakeClipboard.h"
#include "Rows/SquashNotices.h"
#include "Shell/ClipboardTab.h"

#include "Support/FixedClock.h"

#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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
