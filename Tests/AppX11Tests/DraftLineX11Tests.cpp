/*
 * Checks the app's draft line against a small Jekyll blog written to disk before the launch. One
 * test clicks the line and follows the result twice, first in the JSON from status(), then in the
 * settings file the app stores; the other only takes screenshots, launching the app once per
 * appearance.
 */
#include "AppProcess.h"

#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

class DraftLineX11 : public AppProcess {
protected:
    // A Jekyll blog beside the project, with a draft changed just now.
    void makeBlog()
    {
        QDir().mkpath(work + "/blog/_drafts");
        QDir().mkpath(work + "/blog/_posts");
        put(work + "/blog/_config.yml", "title: Blog\n");
        put(work + "/blog/_posts/2024-01-01-old.md", "---\ntitle: Old\n---\nOld post.\n");
        put(work + "/blog/_drafts/trip.md", "---\ntitle: Trip to the coast\n---\nDraft.\n");
    }
    QByteArray settingsFile() const
    {
        // A file that can't be opened yields empty bytes, which parse to an empty object, so a
        // caller that polls simply tries again.
        QFile file(home + "/.config/Quorlen/Quorlen/settings.json");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
        // Does nothing without the folder, so the click test can call it unconditionally.
        if (folder.isEmpty()) return;
        QTest::qWait(800);
        QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"});
    }
};

TEST_F(DraftLineX11, TodayShowsTheDraftAndAClickOpensItsPostOnPosts)
{
    makeBlog();
    launchReady();
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        // isObject() is false while "draftLine" is absent or null, so x and y are read only once
        // the line is reported.
        return s["visible"].toBool() && s["tab"].toString() == "today" && s["draftLine"].isObject();
    })) << QJsonDocument(status()).toJson().toStdString();
    shoot("draft-line");
    const QJsonObject line = status()["draftLine"].toObject();
    QProcess::execute("xdotool", {"mousemove", QString::number(line["x"].toInt()),
                                  QString::number(line["y"].toInt()), "click", "1"});
    EXPECT_TRUE(becomes([](const QJsonObject& s) {
        return s["tab"].toString() == "posts" && s["postFile"].toString() == "blog/_drafts/trip.md";
    })) << QJsonDocument(status()).toJson().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // "posts.detail" is a single key with a dot in its name, not two levels. The stored
            // file is polled separately from the status, since it may be written later.
            const QJsonObject stored = QJsonDocument::fromJson(settingsFile()).object();
            return stored["posts.detail"].toObject()["path"].toString() == "blog/_drafts/trip.md";
        },
        patience))
        << settingsFile().toStdString();
}

}  // namespace

namespace {

// The draft line in the light and dark appearance, for a person to look at; only with
// QUORLEN_SHOTS naming a folder.
TEST_F(DraftLineX11, screenshotsOfTheDraftLine)
{
    if (qEnvironmentVariableIsEmpty("QUORLEN_SHOTS")) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    makeBlog();
    for (const QString look : {"light", "dark"}) {
        QDir().mkpath(home + "/.config/Quorlen/Quorlen");
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look.toUtf8() + "\"}");
        QProcess& app = launchReady();
        // An EXPECT, so that a missing line still gets its screenshot and the app is still ended
        // below.
        EXPECT_TRUE(becomes([](const QJsonObject& s) { return s["draftLine"].isObject(); }));
        shoot("draft-line-" + look);
        app.terminate();
        ASSERT_TRUE(app.waitForFinished(patience));
    }
}

}  // namespace
