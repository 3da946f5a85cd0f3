/*
 * Checks three actions of the settings window by clicking in the real app on X11 and looking at
 * what they leave outside it: an autostart entry, the clipboard, the settings file and the
 * database. openSettings must run first, since it stores the window id that click aims at and
 * gives the window the size for which the control positions hold. Each test then clicks a row to
 * show a pane before it clicks the control there.
 */
#include "AppProcess.h"

#include "Model/StateKeys.h"
#include "Settings/ClaudeCodePlugin.h"

#include <QPoint>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;
using quorlen::x11::shell::xdotool;

namespace {

struct Ran {
    int code = -1;
    QString out;
};

// Standard error follows standard output in the text, so a failed check can print the tool's
// complaint; a program that crashed gives -1.
Ran run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

// The mapped window whose name matches the pattern, empty when there is none.
QString mapped(const QString& pattern)
{
    // xdotool prints one window id per line and takes the name as a regular expression, so callers
    // anchor it with ^ and $. With several matches the first id is kept.
    return run("xdotool", {"search", "--onlyvisible", "--name", pattern})
        .out.trimmed()
        .section('\n', 0, 0);
}

bool has(const QString& tool)
{
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

// The settings window's panes, driven with the pointer at the places the window's layout puts
// its controls when the window is 720 by 700.
class SettingsPanesX11 : public AppProcess {
protected:
    // Starts the app and maps its settings window at the size the clicks below expect.
    void openSettings()
    {
        launchReady();
        ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("^Quorlen$").isEmpty(); }, patience));
        xdotool({"search", "--onlyvisible", "--name", "^Quorlen$", "windowactivate", "--sync",
                 "key", "--clearmodifiers", "ctrl+comma"});
        ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("^Settings$").isEmpty(); }, patience));
        window = mapped("^Settings$");
        // Clear of the docked panel at the right, at the size the places below are taken at.
        xdotool({"windowmove", "--sync", window, "0", "0"});
        xdotool({"windowsize", "--sync", window, "720", "700"});
        QTest::qWait(500);
    }

    void click(int x, int y)
    {
        xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "click",
                 "1"});
        QTest::qWait(300);
    }

    QByteArray settingsFile() const
    {
        QFile file(home + "/.config/Quorlen/Quorlen/settings.json");
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

    // The view keys of the state-key table the settings file holds.
    QStringList storedViewKeys() const
    {
        const QByteArray text = settingsFile();
        // Keys are looked for with their quotes, so that one key is not found inside a longer one.
        QStringList stored;
        for (const QString& key : StateKeys::named(StateKey::Kind::view))
            if (text.contains('"' + key.toUtf8() + '"')) stored << key;
        return stored;
    }

    QString window;
    // Where the controls stand in the window.
    static constexpr QPoint generalRow{60, 97}, integrationsRow{60, 205}, advancedRow{60, 680};
    // Each stands on the pane its row opens: launchSwitch after generalRow, copyButton after
    // integrationsRow, resetButton after advancedRow.
    static constexpr QPoint launchSwitch{669, 163}, copyButton{541, 238}, resetButton{655, 584};
};

TEST_F(SettingsPanesX11, LaunchAtLoginWritesAValidAutostartEntryAndOffRemovesIt)
{
    openSettings();
    const QString entry = home + "/.config/autostart/quorlen.desktop";
    ASSERT_FALSE(QFile::exists(entry));
    click(generalRow.x(), generalRow.y());
    click(launchSwitch.x(), launchSwitch.y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(entry); }, patience))
        << "no autostart entry was written";
    if (has("desktop-file-validate")) {
        const Ran checked = run("desktop-file-validate", {entry});
        EXPECT_EQ(checked.code, 0) << checked.out.toStdString();
    }

    click(launchSwitch.x(), launchSwitch.y());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(entry); }, patience))
        << "the autostart entry stayed";
    // The skip stands last so that the on and off checks still run without the validator.
    if (!has("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed";
}

TEST_F(SettingsPanesX11, CopyInstallStepsLeavesTheThreeLinesOnTheClipboard)
{
    if (!has("xclip")) GTEST_SKIP() << "xclip is not installed";
    openSettings();
    click(integrationsRow.x(), integrationsRow.y());
    click(copyButton.x(), copyButton.y());
    const QString steps = ClaudeCodePlugin::steps(false, home + "/Downloads");
    // Two line breaks make three lines with none after the last. run does not trim its output, so
    // the clipboard has to match exactly.
    ASSERT_EQ(steps.count('\n'), 2);
    QString copied;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            copied = run("xclip", {"-selection", "clipboard", "-o"}).out;
            return copied == steps;
        },
        patience))
        << copied.toStdString();
}

TEST_F(SettingsPanesX11, ResetPanelRemovesThePanelsKeysAndKeepsTheFolders)
{
    openSettings();
    // Without keys to begin with, the later check that they are gone would pass even if the reset
    // did nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !storedViewKeys().isEmpty(); }, patience))
        << "the panel wrote none of its keys";
    click(advancedRow.x(), advancedRow.y());
    click(resetButton.x(), resetButton.y());
    ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("^Reset the panel\\?$").isEmpty(); }, patience))
        << "the reset dialog did not open";
    const QString dialog = mapped("^Reset the panel\\?$");
    // shift+Tab moves the focus back one place from where the dialog starts, and space presses the
    // button there.
    xdotool({"windowactivate", "--sync", dialog, "key", "--clearmodifiers", "shift+Tab", "space"});
    EXPECT_TRUE(QTest::qWaitFor([] { return mapped("^Reset the panel\\?$").isEmpty(); }, patience));
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedViewKeys().isEmpty(); }, patience))
        << settingsFile().toStdString();
    // SQLITE_ROW means the query found the work folder, so the reset left it in the table.
    const QByteArray watched = "select 1 from rootGrant where path = '" + work.toUtf8() + "'";
    EXPECT_EQ(sql(watched.constData()), SQLITE_ROW) << "the folder is no longer watched";
}

}  // namespace
