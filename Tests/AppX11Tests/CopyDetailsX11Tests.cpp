/*
 * Drives the running app from outside, with xclip filling the X clipboard and xdotool sending keys
 * and clicks, and judges the outcome from the JSON that status() returns. Both tests take the same
 * path: launch, wait until visible, activate the window, press ctrl+4, copy something, then open
 * its tile. Click positions come from that JSON as well, so a tile or control has to be reported
 * before it can be clicked. App, xclip and test are separate processes, which is why waits stand
 * between the steps.
 */
#include "AppProcess.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

void xclip(const QByteArray& text, const QString& type = {})
{
    QProcess process;
    QStringList arguments{"-selection", "clipboard"};
    if (!type.isEmpty()) arguments << "-t" << type;
    process.start("xclip", arguments);
    ASSERT_TRUE(process.waitForStarted(5000));
    process.write(text);
    // Closing the channel gives xclip its end of input; without it xclip would go on reading and
    // the wait below would run out. xclip then leaves a background process serving the selection,
    // so the started one can finish.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(5000));
}

// Relies on the app listing its newest copy first. With no tiles, first() is undefined and the
// result is an empty object, whose "open" reads as false.
QJsonObject newestTile(const QJsonObject& status)
{
    return status["copyTiles"].toArray().first().toObject();
}

// Where a click on the open tile's control of that name lands; none while it is not shown.
std::optional<QJsonArray> control(const QJsonObject& status, const QString& name)
{
    for (const QJsonValue& tile : status["copyTiles"].toArray())
        for (const QJsonValue& shown : tile.toObject()["controls"].toArray())
            if (shown.toObject()["name"].toString() == name)
                return shown.toObject()["at"].toArray();
    return std::nullopt;
}

void clickAt(const QJsonArray& at)
{
    // Without --window, xdotool takes the two numbers as screen coordinates. A missing entry would
    // read as 0.
    shell::xdotool({"mousemove", QString::number(at[0].toInt()), QString::number(at[1].toInt()),
                    "click", "1"});
}

class CopyDetailsX11 : public AppProcess {
protected:
    void SetUp() override
    {
        AppProcess::SetUp();
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            GTEST_SKIP() << "xclip is not installed";
    }
};

}  // namespace

// A marked question list on the X clipboard opens as a question card; picking Spaces and Yes
// and then "Copy Answers" puts the answers on the clipboard, one a line.
TEST_F(CopyDetailsX11, aQuestionCopyIsAnsweredAndItsAnswersGoOut)
{
    launchReady();
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));
    // The key press below goes to whichever window has the focus, so the app's window is activated
    // first, and --sync waits until it is.
    QProcess::execute(
        "xdotool", {"search", "--onlyvisible", "--name", "^Quorlen$", "windowactivate", "--sync"});
    QProcess::execute("xdotool", {"key", "--clearmodifiers", "ctrl+4"});
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["tab"] == "clipboard"; }));
    xclip("\u2423\u2318 Questions\n1. Tabs or spaces?\n2. Should we ship it?\n");
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return !s["copyTiles"].toArray().isEmpty() &&
               newestTile(s)["line"].toString().endsWith("Questions");
    })) << QJsonDocument(status()).toJson().toStdString();
    if (!newestTile(status())["open"].toBool()) clickAt(newestTile(status())["at"].toArray());
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return control(s, "Spaces").has_value(); }))
        << QJsonDocument(status()).toJson().toStdString();

    for (const char* name : {"Spaces", "Yes"}) {
        // Looked up afresh for each name, so the second click uses the position reported after the
        // first one.
        const auto at = control(status(), name);
        ASSERT_TRUE(at) << name << QJsonDocument(status()).toJson().toStdString();
        clickAt(*at);
    }
    const auto copy = control(status(), "Copy Answers");
    ASSERT_TRUE(copy) << QJsonDocument(status()).toJson().toStdString();
    clickAt(*copy);
    QString copied;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Until the app takes over the clipboard this still reads back the question list put
            // there above, hence the polling. The comparison is exact: "yes" in lower case
            // although the control is named "Yes", and no newline at the end.
            copied = shell::run("xclip", {"-selection", "clipboard", "-o"});
            return copied == "1. Spaces\n2. yes";
        },
        patience))
        << copied.toStdString();
    EXPECT_TRUE(newestTile(status())["open"].toBool());
}

// The open details of a text copy, an image, a question list and an agent map, in the light
// and dark appearance, for a person to look at; only with QUORLEN_SHOTS naming a folder.
TEST_F(CopyDetailsX11, screenshotsOfEachKindOfDetails)
{
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(0x6a, 0x8f, 0x7a));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The first of each pair goes into the screenshot's file name, and "media" also makes the loop
    // send its bytes as image/png.
    const std::vector<std::pair<const char*, QByteArray>> kinds{
        {"text",
         "Some notes\n    indented by four\n    and more, see https://x.org/?utm_source=a\n"},
        {"media", png},
        {"questions",
         "\u2423\u2318 Questions\n1. Tabs or spaces? (recommended: Spaces)\n"
         "2. Should we ship it?\n3. What should the notes say?\n"},
        {"agents",
         "\u2423\u2318 Agents \u00B7 lead\nweb (~/code/web)\n"
         "  - Web api: Serves it. Lane: api/\n    \u2192 Web ui: the endpoints\n"
         "  - Web ui: Draws it.\ndocs\n  - writer: Writes the help pages\n"},
    };
    for (const QString look : {"light", "dark"}) {
        QDir().mkpath(home + "/.config/Quorlen/Quorlen");
        // Written before the launch, so that the app started for this round finds its appearance
        // there.
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look.toUtf8() + "\"}");
        QProcess& app = launchReady();
        ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));
        QProcess::execute("xdotool", {"search", "--onlyvisible", "--name", "^Quorlen$",
                                      "windowactivate", "--sync"});
        QProcess::execute("xdotool", {"key", "--clearmodifiers", "ctrl+4"});
        ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["tab"] == "clipboard"; }));
        int copies = status()["copies"].toInt();
        for (const auto& [kind, bytes] : kinds) {
            // Each look's copies differ from the last run's, which the app may have kept.
            const bool media = QString(kind) == "media";
            // Text gets the look as an extra last line, such as "light"; the PNG bytes go out
            // unchanged.
            xclip(media ? bytes : bytes + look.toUtf8() + "\n", media ? "image/png" : QString());
            ASSERT_TRUE(becomes([&](const QJsonObject& s) { return s["copies"].toInt() > copies; }))
                << kind;
            // The new count becomes the mark for the next kind, so its wait can't be met by this
            // copy.
            copies = status()["copies"].toInt();
            if (!newestTile(status())["open"].toBool())
                clickAt(newestTile(status())["at"].toArray());
            EXPECT_TRUE(becomes([](const QJsonObject& s) {
                return newestTile(s)["open"].toBool();
            })) << kind;
            QTest::qWait(800);
            QProcess::execute(
                "import", {"-window", "root", folder + "/details-" + kind + "-" + look + ".png"});
        }
        // The app must be gone before the next round starts another with the other appearance.
        app.terminate();
        ASSERT_TRUE(app.waitForFinished(patience));
    }
}
