#include "QuorlenApp.h"

#include "Model/FakeEngine.h"
#include "Model/Library.h"
#include "Shell/AppNotices.h"
#include "Shell/LaunchOrder.h"
#include "Shell/NoticeCards.h"
#include "Shell/StatusItemController.h"
#include "Shell/Updates.h"

#include "Support/EventLoop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

namespace {

// The launch's steps as they run, and the step at which the panel was made.
struct StepLog {
    explicit StepLog(QuorlenApp& app)
    {
        app.launchObserver = [this, &app](const QString& step) {
            steps << step;
            if (panelMadeAt.isEmpty() && app.hasPanel())
                panelMadeAt = steps.size() > 1 ? steps[steps.size() - 2] : step;
        };
    }
    // The steps seen, put in the launch's order: equal to `steps` when they ran in it.
    QStringList inLaunchOrder() const
    {
        QStringList ordered;
        for (const QString& name : LaunchOrder::names())
            if (steps.contains(name)) ordered << name;
        return ordered;
    }
    QStringList steps;
    QString panelMadeAt;
};

}  // namespace

TEST(QuorlenApp, launchesInTheFixedOrderAndMakesThePanelAtTheAppModeStep)
{
    QTemporaryDir dir;
    QuorlenApp app(places(dir));
    StepLog log(app);
    const QStringList& steps = log.steps;
    const QString& panelMadeAt = log.panelMadeAt;
    app.start();
    // Every step the app gives runs, in the launch order.
    EXPECT_EQ(steps, log.inLaunchOrder());
    for (const char* step :
         {"appearance", "start library", "menu", "app mode", "panel menu", "status item",
          "refresh callback", "answer other copies", "updates", "restore place"})
        EXPECT_TRUE(steps.contains(step)) << step;
    // The library starts before the panel exists; the app mode step makes it.
    EXPECT_EQ(panelMadeAt, "app mode");
    ASSERT_NE(app.statusItem(), nullptr);
    EXPECT_TRUE(app.updates().started());
}

// The launch in turns returns with only its first step run, so the event loop answers what
// comes meanwhile; it then goes through the same steps in the same order and ends alike, with
// the panel made at the app mode step and shown.
TEST(QuorlenApp, aLaunchInTurnsRunsTheSameStepsBetweenTurnsOfTheEventLoop)
{
    QTemporaryDir dir;
    QuorlenApp app(places(dir));
    StepLog log(app);
    const QStringList& steps = log.steps;
    const QString& panelMadeAt = log.panelMadeAt;
    app.start(QuorlenApp::Pace::inTurns);
    EXPECT_EQ(steps, QStringList{"appearance"});
    EXPECT_FALSE(app.hasPanel());

    settle([&] { return steps.contains("restore place"); });
    EXPECT_EQ(steps, log.inLaunchOrder());
    EXPECT_EQ(panelMadeAt, "app mode");
    ASSERT_NE(app.statusItem(), nullptr);
    EXPECT_TRUE(app.updates().started());
    EXPECT_TRUE(app.window()->isVisible());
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

namespace {

// The notices the panel shows, once the app has looked at what went wrong.
QStringList noticesShown(QuorlenApp& app)
{
    QStringList texts;
    settle([&] {
        const auto cards = app.window()->findChildren<NoticeCards*>();
        texts = cards.isEmpty() || cards[0]->isHidden() ? QStringList() : cards[0]->texts();
        return !texts.isEmpty();
    });
    return texts;
}

}  // namespace

// However the index is broken, the app comes up and its window says what is wrong and what to
// do about it.
TEST(QuorlenApp, ADamagedIndexIsShownInTheWindowWithWhatToDo)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("data"));
    QFile index(dir.filePath("data/index.sqlite"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(QByteArray(8192, 'x'));
    index.close();
    QuorlenApp app(places(dir));
    app.start();
    ASSERT_TRUE(app.window()->isVisible());
    const QStringList texts = noticesShown(app);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(
        texts[0].startsWith("Couldn't open the index: SQLite error 26: file is not a "
                            "database\nQuorlen's index is damaged. Keep it aside and read "
                            "your folders again"))
        << texts[0].toStdString();
}

TEST(QuorlenApp, AReadOnlyDataFolderIsShownInTheWindow)
{
    QTemporaryDir dir;
    // Nothing can be made under /proc, whoever runs the test.
    QuorlenApp app(QuorlenApp::Places{
        LibraryPaths{"/proc/self/quorlen-data", false}, dir.filePath("config/settings.json"), {}});
    app.start();
    ASSERT_TRUE(app.window()->isVisible());
    const QStringList texts = noticesShown(app);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains("Quorlen can't write in its data folder /proc/self/quorlen-data"))
        << texts[0].toStdString();
}

// A settings file that is not a JSON object is kept before anything is written and said once;
// the bytes are still on disk after the app quit.
TEST(QuorlenApp, AnUnreadableSettingsFileIsKeptAndSaidOnce)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("config"));
    QFile settings(dir.filePath("config/settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("{\"staleDays\": 9, \"panel.wa");
    settings.close();
    {
        QuorlenApp app(places(dir));
        app.start();
        ASSERT_TRUE(app.window()->isVisible());
        const QStringList texts = noticesShown(app);
        ASSERT_EQ(texts.size(), 1);
        const auto kept = app.settingsFile().keptAs();
        ASSERT_TRUE(kept);
        EXPECT_EQ(texts[0],
                  "Your settings file couldn't be read, so Quorlen started with its "
                  "default settings.\nThe file is kept beside it as " +
                      QFileInfo(*kept).fileName() + ".");
        app.preferences().setStaleDays(4);
        app.preferences().setStaleDays(5);
        EXPECT_EQ(app.notices().shown().size(), 1u);
        QTimer::singleShot(0, app.window(), [&] { app.window()->close(); });
        EXPECT_EQ(runEventLoop(), 0);
        QFile copy(*kept);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), "{\"staleDays\": 9, \"panel.wa");
    }
}

TEST(QuorlenApp, AReadOnlySettingsFolderIsSaid)
{
    QTemporaryDir dir;
    QuorlenApp app(QuorlenApp::Places{
        LibraryPaths{dir.filePath("data"), false}, "/proc/self/quorlen-config/settings.json", {}});
    app.start();
    ASSERT_TRUE(app.window()->isVisible());
    const QStringList texts = noticesShown(app);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Quorlen can't save its settings in /proc/self/quorlen-config"))
        << texts[0].toStdString();
}
