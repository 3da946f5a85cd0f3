#include "AppProcess.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>
#include <csignal>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

// The real app over a Hugo site and a Jekyll blog beside the project, each with posts of two
// years and a draft.
class PostsTabX11 : public AppProcess {
protected:
    void makeSites()
    {
        for (const QString& folder :
             {work + "/field/content/posts", work + "/trips/_posts", work + "/trips/_drafts"})
            ASSERT_TRUE(QDir().mkpath(folder));
        put(work + "/field/hugo.toml",
            "title = \"Field Notes\"\nbaseURL = \"https://field.example/\"\n");
        put(work + "/field/content/posts/moss.md",
            "---\ntitle: Moss on the north side\ndate: 2024-05-02\n---\nMoss.\n");
        put(work + "/field/content/posts/ferns.md",
            "---\ntitle: Ferns\ndate: 2023-03-01\n---\nFerns.\n");
        put(work + "/field/content/posts/lichen.md",
            "---\ntitle: Lichen\ndraft: true\n---\nLichen.\n");
        put(work + "/trips/_config.yml", "title: Trip Log\n");
        put(work + "/trips/_posts/2024-01-01-coast.md", "---\ntitle: The coast\n---\nSea.\n");
        put(work + "/trips/_posts/2022-07-09-hills.md", "---\ntitle: The hills\n---\nUp.\n");
        put(work + "/trips/_drafts/trip.md", "---\ntitle: Trip to the lakes\n---\nDraft.\n");
    }

    // Clicks at a control of the panel by its spoken name.
    bool click(const QString& name)
    {
        const QJsonArray at = status()["targets"].toObject()[name].toArray();
        if (at.size() != 2) {
            ADD_FAILURE() << "nothing named " << name.toStdString();
            return false;
        }
        QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(at[0].toInt()),
                                      QString::number(at[1].toInt()), "click", "1"});
        return true;
    }

    // Opens the Posts tab and waits for both sites' cards.
    void openPosts()
    {
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["visible"].toBool() && s["targets"].toObject().contains("Posts");
        })) << QJsonDocument(status()).toJson().toStdString();
        ASSERT_TRUE(click("Posts"));
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            const QJsonObject targets = s["targets"].toObject();
            return s["tab"].toString() == "posts" && targets.contains("field") &&
                   targets.contains("trips");
        })) << QJsonDocument(status()).toJson().toStdString();
    }

    // Opens the context menu of what stands at `at` and chooses the entry by its keys: Down
    // from nothing chosen lands on the first entry that can be chosen.
    void chooseInMenu(const QJsonArray& at, const QString& entry)
    {
        QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(at[0].toInt()),
                                      QString::number(at[1].toInt()), "click", "3"});
        ASSERT_TRUE(becomes([&](const QJsonObject& s) {
            return s["menu"].toArray().contains(QJsonValue(entry));
        })) << QJsonDocument(status()).toJson().toStdString();
        QStringList keys{"key"};
        for (const QJsonValue shown : status()["menu"].toArray()) {
            const QString text = shown.toString();
            if (text == "-" || text.startsWith('[')) continue;
            keys << "Down";
            if (text == entry) break;
        }
        QProcess::execute("xdotool", keys + QStringList{"Return"});
    }

    static void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
        if (folder.isEmpty()) return;
        QTest::qWait(800);  // the panel's own motion ends
        QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"});
    }
};

TEST_F(PostsTabX11, thePostsTabShowsBothSitesAndANameShowsItsSiteAlone)
{
    makeSites();
    launchReady();
    openPosts();
    const QJsonObject targets = status()["targets"].toObject();
    EXPECT_TRUE(targets.contains("New Post in field"));
    EXPECT_TRUE(targets.contains("New Post in trips"));
    ASSERT_TRUE(click("trips"));
    EXPECT_TRUE(becomes([](const QJsonObject& s) {
        const QJsonObject shown = s["targets"].toObject();
        return s["scope"].toString() == "trips" && shown.contains("Site info") &&
               shown.contains("2022") && !shown.contains("field");
    })) << QJsonDocument(status()).toJson().toStdString();
}

