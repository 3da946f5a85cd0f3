/*
 * Runs the real binary as separate processes and checks how copies started over the same home and
 * runtime folders deal with each other, with reveal links and with SIGTERM. Each test begins from
 * the fixture's seeded index, launches a copy, then polls its status answer until the expected
 * state appears. Later launches must exit by themselves with code 0, while the first copy carries
 * on and shows the effect.
 */
#include "AppProcess.h"

#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

TEST_F(AppProcess, aSecondLaunchShowsTheRunningPanelAndEnds)
{
    QProcess& app = launchReady();
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }))
        << "a first run shows its panel";
    // Of the two seeded tasks only "ship" carries #p0, so the count is 1.
    EXPECT_EQ(status()["toolTip"].toString(), "1 #p0: ship");

    // Hidden with its own key, shown again by a second launch.
    QProcess::execute("xdotool", {"search", "--onlyvisible", "--name", "^Quorlen$",
                                  "windowactivate", "--sync", "keydown", "ctrl+w"});
    // Released apart, so the key is up even though the panel went away while it was down.
    QProcess::execute("xdotool", {"keyup", "ctrl+w"});
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return !s["visible"].toBool(); }));
    runSecond({});
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));
    EXPECT_EQ(app.state(), QProcess::Running);
}

TEST_F(AppProcess, aRevealLinkOpensTheTasksTabOnItsRow)
{
    launchReady();
    runSecond({"quorlen://reveal?path=" + work + "/ship/TODO.md&line=3"});
    EXPECT_TRUE(becomes([](const QJsonObject& s) {
        return s["tab"].toString() == "tasks" && s["visible"].toBool() &&
               s["selected"].toString() == "ship/TODO.md:3";
    })) << QJsonDocument(status()).toJson().toStdString();
    EXPECT_EQ(status()["scope"].toString(), "ship");
}

TEST_F(AppProcess, aRevealOfAFifoNeverBlocksTheApp)
{
    launchReady();
    const QString fifo = work + "/pipe.md";
    // Opening a FIFO to read normally waits for a writer, and this test starts none.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    runSecond({"quorlen://reveal?path=" + fifo + "&line=1"});
    // The running copy still answers at once: nothing waits on the FIFO.
    EXPECT_TRUE(becomes([](const QJsonObject& s) {
        // A copy that doesn't answer within 2 s yields an empty object, so this stays false.
        return s["tab"].toString() == "tasks" && s["visible"].toBool();
    }));
    runSecond({});
}

TEST_F(AppProcess, twoLaunchedInTheSameInstantLeaveOneRunning)
{
    QProcess& a = launch();
    // Both references stay valid as the fixture's list grows, because it holds pointers to the
    // processes.
    QProcess& b = launch();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning; },
        patience));
    // If both had ended, `running` would be b and the last check would fail.
    QProcess& ended = a.state() == QProcess::NotRunning ? a : b;
    QProcess& running = &ended == &a ? b : a;
    EXPECT_EQ(ended.exitCode(), 0);
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return s["snapshot"].toBool(); }));
    EXPECT_EQ(running.state(), QProcess::Running);
}

TEST_F(AppProcess, sigtermQuitsAndKeepsTheFoldersSavedPosition)
{
    // The position the seeding saved is forgotten, so only the app's quitting can save one.
    ASSERT_EQ(sql("UPDATE \"rootState\" SET \"eventID\" = NULL"), SQLITE_DONE);
    QProcess& app = launchReady();
    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(5000)) << "the app did not quit within 5 s";
    // Death by the signal itself would count as CrashExit, so this shows that the app handled
    // SIGTERM.
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);

    bool saved = false;
    // Read only after the app has ended; a NULL would still give SQLITE_ROW but leave `saved`
    // false.
    EXPECT_EQ(sql(R"(SELECT "eventID" FROM "rootState")", &saved), SQLITE_ROW);
    EXPECT_TRUE(saved) << "no saved position";
}

}  // namespace
