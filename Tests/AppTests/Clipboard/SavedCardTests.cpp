/*
 * Checks a card of saved sections by clicking its rows over a fake clipboard, with timers that the
 * test steps by hand instead of waiting. The controller joins the two: a click puts the section's
 * text on the clipboard and marks the row, and the stepped time takes the mark away again.
 */
#include "Clipboard/ClipboardController.h"
#include "Clipboard/SavedCard.h"
#include "Clipboard/SavedRow.h"
#include "FakeClipboard.h"
#include "Panel/SteppedTimers.h"

#include "Support/FixedClock.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace std::chrono_literals;

// A click copies the section back and its row reads "Copied" for 1.2 seconds, until another
// row takes the mark; the details otherwise show the first line with text or a map's summary.
TEST(SavedCardTest, ARowReadsCopiedForAMoment)
{
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock(QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC));
    SteppedTimers timers;
    ClipboardController controller(clipboard, clock, ClipImageStore(dir.filePath("Images")));
    controller.setTimers(timers);
    controller.rootFolder = [&](const QString&) { return dir.path(); };
    const RootPath project{"r", ""};
    std::vector<RootPath> opened;
    SavedCard card(project, {{"First", "\n  \nfirst line\nsecond", 2}, {"Second", "other text", 6}},
                   false, controller, [&](const RootPath& file) { opened.push_back(file); });
    card.resize(320, 200);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // Looks the label up afresh at each call, so no pointer to a row is kept across a click.
    const auto detail = [&](int row) { return card.rows().at(row)->detailLabel()->text(); };
    EXPECT_EQ(detail(0), "first line");
    EXPECT_EQ(card.rows().at(0)->toolTip(), "Copy");
    EXPECT_EQ(card.rows().at(0)->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    QTest::mouseClick(card.rows().at(0), Qt::LeftButton);
    EXPECT_EQ(detail(0), "Copied");
    // The whole section is copied, blank lines included, though the row showed just one line of
    // it.
    EXPECT_EQ(clipboard.data(ClipTypes::plain), QByteArray("\n  \nfirst line\nsecond"));
    timers.advance(1000ms);
    EXPECT_EQ(detail(0), "Copied");
    QTest::mouseClick(card.rows().at(1), Qt::LeftButton);
    EXPECT_EQ(detail(0), "first line");
    EXPECT_EQ(detail(1), "Copied");
    // The full time runs from the second click, so this mark ends 2200 ms after the first one.
    timers.advance(1200ms);
    EXPECT_EQ(detail(1), "other text");
}