// The list and a site's page with its year row in the light and dark appearance, for a person
// to look at; only with QUORLEN_SHOTS naming a folder.
TEST_F(PostsTabX11, screenshotsOfThePostsTab)
{
    if (qEnvironmentVariableIsEmpty("QUORLEN_SHOTS")) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    makeSites();
    for (const QString look : {"light", "dark"}) {
        QDir().mkpath(home + "/.config/Quorlen/Quorlen");
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look.toUtf8() + "\"}");
        QProcess& app = launchReady();
        openPosts();
        shoot("posts-list-" + look);
        ASSERT_TRUE(click("field"));
        EXPECT_TRUE(
            becomes([](const QJsonObject& s) { return s["targets"].toObject().contains("2023"); }));
        shoot("posts-site-" + look);
        // Back to all sites for the next launch, which opens where this one ended.
        app.terminate();
        ASSERT_TRUE(app.waitForFinished(patience));
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look.toUtf8() + "\"}");
    }
}

}  // namespace

namespace {

// A new post typed into the Hugo card's form is a file, and Ctrl+Z takes it away again; a
// Jekyll draft published from its row's menu moves under _posts with today's date.
TEST_F(PostsTabX11, aNewPostIsWrittenAndUndoneAndADraftIsPublished)
{
    makeSites();
    launchReady();
    openPosts();
    ASSERT_TRUE(click("New Post in field"));
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["targets"].toObject().contains("Create Post");
    })) << QJsonDocument(status()).toJson().toStdString();
    QProcess::execute("xdotool", {"type", "--delay", "20", "Hello, World"});
    QProcess::execute("xdotool", {"key", "Return"});
    const QString made = work + "/field/content/posts/hello-world.md";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(made); }, patience))
        << QJsonDocument(status()).toJson().toStdString();
    QFile file(made);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Hello, World"));
    file.close();
    // The new file opens in its editor; the panel is given the keyboard back for the undo.
    ASSERT_TRUE(click("Posts"));
    QProcess::execute("xdotool", {"key", "ctrl+z"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(made); }, patience))
        << QJsonDocument(status()).toJson().toStdString();

    // The undone post's row goes once the index has seen the file go, and the rows below move.
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        const QJsonObject targets = s["targets"].toObject();
        return !targets.contains("Draft: Hello, World") &&
               targets.contains("Draft: Trip to the lakes");
    })) << QJsonDocument(status()).toJson().toStdString();
    const QJsonArray row = status()["targets"].toObject()["Draft: Trip to the lakes"].toArray();
    ASSERT_EQ(row.size(), 2) << QJsonDocument(status()).toJson().toStdString();
    chooseInMenu(row, "Publish");
    const QString published =
        work + "/trips/_posts/" + QDate::currentDate().toString("yyyy-MM-dd") + "-trip.md";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(published); }, patience))
        << QDir(work + "/trips/_posts").entryList().join(", ").toStdString();
    EXPECT_FALSE(QFile::exists(work + "/trips/_drafts/trip.md"));
}

}  // namespace

