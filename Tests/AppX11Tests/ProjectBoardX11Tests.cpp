/*
 * Runs the real app on an X11 display and checks its project picker and project board from
 * outside. The fixture makes git projects with back-dated commits and a settings file, then seeds
 * the app's data before a test launches it. The tests wait until the app's reported status shows
 * the wanted state, take a control's screen position from that status, and move the pointer or
 * send keys through xdotool. Results are read from the status or from the settings file on disk.
 */
#include "AppProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

// The real app over three git projects: "alpha" with three commits today, "beta" with one
// yesterday and "gamma" whose one commit and files are 40 days old, in quiet mode.
class ProjectBoardX11 : public AppProcess {
protected:
    void SetUp() override
    {
        placeFolders();
        // A failed ASSERT inside placeFolders leaves only that function, so SetUp has to look for
        // it before it builds on the folders.
        if (HasFatalFailure()) return;
        for (const QString& folder : {home, runtime, work}) ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        repository("alpha", {now.addSecs(-3 * 3600), now.addSecs(-2 * 3600), now.addSecs(-3600)});
        repository("beta", {now.addDays(-1)});
        repository("gamma", {now.addDays(-40)});
        // Every file of the old project is as old as its commit.
        ASSERT_EQ(QProcess::execute(
                      "find", {work + "/gamma", "-exec", "touch", "-d", "40 days ago", "{}", "+"}),
                  0);
        // A folder with a plan that no project holds: a suggestion below the rows.
        ASSERT_TRUE(QDir().mkpath(work + "/ideas"));
        put(work + "/ideas/PLAN.md", "# Plan\n\n## Draft\n\n- [ ] outline\n");
        QDir().mkpath(settingsFolder());
        put(settingsFolder() + "/settings.json", R"({"quietMode": true})");
        seed();
    }

    QString settingsFolder() const { return home + "/.config/Quorlen/Quorlen"; }

    void git(const QString& folder, const QStringList& arguments, const QDateTime& at = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Never the user's own git settings.
        environment.insert("HOME", home);
        environment.insert("GIT_CONFIG_NOSYSTEM", "1");
        // A default QDateTime is invalid, so init and add run without these variables, while
        // commit gets one moment for both dates. A UTC time in ISO form ends in Z, which keeps the
        // machine's time zone out of it.
        if (at.isValid()) {
            const QString date = at.toString(Qt::ISODate);
            environment.insert("GIT_COMMITTER_DATE", date);
            environment.insert("GIT_AUTHOR_DATE", date);
        }
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        // The identity comes with the command, since the changed HOME puts the user's own out of
        // reach. The -c options must stand before the subcommand.
        process.start("git", QStringList{"-c", "user.name=Test", "-c", "user.email=t@example.com"} +
                                 arguments);
        ASSERT_TRUE(process.waitForFinished(15000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    void repository(const QString& name, const std::vector<QDateTime>& commits)
    {
        const QString folder = work + "/" + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        git(folder, {"init", "-q", "-b", "main"});
        for (size_t i = 0; i < commits.size(); ++i) {
            put(folder + "/TODO.md",
                "# " + name.toUtf8() + "\n\n- [ ] step " + QByteArray::number(qint64(i)) + "\n");
            git(folder, {"add", "TODO.md"});
            git(folder, {"commit", "-q", "-m", "step"}, commits[i]);
        }
    }

    // Clicks at a control of the panel by its spoken name (the first that begins so).
    bool click(const QString& name)
    {
        const QJsonObject targets = status()["targets"].toObject();
        // A QJsonObject walks its keys in sorted order, so with several matches the first in that
        // order is clicked. Each value holds x and y, passed to xdotool without a window and so
        // counted from the screen's corner.
        for (auto it = targets.begin(); it != targets.end(); ++it)
            if (it.key().startsWith(name)) {
                const QJsonArray at = it->toArray();
                QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(at[0].toInt()),
                                              QString::number(at[1].toInt()), "click", "1"});
                return true;
            }
        ADD_FAILURE() << "nothing named " << name.toStdString() << " in "
                      << QJsonDocument(targets).toJson().toStdString();
        return false;
    }

    QByteArray settingsText() const
    {
        QFile file(settingsFolder() + "/settings.json");
        // An unreadable file gives empty bytes, which parse to an empty object, so a polling
        // caller just tries again.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
        if (folder.isEmpty()) return;
        QTest::qWait(800);  // the panel's own motion ends
        QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"});
    }
};

}  // namespace

