#include "AppProcess.h"

#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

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
    QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(row[0].toInt()),
                                  QString::number(row[1].toInt()), "click", "3"});
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["menu"].toArray().contains(QJsonValue("Publish"));
    })) << QJsonDocument(status()).toJson().toStdString();
    // Down from nothing chosen lands on the first entry that can be chosen.
    QStringList keys;
    for (const QJsonValue entry : status()["menu"].toArray()) {
        const QString text = entry.toString();
        if (text == "-" || text.startsWith('[')) continue;
        keys << "Down";
        if (text == "Publish") break;
    }
    QProcess::execute("xdotool", QStringList{"key"} + keys + QStringList{"Return"});
    const QString published =
        work + "/trips/_posts/" + QDate::currentDate().toString("yyyy-MM-dd") + "-trip.md";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(published); }, patience))
        << QDir(work + "/trips/_posts").entryList().join(", ").toStdString();
    EXPECT_FALSE(QFile::exists(work + "/trips/_drafts/trip.md"));
}

}  // namespace
