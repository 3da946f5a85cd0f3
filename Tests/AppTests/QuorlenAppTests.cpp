#include "QuorlenApp.h"

#include "Model/FakeEngine.h"
#include "Model/Library.h"
#include "Shell/LaunchOrder.h"
#include "Shell/StatusItemController.h"
#include "Shell/Updates.h"

#include "Support/EventLoop.h"

#include <QApplication>
#include <QDir>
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

TEST(QuorlenApp, launchesInTheFixedOrderAndMakesThePanelAtTheAppModeStep)
{
    QTemporaryDir dir;
    QuorlenApp app(places(dir));
    QStringList steps;
    QString panelMadeAt;
    app.launchObserver = [&](const QString& step) {
        steps << step;
        if (panelMadeAt.isEmpty() && app.hasPanel())
            panelMadeAt = steps.size() > 1 ? steps[steps.size() - 2] : step;
    };
    app.start();
    // Every step the app gives runs, in the launch order.
    QStringList expected;
    for (const QString& name : LaunchOrder::names())
        if (steps.contains(name)) expected << name;
    EXPECT_EQ(steps, expected);
    for (const char* step :
         {"appearance", "start library", "menu", "app mode", "panel menu", "status item",
          "refresh callback", "answer other copies", "updates", "restore place"})
        EXPECT_TRUE(steps.contains(step)) << step;
    // The library starts before the panel exists; the app mode step makes it.
    EXPECT_EQ(panelMadeAt, "app mode");
    ASSERT_NE(app.statusItem(), nullptr);
    EXPECT_TRUE(app.updates().started());
}

TEST(QuorlenApp, theTrayNamesTheOneOpenP0Task)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("work"));
    QFile todo(dir.filePath("work/TODO.md"));
    ASSERT_TRUE(todo.open(QIODevice::WriteOnly));
    todo.write("- [ ] ship   the build #p0\n- [ ] an idea #p0 #idea\n- [ ] later #p2\n");
    todo.close();

    QuorlenApp app(places(dir));
    app.start();
    settle([&] { return !app.library().catchingUp(); });
    app.library().add({QUrl::fromLocalFile(dir.filePath("work"))}, false, std::nullopt);
    settle([&] { return !app.statusItem()->toolTip().isEmpty(); }, 10000);
    EXPECT_EQ(app.statusItem()->toolTip(), "1 #p0: ship the build");
    EXPECT_TRUE(app.statusItem()->showsDot());

    app.preferences().setQuietMode(true);
    EXPECT_FALSE(app.statusItem()->showsDot());
    EXPECT_EQ(app.statusItem()->toolTip(), "");
}