TEST_F(ProjectBoardX11, theProjectsChoiceListsTheActiveProjectsAndFoldsTheQuietOne)
{
    for (const QString look : {"light", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        // Writing the file anew also drops the pick stored by the pass before, so the app starts
        // on all projects again.
        put(settingsFolder() + "/settings.json",
            R"({"quietMode": true, "appearance": ")" + look.toUtf8() + R"("})");
        QProcess& app = launchReady();
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["visible"].toBool() && s["tab"].toString() == "today" &&
                   s["targets"].toObject().contains("Project: All today");
        })) << QJsonDocument(status()).toJson().toStdString();
        // The Projects choice: the scope title's picker, then its "All projects" line.
        ASSERT_TRUE(click("Project: All today"));
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["targets"].toObject().contains("All projects");
        })) << QJsonDocument(status()).toJson().toStdString();
        shoot("picker-" + look);
        ASSERT_TRUE(click("All projects"));
        // The arrays must match in order as well as content: gamma, 40 days old, is left out of
        // the rows and counted in the fold.
        EXPECT_TRUE(becomes([](const QJsonObject& s) {
            return s["boardRows"].toArray() == QJsonArray{"alpha", "beta"} &&
                   s["quietFold"].toString() == "Quiet (1)";
        })) << QJsonDocument(status()).toJson().toStdString();
        shoot("board-folded-" + look);
        ASSERT_TRUE(click("1 quiet project"));
        EXPECT_TRUE(becomes([](const QJsonObject& s) {
            return s["boardRows"].toArray() == QJsonArray{"alpha", "beta", "gamma"};
        })) << QJsonDocument(status()).toJson().toStdString();
        shoot("board-open-" + look);

        // A click on a row makes its project the Today tab's pick, kept in the settings file.
        ASSERT_TRUE(click("beta"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QJsonObject stored = QJsonDocument::fromJson(settingsText()).object();
                return stored["panel.pick"].toString().contains("beta");
            },
            patience))
            << settingsText().toStdString();
        // The app has to be gone before the next pass rewrites its settings file and launches it
        // again.
        app.terminate();
        ASSERT_TRUE(app.waitForFinished(patience));
        // The dark pass runs only when screenshots are wanted; otherwise the loop ends after
        // light.
        if (qEnvironmentVariableIsEmpty("QUORLEN_SHOTS")) break;
    }
}

TEST_F(ProjectBoardX11, thePickerFindsAProjectByTypingAndReturnPicksIt)
{
    QProcess& app = launchReady();
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["visible"].toBool() && s["targets"].toObject().contains("Project: All today");
    })) << QJsonDocument(status()).toJson().toStdString();
    ASSERT_TRUE(click("Project: All today"));
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["targets"].toObject().contains("All projects");
    })) << QJsonDocument(status()).toJson().toStdString();
    // "a" keeps the All line first, then alpha: Down lands on it.
    QProcess::execute("xdotool", {"type", "--delay", "50", "a"});
    // The keys reach the picker in the order sent.
    QProcess::execute("xdotool", {"key", "Down", "Return"});
    // The pick may reach the file some time after Return, so the file is read again until it names
    // alpha or patience runs out.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QJsonObject stored = QJsonDocument::fromJson(settingsText()).object();
            return stored["panel.pick"].toString().contains("alpha");
        },
        patience))
        << settingsText().toStdString();
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(patience));
}
