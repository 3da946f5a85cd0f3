#include "AppProcess.h"

#include <QJsonArray>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <csignal>

using namespace quorlen;
using namespace quorlen::x11;
using namespace quorlen::x11::shell;

namespace {

// Keys pressed in the named window, made the active window first; the keys go to whatever has
// the keyboard, so a key that closes the window is released on the server too.
void pressIn(const QString& pattern, const QString& keys)
{
    QProcess::execute("xdotool",
                      {"search", "--onlyvisible", "--name", pattern, "windowactivate", "--sync"});
    QProcess::execute("xdotool", {"key", "--clearmodifiers", keys});
}

// The real binary over a home folder of its own with empty settings and no index: a first run.
// The folder "work" holds one project, "ship".
class WelcomeX11 : public AppProcess {
protected:
    void SetUp() override
    {
        placeFolders();
        if (HasFatalFailure()) return;
        for (const QString& folder : {home, runtime, work + "/ship/.git"})
            ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        put(work + "/ship/.git/HEAD", "ref: refs/heads/main\n");
        put(work + "/ship/TODO.md", "- [ ] ship it\n");
    }

    QJsonObject welcome() const { return status()["welcome"].toObject(); }

    // Waits until the welcome's step title reads `title`.
    bool titled(const QString& title) const
    {
        return becomes([&](const QJsonObject& s) {
            return s["welcome"].toObject()["lines"].toObject()["title"].toString() == title;
        });
    }

    // Clicks the welcome's shown button with this title.
    void click(const QString& title) const
    {
        for (const QJsonValue& button : welcome()["buttons"].toArray()) {
            const QJsonObject b = button.toObject();
            if (b["title"].toString() != title) continue;
            QProcess::execute("xdotool", {"mousemove", QString::number(b["x"].toInt()),
                                          QString::number(b["y"].toInt()), "click", "1"});
            return;
        }
        ADD_FAILURE() << "no button " << title.toStdString();
    }
};

// Screenshots of each step in the light and dark appearance, for a person to look at; only
// with QUORLEN_SHOTS naming a folder. A larger folder keeps the count reading long enough to
// be seen.
TEST_F(WelcomeX11, screenshotsOfEachStep)
{
    const QString shots = qEnvironmentVariable("QUORLEN_SHOTS");
    if (shots.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    for (int folder = 0; folder < 300; ++folder) {
        const QString path = work + "/notes/n" + QString::number(folder);
        QDir().mkpath(path);
        for (int file = 0; file < 20; ++file)
            put(path + "/f" + QString::number(file) + ".md", "- [ ] a note #todo\n");
    }
    const auto shoot = [&](const QString& name) {
        QProcess::execute("import", {"-window", "root", shots + "/" + name + ".png"});
    };
    // A desktop that asks for reduced motion, so each shot shows its step whole rather than
    // halfway through its fade.
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin);
    put(bin + "/gsettings", "#!/bin/sh\necho false\n");
    QFile::setPermissions(bin + "/gsettings",
                          QFile::permissions(bin + "/gsettings") | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + path);
    const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
    for (const QString look : {"light", "dark"}) {
        QDir(home).removeRecursively();
        QDir().mkpath(home + "/.config/Quorlen/Quorlen");
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look.toUtf8() + "\"}");
        QProcess& app = launch();
        ASSERT_TRUE(
            QTest::qWaitFor([] { return !mapped("^Welcome to Quorlen$").isEmpty(); }, 10000));
        ASSERT_TRUE(titled("Choose the folders you work in"));
        shoot("welcome-folders-empty-" + look);
        pressIn("^Welcome to Quorlen$", "space");
        ASSERT_TRUE(
            QTest::qWaitFor([] { return !mapped("^Choose the folders").isEmpty(); }, patience));
        QProcess::execute("xdotool", {"search", "--onlyvisible", "--name", "^Choose the folders",
                                      "windowactivate", "--sync", "type", "--delay", "10", work});
        QProcess::execute("xdotool", {"key", "Return"});
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["welcome"].toObject()["lines"].toObject()["dropLine"].toString() ==
                   "Drop more here";
        }));
        ASSERT_TRUE(
            QTest::qWaitFor([] { return mapped("^Choose the folders").isEmpty(); }, patience));
        shoot("welcome-folders-filled-" + look);
        pressIn("^Welcome to Quorlen$", "Return");
        ASSERT_TRUE(titled("How should it read them?"));
        shoot("welcome-defaults-" + look);
        pressIn("^Welcome to Quorlen$", "Return");
        if (titled("Reading your folders…")) shoot("welcome-count-reading-" + look);
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["welcome"].toObject()["lines"].toObject()["title"].toString().startsWith(
                "Found");
        }));
        shoot("welcome-count-finished-" + look);
        pressIn("^Welcome to Quorlen$", "Return");
        ASSERT_TRUE(titled("Keep it a key away"));
        shoot("welcome-key-" + look);
        ::kill(pid_t(app.processId()), SIGTERM);
        ASSERT_TRUE(app.waitForFinished(patience));
    }
}

