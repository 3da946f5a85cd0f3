#include "AppProcess.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

// Offers `path` (or stdin text) on the X clipboard through xclip, which serves it in the
// background until another copy takes over.
void xclip(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start("xclip", QStringList{"-selection", "clipboard"} + arguments);
    ASSERT_TRUE(process.waitForStarted(5000));
    process.write(input);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(5000));
}

// What xclip reads from the X clipboard; the event loop runs meanwhile, so that a copy this
// test program still offers is served.
QString served(const QStringList& arguments)
{
    QProcess process;
    process.start("xclip", QStringList{"-selection", "clipboard"} + arguments);
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000))
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ClipboardWatch : public AppProcess {
protected:
    void SetUp() override
    {
        AppProcess::SetUp();
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            GTEST_SKIP() << "xclip is not installed";
    }
    QString images() const { return home + "/.cache/Quorlen/Clipboard Images"; }
    qsizetype kept() const { return QDir(images()).entryList(QDir::Files).size(); }
};

}  // namespace

// Each new copy on the real X clipboard reaches the open panel's history: text within a
// second, a copy marked by a password manager never, an image as one file in the cache.
TEST_F(ClipboardWatch, copiesOnTheXClipboardReachTheHistory)
{
    launchReady();
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));

    xclip({}, "hello");
    EXPECT_TRUE(QTest::qWaitFor([&] { return status()["latestCopy"].toString() == "hello"; }, 1000))
        << QJsonDocument(status()).toJson().toStdString();

    const int looked = status()["clipboardLookedAt"].toInt();
    const int copies = status()["copies"].toInt();
    auto* secret = new QMimeData;
    secret->setText("hunter2");
    secret->setData("x-kde-passwordManagerHint", "secret");
    QGuiApplication::clipboard()->setMimeData(secret);
    EXPECT_TRUE(
        becomes([&](const QJsonObject& s) { return s["clipboardLookedAt"].toInt() > looked; }));
    EXPECT_EQ(status()["latestCopy"].toString(), "hello");
    EXPECT_EQ(status()["copies"].toInt(), copies);

    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString fixture = work + "/copied.png";
    ASSERT_TRUE(image.save(fixture, "png"));
    xclip({"-t", "image/png", "-i", fixture});
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept() == 1; }, patience));
    EXPECT_TRUE(becomes([](const QJsonObject& s) {
        return s["latestCopy"].toString().startsWith("Image");
    })) << QJsonDocument(status()).toJson().toStdString();
}

namespace {

// Keys to the panel, made the active window first.
void press(const QString& keys)
{
    QProcess::execute(
        "xdotool", {"search", "--onlyvisible", "--name", "^Quorlen$", "windowactivate", "--sync"});
    QProcess::execute("xdotool", {"key", "--clearmodifiers", keys});
}

// The panel's own window id, as xdotool names it.
QString panelWindow()
{
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--name", "^Quorlen$"});
    search.waitForFinished(5000);
    return QString::fromUtf8(search.readAllStandardOutput()).section('\n', 0, 0).trimmed();
}

// Opens the panel's menu: the three dots sit 24 pixels in from the panel's right edge, on the
// tab bar's middle line. Whether the menu came up.
bool openPanelMenu()
{
    const QString window = panelWindow();
    QProcess geometry;
    geometry.start("xdotool", {"getwindowgeometry", "--shell", window});
    geometry.waitForFinished(5000);
    int width = 0;
    for (const QString& line : QString::fromUtf8(geometry.readAllStandardOutput()).split('\n'))
        if (line.startsWith("WIDTH=")) width = line.mid(6).toInt();
    if (width <= 24) return false;
    QProcess::execute("xdotool", {"mousemove", "--window", window, QString::number(width - 24),
                                  "28", "click", "1"});
    return QTest::qWaitFor(
        [] {
            QProcess menu;
            menu.start("xdotool", {"search", "--onlyvisible", "--class", "quorlen"});
            menu.waitForFinished(5000);
            return menu.readAllStandardOutput().trimmed().split('\n').size() >= 2;
        },
        patience);
}

}  // namespace

// The Clipboard tab's menu transforms the X clipboard in place: "unwrap", the first of its
// transforms, joins another program's wrapped lines, and the result comes in as a new copy.
TEST_F(ClipboardWatch, theMenuTransformsTheXClipboard)
{
    launchReady();
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));
    xclip({}, "one\ntwo\n\nthree");
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["latestCopy"].toString().startsWith("one");
    })) << QJsonDocument(status()).toJson().toStdString();
    const int copies = status()["copies"].toInt();
    press("ctrl+4");
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["tab"] == "clipboard"; }));

    // From the menu's end: "Quit Quorlen", then "Transform Clipboard", opened on its first entry.
    ASSERT_TRUE(openPanelMenu());
    QProcess::execute("xdotool", {"key", "Up", "Up", "Right", "Return"});
    EXPECT_TRUE(QTest::qWaitFor([] { return served({"-o"}) == "one two\n\nthree"; }, patience))
        << served({"-o"}).toStdString();
    EXPECT_TRUE(becomes([&](const QJsonObject& s) { return s["copies"].toInt() == copies + 1; }))
        << QJsonDocument(status()).toJson().toStdString();
}

