#include "AppProcess.h"

#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

QByteArray bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Presses keys in the panel, made the active window first; the keys go to whatever has the
// keyboard, so a release never misses the server when the window goes meanwhile.
void press(const QString& keys)
{
    QProcess::execute(
        "xdotool", {"search", "--onlyvisible", "--name", "^Quorlen$", "windowactivate", "--sync"});
    QProcess::execute("xdotool", {"key", "--clearmodifiers", keys});
}

class TodayPage : public AppProcess {
protected:
    QString todo() const { return work + "/ship/TODO.md"; }

    // The panel shows the Today tab with task rows on it.
    void todayShown()
    {
        EXPECT_TRUE(becomes([](const QJsonObject& s) {
            return s["visible"].toBool() && s["tab"].toString() == "today" &&
                   s["rows"].toInt() >= 1;
        })) << QJsonDocument(status()).toJson().toStdString();
    }

    // Writes a screenshot of the whole display to the folder named by QUORLEN_SHOTS.
    static void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
        QTest::qWait(800);  // the panel's own appearing animation ends
        QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"});
    }
};

TEST_F(TodayPage, spaceCompletesARowInItsFileAndCtrlZPutsTheBytesBack)
{
    const QByteArray before = bytes(todo());
    launchReady();
    todayShown();

    // The first key enters the list from the search field or selects its first row.
    for (int i = 0; i < 3 && status()["selected"].toString().isEmpty(); ++i) {
        press("Down");
        becomes([](const QJsonObject& s) { return !s["selected"].toString().isEmpty(); });
    }
    const QString selected = status()["selected"].toString();
    ASSERT_TRUE(selected.startsWith("ship/TODO.md:")) << selected.toStdString();
    const int line = selected.section(':', -1).toInt();
    const int rows = status()["rows"].toInt();

    press("space");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QByteArray> lines = bytes(todo()).split('\n');
            return line >= 1 && line <= lines.size() && lines[line - 1].startsWith("- [x] ");
        },
        patience))
        << bytes(todo()).toStdString();
    // Only that line changed.
    QList<QByteArray> expected = before.split('\n');
    expected[line - 1].replace(0, 6, "- [x] ");
    EXPECT_EQ(bytes(todo()).split('\n'), expected);

    // The row was held in place while the file was written and read again, then let go.
    EXPECT_TRUE(becomes([](const QJsonObject& s) {
        return s["holds"].toInt() >= 1 && !s["held"].toBool();
    })) << QJsonDocument(status()).toJson().toStdString();
    EXPECT_LE(status()["rows"].toInt(), rows);

    press("ctrl+z");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bytes(todo()) == before; }, patience))
        << bytes(todo()).toStdString();
}

// Screenshots of the Today and Tasks tabs in the light and dark appearance, for a person to
// look at; only with QUORLEN_SHOTS naming a folder.
TEST_F(TodayPage, screenshotsOfBothTabs)
{
    if (qEnvironmentVariableIsEmpty("QUORLEN_SHOTS")) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    put(work + "/ship/TODO.md",
        "# Ship\n\n- [ ] ship #p0\n- [ ] write the notes #p1\n- [x] set up the build\n\n"
        "## Later\n\n- [ ] tidy the fixtures #p2\n- [ ] a much longer task that runs past the "
        "edge of the panel so that its text has to wrap #p1\n");
    for (const QString look : {"light", "dark"}) {
        QDir().mkpath(home + "/.config/Quorlen/Quorlen");
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look.toUtf8() + "\"}");
        QProcess& app = launchReady();
        todayShown();
        shoot("today-" + look);
        runSecond({"quorlen://reveal?path=" + work + "/ship/TODO.md&line=3"});
        EXPECT_TRUE(becomes([](const QJsonObject& s) { return s["tab"].toString() == "tasks"; }));
        shoot("tasks-" + look);
        app.terminate();
        ASSERT_TRUE(app.waitForFinished(patience));
    }
}

// Screenshots of a task focus's detail page in the light and dark appearance, for a person to
// look at; only with QUORLEN_SHOTS naming a folder.
TEST_F(TodayPage, screenshotsOfTheFocusDetail)
{
    if (qEnvironmentVariableIsEmpty("QUORLEN_SHOTS")) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    put(work + "/ship/TODO.md",
        "# Ship\n\n- [ ] ship the release #focus\n  - [ ] tag the build\n  - [x] write the "
        "notes\n- [ ] tidy the fixtures #p2\n");
    for (const QString look : {"light", "dark"}) {
        QDir().mkpath(home + "/.config/Quorlen/Quorlen");
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look.toUtf8() + "\"}");
        QProcess& app = launchReady();
        todayShown();
        // A click on the focus card's title opens its detail.
        QTest::qWait(800);  // the panel's own appearing animation ends
        QProcess::execute("xdotool",
                          {"search", "--onlyvisible", "--name", "^Quorlen$", "windowactivate",
                           "--sync", "mousemove", "--window", "%1", "120", "134", "click", "1"});
        EXPECT_TRUE(becomes([](const QJsonObject& s) { return !s["detail"].toString().isEmpty(); }))
            << QJsonDocument(status()).toJson().toStdString();
        shoot("focus-detail-" + look);
        app.terminate();
        ASSERT_TRUE(app.waitForFinished(patience));
    }
}

}  // namespace
