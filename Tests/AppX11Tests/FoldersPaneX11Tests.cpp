#include "AppProcess.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;
using namespace quorlen::x11::shell;

namespace {

class FoldersPaneX11 : public AppProcess {};

// The settings window's Folders pane adds a folder typed into its folder dialog, and the index
// reads it.
TEST_F(FoldersPaneX11, AFolderTypedIntoTheDialogIsWatchedAndRead)
{
    const QString fresh = dir.filePath("fresh");
    ASSERT_TRUE(QDir().mkpath(fresh));
    put(fresh + "/TODO.md", "- [ ] water the fresh plants\n");
    launchReady();
    ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("^Quorlen$").isEmpty(); }, patience));
    xdotool({"search", "--onlyvisible", "--name", "^Quorlen$", "windowactivate", "--sync", "key",
             "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("^Settings$").isEmpty(); }, patience));
    QTest::qWait(500);
    const QString settings = mapped("^Settings$");
    // Wide enough for the pane card's sentence to take one line, so the rows stand where the
    // clicks below expect them.
    xdotool({"windowsize", "--sync", settings, "720", "700"});
    QTest::qWait(500);
    // The sidebar's Folders entry, then the pane's add button under its one folder.
    xdotool({"mousemove", "--window", settings, "60", "150", "click", "1"});
    QTest::qWait(500);
    xdotool({"mousemove", "--window", settings, "182", "218", "click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("^Choose folders").isEmpty(); }, patience))
        << "the folder dialog did not open";
    const QString dialog = mapped("^Choose folders");
    xdotool({"windowactivate", "--sync", dialog, "type", "--delay", "10", fresh});
    // Return closes the dialog on its press. Sent to a named window, xdotool presses through
    // the server while that window has the keyboard, then sends the release to the closed one
    // as a mere event: the server keeps Return down and repeats it into the next app.
    xdotool({"key", "Return"});
    const QByteArray read =
        "select 1 from file f join rootGrant g on f.rootID = g.rootID where "
        "g.path = '" +
        fresh.toUtf8() + "' and f.path = 'TODO.md'";
    EXPECT_TRUE(QTest::qWaitFor([&] { return sql(read.constData()) == SQLITE_ROW; }, patience))
        << "the index does not list the folder's task file";
    EXPECT_TRUE(mapped("^Choose folders").isEmpty());
}

}  // namespace
