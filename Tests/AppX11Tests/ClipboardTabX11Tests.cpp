#include "AppProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

// Offers the text on the X clipboard through xclip, which serves it until another copy takes over.
void xclip(const QByteArray& text)
{
    QProcess process;
    process.start("xclip", {"-selection", "clipboard"});
    ASSERT_TRUE(process.waitForStarted(5000));
    process.write(text);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(5000));
}

// The tiles the tab shows, top to bottom, by their text.
QStringList tiles(const QJsonObject& status)
{
    QStringList texts;
    for (const QJsonValue& tile : status["copyTiles"].toArray())
        texts << tile.toObject()["text"].toString();
    return texts;
}

QJsonObject tile(const QJsonObject& status, const QString& text)
{
    for (const QJsonValue& tile : status["copyTiles"].toArray())
        if (tile.toObject()["text"].toString() == text) return tile.toObject();
    return {};
}

void press(const QString& keys)
{
    QProcess::execute(
        "xdotool", {"search", "--onlyvisible", "--name", "^Quorlen$", "windowactivate", "--sync"});
    QProcess::execute("xdotool", {"key", "--clearmodifiers", keys});
}

// Opens the panel's menu by its three dots, 24 pixels in from the panel's right edge on the tab
// bar's middle line. Whether the menu came up.
bool openPanelMenu()
{
    const QString window = shell::mapped("^Quorlen$");
    int width = 0;
    for (const QString& line :
         shell::run("xdotool", {"getwindowgeometry", "--shell", window}).split('\n'))
        if (line.startsWith("WIDTH=")) width = line.mid(6).toInt();
    if (width <= 24) return false;
    shell::xdotool(
        {"mousemove", "--window", window, QString::number(width - 24), "28", "click", "1"});
    return QTest::qWaitFor(
        [] {
            return shell::run("xdotool", {"search", "--onlyvisible", "--class", "quorlen"})
                       .split('\n')
                       .size() >= 2;
        },
        patience);
}

class ClipboardTab : public AppProcess {
protected:
    void SetUp() override
    {
        AppProcess::SetUp();
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            GTEST_SKIP() << "xclip is not installed";
    }
};

}  // namespace

// Three copies on the X clipboard list as three tiles, newest first; a click opens one; the
// menu's squash empties the tab and Ctrl+Z brings the three back; a link copied with a tracking
// parameter shows without it, and its host.
TEST_F(ClipboardTab, copiesListAsTilesThatOpenSquashAndComeBack)
{
    launchReady();
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));
    press("ctrl+4");
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["tab"] == "clipboard"; }));
    // A copy an earlier test left on the clipboard may come in first: it goes with the squash.
    for (const char* text : {"alpha copy", "beta copy", "gamma copy"}) {
        xclip(text);
        ASSERT_TRUE(becomes([&](const QJsonObject& s) { return s["latestCopy"] == text; }));
    }
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return tiles(s).mid(0, 3) == QStringList{"gamma copy", "beta copy", "alpha copy"};
    })) << QJsonDocument(status()).toJson().toStdString();
    const int copies = status()["copies"].toInt();

    const QJsonArray at = tile(status(), "beta copy")["at"].toArray();
    shell::xdotool({"mousemove", QString::number(at[0].toInt()), QString::number(at[1].toInt()),
                    "click", "1"});
    EXPECT_TRUE(becomes([](const QJsonObject& s) {
        return s["openCopy"].toBool() && tile(s, "beta copy")["open"].toBool();
    })) << QJsonDocument(status()).toJson().toStdString();

    // From the menu's end: "Quit Quorlen", "Transform Clipboard", then the squash.
    ASSERT_TRUE(openPanelMenu());
    shell::xdotool({"key", "Up", "Up", "Up", "Return"});
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["copies"].toInt() == 0 && tiles(s).isEmpty();
    })) << QJsonDocument(status()).toJson().toStdString();
    press("ctrl+z");
    EXPECT_TRUE(becomes([&](const QJsonObject& s) {
        return s["copies"].toInt() == copies &&
               tiles(s).mid(0, 3) == QStringList{"gamma copy", "beta copy", "alpha copy"};
    })) << QJsonDocument(status()).toJson().toStdString();

    xclip("https://x.org/?utm_source=a");
    EXPECT_TRUE(becomes([](const QJsonObject& s) {
        const QJsonObject link = tile(s, "https://x.org/");
        return !link.isEmpty() && link["line"].toString().contains(u"\u00B7 x.org");
    })) << QJsonDocument(status()).toJson().toStdString();
}
