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
