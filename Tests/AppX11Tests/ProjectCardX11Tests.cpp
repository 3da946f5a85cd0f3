#include "AppProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <algorithm>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

// The real app over one git project "app" without README, LICENSE or TODO.md, whose
// docs/ARCH.md was reviewed 60 days ago, two commits before its latest.
class ProjectCardX11 : public AppProcess {
protected:
    void SetUp() override
    {
        placeFolders();
        if (HasFatalFailure()) return;
        app = work + "/app";
        for (const QString& folder : {home, runtime, app + "/docs"})
            ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        reviewed = now.addDays(-60).date().toString(Qt::ISODate);
        arch = "---\ntitle: Architecture\nreviewed: " + reviewed.toUtf8() + "\n---\n\nBody\n";
        git({"init", "-q", "-b", "main"});
        put(app + "/docs/ARCH.md", arch);
        put(app + "/main.c", "int main(void) { return 0; }\n");
        git({"add", "."});
        git({"commit", "-q", "-m", "start"}, now.addDays(-61));
        for (int step : {2, 1}) {
            put(app + "/main.c", "int main(void) { return " + QByteArray::number(step) + "; }\n");
            git({"commit", "-q", "-am", "step"}, now.addDays(-step));
        }
        // A task outside the project, so that the seeded index has something to list.
        QDir().mkpath(work + "/chores");
        put(work + "/chores/TODO.md", "- [ ] water the plants\n");
        QDir().mkpath(settingsFolder());
        seed();
        // The document the project's drift check reads, as the user would have chosen it.
        ASSERT_EQ(sql("INSERT INTO driftDoc SELECT rootID, path, 'app/docs/ARCH.md' FROM project "
                      "WHERE path = 'app'"),
                  SQLITE_DONE);
    }

    QString settingsFolder() const { return home + "/.config/Quorlen/Quorlen"; }

    void git(const QStringList& arguments, const QDateTime& at = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home);  // never the user's own git settings
        environment.insert("GIT_CONFIG_NOSYSTEM", "1");
        if (at.isValid()) {
            environment.insert("GIT_COMMITTER_DATE", at.toString(Qt::ISODate));
            environment.insert("GIT_AUTHOR_DATE", at.toString(Qt::ISODate));
        }
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(app);
        process.start("git", QStringList{"-c", "user.name=Test", "-c", "user.email=t@example.com"} +
                                 arguments);
        ASSERT_TRUE(process.waitForFinished(15000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    bool has(const QString& name) const
    {
        return becomes(
            [&](const QJsonObject& s) { return s["targets"].toObject().contains(name); });
    }

    bool hasOneStarting(const QString& start) const
    {
        return becomes([&](const QJsonObject& s) {
            const QStringList names = s["targets"].toObject().keys();
            return std::ranges::any_of(names,
                                       [&](const QString& n) { return n.startsWith(start); });
        });
    }

    // Clicks at a control of the panel by its spoken name (the first that begins so).
    bool click(const QString& name)
    {
        const QJsonObject targets = status()["targets"].toObject();
        for (auto it = targets.begin(); it != targets.end(); ++it)
            if (it.key().startsWith(name)) {
                const QJsonArray at = it->toArray();
                shell::xdotool({"mousemove", "--sync", QString::number(at[0].toInt()),
                                QString::number(at[1].toInt()), "click", "1"});
                return true;
            }
        ADD_FAILURE() << "nothing named " << name.toStdString() << " in "
                      << QJsonDocument(targets).toJson().toStdString();
        return false;
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The front matter's "reviewed" as PyYAML reads it.
    static QString reviewedIn(const QString& path)
    {
        return shell::run("python3", {"-c",
                                      "import sys, yaml\n"
                                      "text = open(sys.argv[1]).read().split('---')[1]\n"
                                      "print(yaml.safe_load(text)['reviewed'])",
                                      path});
    }

    static void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
        if (folder.isEmpty()) return;
        QTest::qWait(800);  // the panel's own motion ends
        QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"});
    }

    QString app, reviewed;
    QByteArray arch;
};

}  // namespace

TEST_F(ProjectCardX11, theCardFlagsTheProjectAndItsActionsWriteAndUndo)
{
    const QString look = qEnvironmentVariable("QUORLEN_LOOK", "light");
    put(settingsFolder() + "/settings.json", R"({"appearance": ")" + look.toUtf8() + R"("})");
    QProcess& running = launchReady();
    ASSERT_TRUE(has("Project: All today")) << QJsonDocument(status()).toJson().toStdString();
    ASSERT_TRUE(click("Project: All today"));
    ASSERT_TRUE(has("app")) << QJsonDocument(status()).toJson().toStdString();
    ASSERT_TRUE(click("app"));
    // Folded, the header says how recent the activity is and counts the flags (the missing
    // conventional files and the drifting document).
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        const QJsonObject targets = s["targets"].toObject();
        for (auto it = targets.begin(); it != targets.end(); ++it)
            if (it.key().startsWith(QStringLiteral("Active ")) &&
                it.key().endsWith(QStringLiteral(" flags")))
                return true;
        return false;
    })) << QJsonDocument(status()).toJson().toStdString();
    shoot("card-folded-" + look);
    ASSERT_TRUE(click("Active"));
    for (const QString& flag : {QStringLiteral("No README.md"), QStringLiteral("No LICENSE"),
                                QStringLiteral("docs/ARCH.md may be out of date")})
        EXPECT_TRUE(has(flag)) << flag.toStdString() << "\n"
                               << QJsonDocument(status()).toJson().toStdString();

    // "Add Task" asks before it makes the task file; "Create TODO.md" writes the line.
    ASSERT_TRUE(click("No README.md"));
    ASSERT_TRUE(has("Add Task"));
    ASSERT_TRUE(click("Add Task"));
    ASSERT_TRUE(has("Create TODO.md")) << QJsonDocument(status()).toJson().toStdString();
    shoot("card-create-question-" + look);
    ASSERT_TRUE(click("Create TODO.md"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return read(app + "/TODO.md") == "- [ ] Write a README.md #todo\n"; }, patience))
        << read(app + "/TODO.md").toStdString();
    // The row now names the task tracking it, and the news line above the rows tells of the
    // change: the rows have moved before the next click.
    ASSERT_TRUE(has("Open TODO.md")) << QJsonDocument(status()).toJson().toStdString();
    ASSERT_TRUE(hasOneStarting("Since ")) << QJsonDocument(status()).toJson().toStdString();

    ASSERT_TRUE(click("docs/ARCH.md may be out of date"));
    ASSERT_TRUE(has("Mark Reviewed"));
    shoot("card-open-" + look);
    ASSERT_TRUE(click("Mark Reviewed"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return reviewedIn(app + "/docs/ARCH.md") == today; }, patience))
        << read(app + "/docs/ARCH.md").toStdString();

    // Undo takes the review date back, then the task file.
    shell::xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return read(app + "/docs/ARCH.md") == arch; }, patience))
        << read(app + "/docs/ARCH.md").toStdString();
    shell::xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(app + "/TODO.md"); }, patience))
        << read(app + "/TODO.md").toStdString();
    running.terminate();
    EXPECT_TRUE(running.waitForFinished(patience));
}
