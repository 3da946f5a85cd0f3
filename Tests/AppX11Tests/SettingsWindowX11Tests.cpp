#include "AppProcess.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The mapped window named exactly `name`, empty when there is none.
QString mapped(const QString& name)
{
    return run("xdotool", {"search", "--onlyvisible", "--name", "^" + name + "$"})
        .section('\n', 0, 0);
}

// Keys pressed in the window named `name`, made the active window first. The keys go to
// whatever has the keyboard: aimed at the window, a key that closes it would have its release
// sent to the closed window and stay down on the server for the next app.
void pressIn(const QString& name, const QString& keys)
{
    QProcess::execute("xdotool", {"search", "--onlyvisible", "--name", "^" + name + "$",
                                  "windowactivate", "--sync"});
    QProcess::execute("xdotool", {"key", "--clearmodifiers", keys});
}

// Where the window is and how large, as xwininfo tells it.
QString frame(const QString& window)
{
    QStringList kept;
    for (const QString& line : run("xwininfo", {"-id", window}).split('\n'))
        if (line.contains("Absolute upper-left") || line.contains("Width:") ||
            line.contains("Height:"))
            kept << line.trimmed();
    return kept.join(';');
}

class SettingsWindowX11 : public AppProcess {};

TEST_F(SettingsWindowX11, CtrlCommaMapsSettingsCtrlWUnmapsItAndItComesBackWhereItWas)
{
    launchReady();
    ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("Quorlen").isEmpty(); }, patience));
    pressIn("Quorlen", "ctrl+comma");
    ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("Settings").isEmpty(); }, patience));
    QTest::qWait(300);
    const QString first = frame(mapped("Settings"));

    pressIn("Settings", "ctrl+w");
    ASSERT_TRUE(QTest::qWaitFor([] { return mapped("Settings").isEmpty(); }, patience));

    pressIn("Quorlen", "ctrl+comma");
    ASSERT_TRUE(QTest::qWaitFor([] { return !mapped("Settings").isEmpty(); }, patience));
    QTest::qWait(300);
    EXPECT_EQ(frame(mapped("Settings")).toStdString(), first.toStdString());

    QFile settings(home + "/.config/Quorlen/Quorlen/settings.json");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!settings.open(QIODevice::ReadOnly)) return false;
            const bool holds = settings.readAll().contains("\"Settings\"");
            settings.close();
            return holds;
        },
        patience));
}

}  // namespace
