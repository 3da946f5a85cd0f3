#include "AppProcess.h"

#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

const QByteArray lichen =
    "---\ntitle: Lichen\ndraft: true\n---\nLichen.\n\n## Intro\n\n- [ ] check the photos #todo\n"
    "- [ ] name the species #todo\n\n## Ending\n\n- [ ] thank the guide #todo\n";

// The real app over a Hugo site whose draft has three tasks under two headings.
class PostPageX11 : public AppProcess {
protected:
    // The site is there before the index is seeded, so its tasks are read before the launch.
    void SetUp() override
    {
        placeFolders();
        if (HasFatalFailure()) return;
        makeSite();
        AppProcess::SetUp();
    }

    QString file() const { return work + "/field/content/posts/lichen.md"; }

    void makeSite()
    {
        ASSERT_TRUE(QDir().mkpath(work + "/field/content/posts"));
        put(work + "/field/hugo.toml",
            "title = \"Field Notes\"\nbaseURL = \"https://field.example/\"\n");
        put(work + "/field/content/posts/moss.md",
            "---\ntitle: Moss\ndate: 2024-05-02\n---\nMoss.\n");
        put(file(), lichen);
    }

    QString text() const
    {
        QFile read(file());
        return read.open(QIODevice::ReadOnly) ? QString::fromUtf8(read.readAll()) : QString();
    }

    bool has(const QString& name) const { return status()["targets"].toObject().contains(name); }

    bool click(const QString& name)
    {
        const QJsonArray at = status()["targets"].toObject()[name].toArray();
        if (at.size() != 2) {
            ADD_FAILURE() << "nothing named " << name.toStdString() << "\n"
                          << QJsonDocument(status()).toJson().toStdString();
            return false;
        }
        QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(at[0].toInt()),
                                      QString::number(at[1].toInt()), "click", "1"});
        return true;
    }

    // Opens the Posts tab, then the draft's page by a click on its row.
    void openPage()
    {
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["visible"].toBool() && s["targets"].toObject().contains("Posts");
        })) << QJsonDocument(status()).toJson().toStdString();
        ASSERT_TRUE(click("Posts"));
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["targets"].toObject().contains("Draft: Lichen");
        })) << QJsonDocument(status()).toJson().toStdString();
        ASSERT_TRUE(click("Draft: Lichen"));
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            const QJsonObject targets = s["targets"].toObject();
            return s["scope"].toString() == "Lichen" && targets.contains("Draft · 0 of 3 done") &&
                   targets.contains("Intro") && targets.contains("Ending") &&
                   targets.contains("New Task in Lichen");
        })) << QJsonDocument(status()).toJson().toStdString();
    }

    // Opens the add-task form and puts it at the end of the Intro section.
    void openFormAtIntro()
    {
        ASSERT_TRUE(click("New Task in Lichen"));
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["targets"].toObject().contains("Lichen \u203A Top of the post");
        })) << QJsonDocument(status()).toJson().toStdString();
        ASSERT_TRUE(click("Lichen \u203A Top of the post"));
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["menu"].toArray().contains(QJsonValue("Intro"));
        })) << QJsonDocument(status()).toJson().toStdString();
        QProcess::execute("xdotool", {"key", "Down", "Return"});
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["targets"].toObject().contains("Lichen \u203A Intro");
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

// A click on the draft's row opens its page; the add-task form writes at the end of the chosen
// section with Return, and Ctrl+Z takes the task away again.
TEST_F(PostPageX11, aClickOpensThePostPageWhoseFormAddsATaskThatCtrlZTakesBack)
{
    launchReady();
    openPage();
    ASSERT_FALSE(HasFatalFailure());
    openFormAtIntro();
    ASSERT_FALSE(HasFatalFailure());
    QProcess::execute("xdotool", {"type", "--delay", "20", "fix the intro"});
    QProcess::execute("xdotool", {"key", "Return"});
    const QString added = QString::fromUtf8(lichen).replace(
        "- [ ] name the species #todo\n",
        "- [ ] name the species #todo\n- [ ] fix the intro #todo\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text() == added; }, patience)) << text().toStdString();
    EXPECT_TRUE(becomes([](const QJsonObject& s) {
        return !s["targets"].toObject().contains("Lichen \u203A Intro") &&
               s["targets"].toObject().contains("fix the intro");
    })) << QJsonDocument(status()).toJson().toStdString();
    QProcess::execute("xdotool", {"key", "ctrl+z"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return text() == QString::fromUtf8(lichen); }, patience))
        << text().toStdString();
}

// The post's page with its form open, in the light and dark appearance, for a person to look
// at; only with QUORLEN_SHOTS naming a folder.
TEST_F(PostPageX11, screenshotsOfThePostPage)
{
    if (qEnvironmentVariableIsEmpty("QUORLEN_SHOTS")) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    for (const QString look : {"light", "dark"}) {
        QDir().mkpath(home + "/.config/Quorlen/Quorlen");
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look.toUtf8() + "\"}");
        QProcess& app = launchReady();
        openPage();
        openFormAtIntro();
        QProcess::execute("xdotool", {"type", "--delay", "20", "fix the intro"});
        shoot("post-page-" + look);
        app.terminate();
        ASSERT_TRUE(app.waitForFinished(patience));
        // The next launch opens on the list again.
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look.toUtf8() + "\"}");
    }
}

}  // namespace
