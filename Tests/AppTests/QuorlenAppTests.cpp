#include "QuorlenApp.h"

#include "Model/FakeEngine.h"
#include "Model/Library.h"

#include "Support/EventLoop.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// The app's data and settings in a temporary folder, with no login item to ask about.
QuorlenApp::Places places(const QTemporaryDir& dir)
{
    return QuorlenApp::Places{
        LibraryPaths{dir.filePath("data"), false}, dir.filePath("config/settings.json"), {}};
}

}  // namespace

TEST(QuorlenApp, OpensTitledWindowAndQuitsWhenItCloses)
{
    QTemporaryDir dir;
    QuorlenApp app(places(dir));
    app.start();
    ASSERT_NE(app.window(), nullptr);
    EXPECT_EQ(app.window()->windowTitle(), "Quorlen");
    EXPECT_TRUE(app.window()->isVisible());
    QTimer::singleShot(0, app.window(), [&] { app.window()->close(); });
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_FALSE(app.window()->isVisible());
}

TEST(QuorlenApp, QuitsCleanlyOnSigterm)
{
    QTemporaryDir dir;
    QuorlenApp app(places(dir));
    app.start();
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_FALSE(app.window()->isVisible());
}

TEST(QuorlenApp, StartsTheLibraryOnTheIndexInItsDataFolder)
{
    QTemporaryDir dir;
    QuorlenApp app(places(dir));
    app.start();
    settle([&] { return QFile::exists(dir.filePath("data/index.sqlite")); });
    EXPECT_TRUE(QFile::exists(dir.filePath("data/index.sqlite")));
    EXPECT_FALSE(app.library().problem().has_value());
    EXPECT_NE(app.library().progress(), nullptr);
}