TEST_F(WelcomeX11, AFirstRunWalksTheWelcomeToThePanelAndASecondRunShowsNoWelcome)
{
    QProcess& app = launch();
    ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("^Welcome to Quorlen$").isEmpty(); }, 10000))
        << "the welcome did not map";
    EXPECT_EQ(status()["welcomeOffer"], "shown");
    EXPECT_TRUE(QTest::qWaitFor([] { return mapped("^Quorlen$").isEmpty(); }, patience))
        << "the panel stays up beside the welcome";

    // The first tile has the keyboard; Space opens the folder dialog.
    pressIn("^Welcome to Quorlen$", "space");
    ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("^Choose the folders").isEmpty(); }, patience))
        << "the folder dialog did not open";
    QProcess::execute("xdotool", {"search", "--onlyvisible", "--name", "^Choose the folders",
                                  "windowactivate", "--sync", "type", "--delay", "10", work});
    QProcess::execute("xdotool", {"key", "Return"});
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["welcome"].toObject()["lines"].toObject()["dropLine"].toString() ==
               "Drop more here";
    })) << "the folder was not added";
    ASSERT_TRUE(QTest::qWaitFor([] { return mapped("^Choose the folders").isEmpty(); }, patience));

    pressIn("^Welcome to Quorlen$", "Return");
    ASSERT_TRUE(titled("How should it read them?"));
    pressIn("^Welcome to Quorlen$", "Return");
    ASSERT_TRUE(titled("Found 1 project")) << "the count did not finish";

    click("Add Tour");
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return !s["welcome"].toObject()["lines"].toObject()["addedLine"].toString().isEmpty();
    })) << "the tour was not added";
    EXPECT_EQ(welcome()["lines"].toObject()["addedLine"].toString(),
              "Added " + work + "/Quorlen Tour/");
    QFile tour(work + "/Quorlen Tour/Tour.md");
    ASSERT_TRUE(tour.open(QIODevice::ReadOnly));
    EXPECT_EQ(tour.readAll().count('\n'), 20);

    // The Added line is in the flow before the card that offered the tour is drawn again; the
    // keyboard can still be on the "Add Tour" button then, so Continue is clicked (Return on the
    // steps is covered offscreen).
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        for (const QJsonValue& button : s["welcome"].toObject()["buttons"].toArray())
            if (button.toObject()["title"].toString() == "Add Tour") return false;
        return true;
    })) << "the tour card stayed";
    click("Continue");
    ASSERT_TRUE(titled("Keep it a key away"));
    pressIn("^Welcome to Quorlen$", "Return");
    EXPECT_TRUE(QTest::qWaitFor([] { return mapped("^Welcome to Quorlen$").isEmpty(); }, patience))
        << "the welcome stayed";
    EXPECT_TRUE(QTest::qWaitFor([] { return !mapped("^Quorlen$").isEmpty(); }, patience))
        << "the panel did not map";

    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(patience));

    // The folder is watched now: the next launch goes straight to the panel.
    launchReady();
    ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("^Quorlen$").isEmpty(); }, patience));
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return s["welcomeOffer"] == "not needed"; }));
    EXPECT_TRUE(mapped("^Welcome to Quorlen$").isEmpty());
    EXPECT_FALSE(status().contains("welcome"));
}

}  // namespace