// A squash from the panel's menu is not undone by hiding and showing the panel: the copy still
// on the X clipboard stays out, and Ctrl+Z on the Clipboard tab brings it back.
TEST_F(ClipboardWatch, aSquashedCopyStaysOutAcrossAHideUntilUndone)
{
    launchReady();
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));
    xclip({}, "squash me");
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["latestCopy"] == "squash me"; }));
    // A copy an earlier test left on the clipboard may have come in at the start too.
    const int copies = status()["copies"].toInt();
    press("ctrl+4");
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["tab"] == "clipboard"; }));

    // From the menu's end: "Quit Quorlen", "Transform Clipboard", then the squash.
    ASSERT_TRUE(openPanelMenu());
    QProcess::execute("xdotool", {"key", "Up", "Up", "Up", "Return"});
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["copies"].toInt() == 0; }))
        << QJsonDocument(status()).toJson().toStdString();

    QProcess::execute("xdotool", {"search", "--onlyvisible", "--name", "^Quorlen$",
                                  "windowactivate", "--sync", "keydown", "ctrl+w"});
    QProcess::execute("xdotool", {"keyup", "ctrl+w"});
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return !s["visible"].toBool(); }));
    runSecond({});
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));
    // Looked at again on the show, and still nothing comes back.
    const int looked = status()["clipboardLookedAt"].toInt();
    EXPECT_EQ(status()["copies"].toInt(), 0);
    EXPECT_EQ(status()["clipboardLookedAt"].toInt(), looked);

    press("ctrl+z");
    EXPECT_TRUE(becomes([&](const QJsonObject& s) {
        return s["copies"].toInt() == copies && s["latestCopy"] == "squash me";
    })) << QJsonDocument(status()).toJson().toStdString();
}

// Rich text another program copies shows on Today's line as Markdown; a click on the line opens
// it on the Clipboard tab, where Ctrl+C (the keyboard still the panel's after the click) copies
// it out again.
TEST_F(ClipboardWatch, aRichCopyOpensFromTodaysLine)
{
    launchReady();
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));

    auto* rich = new QMimeData;
    rich->setHtml("<p>ship the <b>release</b></p>");
    rich->setText(QString::fromUtf16(u"\u2423\u2318 Copy \u00B7 in ship\nship the release"));
    QGuiApplication::clipboard()->setMimeData(rich);
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["latestCopy"] == "ship the **release**" && s["latestCopyAt"].isArray();
    })) << QJsonDocument(status()).toJson().toStdString();
    const QJsonArray at = status()["latestCopyAt"].toArray();
    QProcess::execute("xdotool", {"mousemove", QString::number(at[0].toInt()),
                                  QString::number(at[1].toInt()), "click", "1"});
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["tab"] == "clipboard" && s["openCopy"].toBool();
    })) << QJsonDocument(status()).toJson().toStdString();

    EXPECT_EQ(status()["latestCopy"], "ship the **release**");

    // Ctrl+C on the open tile puts the copy back out in the app's own format, which the watch
    // does not take in again: the next copy of another program is the only one added.
    const int copies = status()["copies"].toInt();
    shell::xdotool({"key", "--clearmodifiers", "ctrl+c"});
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return served({"-t", "TARGETS", "-o"}).contains("application/x-quorlen-scope");
        },
        patience));
    const QString targets = served({"-t", "TARGETS", "-o"});
    for (const char* type : {"text/html", "text/rtf", "application/x-quorlen-scope"})
        EXPECT_TRUE(targets.contains(type)) << type << " in " << targets.toStdString();
    if (QStandardPaths::findExecutable("unrtf").isEmpty()) {
        std::cerr << "unrtf is not installed: the RTF form is not read back\n";
    } else {
        QProcess unrtf;
        unrtf.start("unrtf", {"--text"});
        ASSERT_TRUE(unrtf.waitForStarted(5000));
        unrtf.write(served({"-t", "text/rtf", "-o"}).toUtf8());
        unrtf.closeWriteChannel();
        ASSERT_TRUE(unrtf.waitForFinished(5000));
        EXPECT_TRUE(unrtf.readAllStandardOutput().contains("ship the release"));
    }
    xclip({}, "after");
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["latestCopy"] == "after"; }));
    EXPECT_EQ(status()["copies"].toInt(), copies + 1);
}
