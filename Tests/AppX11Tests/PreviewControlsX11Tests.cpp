#include "AppProcess.h"

#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

// The real app over one Hugo site, "field", whose preview tool is what each test puts on the
// login shell's PATH.
class PreviewControlsX11 : public AppProcess {
protected:
    void makeSite()
    {
        ASSERT_TRUE(QDir().mkpath(work + "/field/content/posts"));
        put(work + "/field/hugo.toml",
            "title = \"Field Notes\"\nbaseURL = \"https://field.example/\"\n");
        put(work + "/field/content/posts/moss.md",
            "---\ntitle: Moss on the north side\ndate: 2024-05-02\n---\nMoss.\n");
    }

    // The login shell's PATH holds only `bin`, so the tool found is the one put there, or none.
    QString toolsFolder()
    {
        const QString bin = home + "/bin";
        EXPECT_TRUE(QDir().mkpath(bin));
        put(bin + "/xdg-open", "#!/bin/sh\necho \"$1\" >> \"$HOME/opened.txt\"\n");
        QFile::setPermissions(bin + "/xdg-open",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The lookup reads the shell's PATH with printenv.
        QFile::link("/usr/bin/printenv", bin + "/printenv");
        put(home + "/.profile", "PATH=\"" + bin.toUtf8() + "\"\nexport PATH\n");
        pathFirst = bin;
        return bin;
    }

    void tool(const QString& bin, const QByteArray& script)
    {
        put(bin + "/hugo", script);
        QFile::setPermissions(bin + "/hugo",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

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

    // Whether a target's spoken name starts with `lead`.
    static bool hasTarget(const QJsonObject& s, const QString& lead)
    {
        const QJsonObject targets = s["targets"].toObject();
        return std::ranges::any_of(targets.keys(),
                                   [&](const QString& name) { return name.startsWith(lead); });
    }

    // "Add as Task", then the card's "Add Task".
    void addAsTask()
    {
        ASSERT_TRUE(click("Add as Task"));
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["targets"].toObject().contains("Add Task");
        })) << QJsonDocument(status()).toJson().toStdString();
        ASSERT_TRUE(click("Add Task"));
    }

    // The site's TODO.md once it is written; empty when it never is.
    QString writtenTasks()
    {
        QString written;
        (void)QTest::qWaitFor(
            [&] {
                QFile file(work + "/field/TODO.md");
                if (file.open(QIODevice::ReadOnly)) written = QString::fromUtf8(file.readAll());
                return !written.isEmpty();
            },
            patience);
        return written;
    }

    void openPosts()
    {
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["visible"].toBool() && s["targets"].toObject().contains("Posts");
        }));
        ASSERT_TRUE(click("Posts"));
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return s["tab"].toString() == "posts" &&
                   s["targets"].toObject().contains("Start Preview");
        })) << QJsonDocument(status()).toJson().toStdString();
    }
};

// A tool that fails: the play button's press shows the failure in the site's details, opened by
// themselves on the first failure; "Add as Task" and "Add Task" make TODO.md with the line.
TEST_F(PreviewControlsX11, aFailedStartShowsItsLineAndBecomesATask)
{
    makeSite();
    const QString bin = toolsFolder();
    tool(bin,
         "#!/bin/sh\n"
         "if [ \"$1\" = version ]; then echo \"hugo v0.111.3 linux/amd64\"; exit 0; fi\n"
         "echo 'ERROR \"" +
             work.toUtf8() +
             "/field/content/posts/moss.md:3:1\": unknown shortcode `gallery`' >&2\n"
             "exit 1\n");
    launchReady();
    openPosts();
    ASSERT_TRUE(click("Start Preview"));
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["targets"].toObject().contains("Add as Task") &&
               s["targets"].toObject().contains("Preview couldn't start. Try again");
    })) << QJsonDocument(status()).toJson().toStdString();
    ASSERT_NO_FATAL_FAILURE(addAsTask());
    const QString written = writtenTasks();
    ASSERT_FALSE(written.isEmpty()) << "no TODO.md was written";
    const QString line = written.section('\n', 0, 0);
    EXPECT_TRUE(line.startsWith("- [ ] ")) << written.toStdString();
    EXPECT_TRUE(line.endsWith(" #todo")) << written.toStdString();
    EXPECT_TRUE(line.contains("gallery")) << written.toStdString();
    EXPECT_FALSE(line.contains('`')) << written.toStdString();
}

// No hugo anywhere the login shell looks: the line says what is missing and how to install it.
TEST_F(PreviewControlsX11, withoutHugoTheLineSaysHowToInstallIt)
{
    makeSite();
    toolsFolder();
    launchReady();
    openPosts();
    ASSERT_TRUE(click("Start Preview"));
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["targets"].toObject().contains("Copy apt-get install hugo") &&
               s["targets"].toObject().contains("Install Help");
    })) << QJsonDocument(status()).toJson().toStdString();
    // Its line, made a task, is what the card read.
    ASSERT_NO_FATAL_FAILURE(addAsTask());
    const QString written = writtenTasks();
    ASSERT_FALSE(written.isEmpty()) << "no TODO.md was written";
    EXPECT_EQ(written.section('\n', 0, 0), "- [ ] Preview needs Hugo #todo");
}

// The real hugo, where it is installed: the press turns the line into the server's address.
TEST_F(PreviewControlsX11, theRealHugoServesTheSiteOnTheLocalAddress)
{
    if (!QFile::exists("/usr/bin/hugo")) GTEST_SKIP() << "hugo is not installed";
    makeSite();
    const QString bin = toolsFolder();
    QFile::link("/usr/bin/hugo", bin + "/hugo");
    launchReady();
    openPosts();
    ASSERT_TRUE(click("Start Preview"));
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["targets"].toObject().contains("Stop Preview");
    })) << QJsonDocument(status()).toJson().toStdString();
    // The site alone shows its details, with the server's line.
    ASSERT_TRUE(click("field"));
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return hasTarget(s, "127.0.0.1:"); }))
        << QJsonDocument(status()).toJson().toStdString();
    ASSERT_TRUE(click("Stop Preview"));
    EXPECT_TRUE(becomes([](const QJsonObject& s) {
        return s["targets"].toObject().contains("Start Preview");
    })) << QJsonDocument(status()).toJson().toStdString();
}

}  // namespace
