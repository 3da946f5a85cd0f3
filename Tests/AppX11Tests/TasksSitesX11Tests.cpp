/*
 * Drives the real settings window by pointer and keyboard, then checks what reaches the disk and
 * the index. A test opens the window through openSettings, which fixes its place and size, and
 * clicks at coordinates that hold only for that layout. Results arrive some time after the input,
 * so the checks poll with a time limit before reading values.
 */
#include "AppProcess.h"

#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;
using namespace quorlen::x11::shell;

namespace {

// The Tasks and Sites panes, driven with the pointer at the places the window's layout puts
// their controls when the window is 720 by 860 (tall enough that neither pane scrolls).
class TasksSitesX11 : public AppProcess {
protected:
    // The base set-up runs first, as the folders made here lie under its work folder.
    void SetUp() override
    {
        AppProcess::SetUp();
        for (const QString& folder : {work + "/notes", work + "/site/content/posts"})
            ASSERT_TRUE(QDir().mkpath(folder));
        put(work + "/notes/a.txt", "- [ ] water the plants\n");
        put(work + "/site/hugo.toml", "title = \"Field notes\"\n");
        put(work + "/site/content/posts/first.md", "---\ntitle: First\ndate: 2024-05-02\n---\n");
    }

    // Leaves the settings window's id in the window member, which click needs, so it comes before
    // any click. The last pause lets the layout settle after the resize.
    void openSettings()
    {
        launchReady();
        ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("^Quorlen$").isEmpty(); }, patience));
        xdotool({"search", "--onlyvisible", "--name", "^Quorlen$", "windowactivate", "--sync",
                 "key", "--clearmodifiers", "ctrl+comma"});
        ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("^Settings$").isEmpty(); }, patience));
        window = mapped("^Settings$");
        xdotool({"windowmove", "--sync", window, "0", "0"});
        xdotool({"windowsize", "--sync", window, "720", "860"});
        QTest::qWait(500);
    }

    // The coordinates count from the window's own top left corner, not the display's.
    void click(int x, int y)
    {
        xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "click",
                 "1"});
        QTest::qWait(300);
    }

    // A missing or unparsable file gives an empty object, so this can be polled before the app has
    // written anything.
    QJsonObject settingsFile() const
    {
        QFile file(home + "/.config/Quorlen/Quorlen/settings.json");
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QString window;
};

TEST_F(TasksSitesX11, AFormatAddedInTheSheetCreatesTheSettingsFileAndItsTasksAreRead)
{
    if (QStandardPaths::findExecutable("python3").isEmpty()) GTEST_SKIP() << "no python3";
    openSettings();
    click(60, 232);   // the sidebar's Tasks
    click(184, 759);  // the formats' add button
    ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("^Add a task format$").isEmpty(); }, patience))
        << "the add-format sheet did not open";
    xdotool({"type", "--delay", "10", "notes/*.txt"});
    xdotool({"key", "Return"});
    const QString config = work + "/.quorlen.toml";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(config); }, patience));
    EXPECT_TRUE(QTest::qWaitFor([] { return mapped("^Add a task format$").isEmpty(); }, patience));

    QFile written(config);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().count('\n'), 4);
    // A separate TOML parser reads the file back, and sorted keys keep the comparison free of the
    // order they were written in.
    const QString read =
        run("python3", {"-c",
                        "import json, sys, tomllib\n"
                        "print(json.dumps(tomllib.load(open(sys.argv[1], 'rb')), sort_keys=True))",
                        config});
    EXPECT_EQ(read.toStdString(),
              R"({"tasks": [{"glob": "notes/*.txt", "kind": "todo", "shape": "checkbox-list"}]})");
    // The note has been on disk since SetUp, so the row waited for here shows that the new format
    // is applied to a file already there.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return sql("select 1 from item where path = 'notes/a.txt' and kind = 'todo'") ==
                   SQLITE_ROW;
        },
        patience))
        << "the index does not read the task in notes/a.txt";
}

TEST_F(TasksSitesX11, ACommandTypedOnASitesPageIsStoredOnReturn)
{
    openSettings();
    click(60, 259);   // the sidebar's Sites
    click(300, 490);  // the one site's row
    QTest::qWait(500);
    click(620, 338);  // its Command field, under the new-post layout row
    xdotool({"type", "--delay", "10", "hugo server -p 1414"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return settingsFile().contains("previewCommands"); }, patience))
        << "no preview command was stored";
    // The setting is a string that itself holds JSON, hence the second parse. Its array puts a key
    // object before its command, so one stored command makes two elements.
    const QJsonArray stored =
        QJsonDocument::fromJson(settingsFile()["previewCommands"].toString().toUtf8()).array();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].toObject()["path"].toString(), "site");
    EXPECT_EQ(stored[1].toString(), "hugo server -p 1414");
}

}  // namespace
