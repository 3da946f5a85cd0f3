#include "AppProcess.h"

#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

// The Today page's drafts block over a Jekyll blog with two drafts, in the light and dark
// appearance, for a person to look at; only with QUORLEN_SHOTS naming a folder.
class DraftCardsX11 : public AppProcess {};

TEST_F(DraftCardsX11, screenshotsOfTheDraftsBlock)
{
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    QDir().mkpath(work + "/blog/_drafts");
    QDir().mkpath(work + "/blog/_posts");
    put(work + "/blog/_config.yml", "title: Blog\n");
    put(work + "/blog/_posts/2024-01-01-old.md", "---\ntitle: Old\n---\nOld post.\n");
    put(work + "/blog/_drafts/trip.md", "---\ntitle: Trip to the coast\n---\nDraft.\n");
    put(work + "/blog/_drafts/long.md",
        "---\ntitle: A much longer draft title that runs on over the width of the panel and "
        "then some more\n---\nDraft.\n");
    for (const QString look : {"light", "dark"}) {
        QDir().mkpath(home + "/.config/Quorlen/Quorlen");
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look.toUtf8() + "\", \"panel.todayShow\": \"drafts\"}");
        QProcess& app = launchReady();
        EXPECT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }))
            << QJsonDocument(status()).toJson().toStdString();
        QTest::qWait(1500);
        QProcess::execute("import", {"-window", "root", folder + "/drafts-block-" + look + ".png"});
        app.terminate();
        ASSERT_TRUE(app.waitForFinished(patience));
    }
}

}  // namespace