namespace {

// "Preview" on a Hugo post runs the site's hugo server in a process group of its own and opens
// the post's local page; quitting the app stops the server and says why in the site's log.
TEST_F(PostsTabX11, previewStartsTheServerInItsOwnGroupAndQuittingStopsIt)
{
    makeSites();
    const QString bin = home + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    // The server's stand-in announces its address as hugo does and waits.
    put(bin + "/hugo",
        "#!/bin/sh\n"
        "if [ \"$1\" = version ]; then echo \"hugo v0.111.3 linux/amd64\"; exit 0; fi\n"
        "port=1313\n"
        "while [ $# -gt 0 ]; do [ \"$1\" = --port ] && port=\"$2\"; shift; done\n"
        "echo \"Web Server is available at http://localhost:$port/ (bind address "
        "127.0.0.1)\" >&2\n"
        "exec sleep 601\n");
    put(bin + "/xdg-open", "#!/bin/sh\necho \"$1\" >> \"$HOME/opened.txt\"\n");
    for (const QString tool : {"/hugo", "/xdg-open"})
        QFile::setPermissions(bin + tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The login shell finds the tools the same way.
    put(home + "/.profile", "PATH=\"" + bin.toUtf8() + "\":\"$PATH\"\nexport PATH\n");
    pathFirst = bin;

    QProcess& app = launchReady();
    openPosts();
    const QJsonArray row =
        status()["targets"].toObject()["Published: Moss on the north side"].toArray();
    ASSERT_EQ(row.size(), 2) << QJsonDocument(status()).toJson().toStdString();
    chooseInMenu(row, "Preview");

    QString opened;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile file(home + "/opened.txt");
            if (file.open(QIODevice::ReadOnly))
                opened = QString::fromUtf8(file.readAll()).trimmed();
            return !opened.isEmpty();
        },
        patience));
    EXPECT_TRUE(opened.startsWith("http://127.0.0.1:") || opened.startsWith("http://localhost:"))
        << opened.toStdString();

    // The server runs in a group of its own, not the app's.
    QProcess pgrep;
    pgrep.start("pgrep", {"-f", "-o", "sleep 601"});
    ASSERT_TRUE(pgrep.waitForFinished(patience));
    const pid_t server = QString::fromUtf8(pgrep.readAllStandardOutput()).trimmed().toInt();
    ASSERT_GT(server, 0);
    const pid_t group = ::getpgid(server);
    EXPECT_NE(group, ::getpgid(pid_t(app.processId())));
    EXPECT_EQ(group, server);

    QElapsedTimer quitting;
    quitting.start();
    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(5000));
    EXPECT_LT(quitting.elapsed(), 5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(-group, 0) != 0; }, patience))
        << "the server's group is still there";

    // The stop is the last word of the run, but for the server's own end, which the log
    // still takes as the stopped process goes.
    QStringList lines;
    QDirIterator logs(dataFolder() + "/logs", {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
    while (logs.hasNext()) {
        QFile file(logs.next());
        if (file.open(QIODevice::ReadOnly))
            lines << QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    qsizetype stopped = -1;
    for (qsizetype at = 0; at < lines.size(); ++at)
        if (lines[at].endsWith("Stopped by quitting.")) stopped = at;
    ASSERT_GE(stopped, 0) << lines.join('\n').toStdString();
    for (qsizetype at = stopped + 1; at < lines.size(); ++at)
        EXPECT_TRUE(lines[at].endsWith("The server ended on signal 15 (Terminated)."))
            << lines.join('\n').toStdString();
}

}  // namespace

namespace {

// A draft post clicked in Today's drafts opens its page on the Posts tab, and the page's Back
// returns to the scope the Posts tab had before. The site picked on Posts is picked on Today
// too, so Today shows that site's draft.
TEST_F(PostsTabX11, aDraftClickedOnTodayOpensItsPostAndBackReturnsToTheEarlierScope)
{
    makeSites();
    QDir().mkpath(home + "/.config/Quorlen/Quorlen");
    put(home + "/.config/Quorlen/Quorlen/settings.json", "{\"panel.todayShow\": \"drafts\"}");
    launchReady();
    openPosts();
    ASSERT_TRUE(click("trips"));
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["scope"].toString() == "trips"; }))
        << QJsonDocument(status()).toJson().toStdString();

    ASSERT_TRUE(click("Today"));
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["tab"].toString() == "today" &&
               s["targets"].toObject().contains("Draft: Trip to the lakes");
    })) << QJsonDocument(status()).toJson().toStdString();
    ASSERT_TRUE(click("Draft: Trip to the lakes"));
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["tab"].toString() == "posts" && s["scope"].toString() == "Trip to the lakes" &&
               s["targets"].toObject().contains("Back to trips");
    })) << QJsonDocument(status()).toJson().toStdString();

    ASSERT_TRUE(click("Back to trips"));
    EXPECT_TRUE(becomes([](const QJsonObject& s) {
        return s["tab"].toString() == "posts" && s["scope"].toString() == "trips" &&
               s["targets"].toObject().contains("Site info");
    })) << QJsonDocument(status()).toJson().toStdString();
}

}  // namespace
