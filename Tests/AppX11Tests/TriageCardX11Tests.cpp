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

void press(const QString& keys)
{
    QProcess::execute(
        "xdotool", {"search", "--onlyvisible", "--name", "^Quorlen$", "windowactivate", "--sync"});
    QProcess::execute("xdotool", {"key", "--clearmodifiers", keys});
}

QJsonObject tileHolding(const QJsonObject& status, const QString& words)
{
    for (const QJsonValue& tile : status["copyTiles"].toArray())
        if (tile.toObject()["text"].toString().contains(words)) return tile.toObject();
    return {};
}

// Where the open tile's control of that name lies; none while it does not show.
std::optional<QJsonArray> control(const QJsonObject& status, const QString& name)
{
    for (const QJsonValue& tile : status["copyTiles"].toArray())
        for (const QJsonValue& each : tile.toObject()["controls"].toArray())
            if (each.toObject()["name"].toString() == name) return each.toObject()["at"].toArray();
    return std::nullopt;
}

void clickAt(const QJsonArray& at)
{
    shell::xdotool({"mousemove", QString::number(at[0].toInt()), QString::number(at[1].toInt()),
                    "click", "1"});
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TriageCard : public AppProcess {
protected:
    void SetUp() override
    {
        AppProcess::SetUp();
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            GTEST_SKIP() << "xclip is not installed";
        put(work + "/ship/PLAN.md", plan);
    }
    // Puts the triage list on the clipboard in the Clipboard tab and opens its tile.
    void openTriage(const QByteArray& items)
    {
        press("ctrl+4");
        ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["tab"] == "clipboard"; }));
        xclip("\xE2\x90\xA3\xE2\x8C\x98 Triage \xC2\xB7 review\n" + items);
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return !tileHolding(s, "A list to sort").isEmpty();
        })) << QJsonDocument(status()).toJson().toStdString();
        const QJsonObject tile = tileHolding(status(), "A list to sort");
        if (!tile["open"].toBool()) clickAt(tile["at"].toArray());
        ASSERT_TRUE(becomes([](const QJsonObject& s) { return control(s, "Plan 1").has_value(); }))
            << QJsonDocument(status()).toJson().toStdString();
    }
    // Files the copy under the first project its File Under menu offers.
    void fileUnderFirst()
    {
        const auto fileUnder = control(status(), u"File Under\u2026"_qs);
        ASSERT_TRUE(fileUnder) << QJsonDocument(status()).toJson().toStdString();
        clickAt(*fileUnder);
        const bool popped = QTest::qWaitFor(
            [] {
                return shell::run("xdotool", {"search", "--onlyvisible", "--class", "quorlen"})
                           .split('\n')
                           .size() >= 2;
            },
            patience);
        ASSERT_TRUE(popped) << QJsonDocument(status()).toJson().toStdString();
        shell::xdotool({"key", "Down", "Return"});
        ASSERT_TRUE(becomes([](const QJsonObject& s) {
            return control(s, u"Move\u2026"_qs).has_value();
        })) << QJsonDocument(status()).toJson().toStdString();
    }
    const QByteArray plan = "# Plan\n\n## Now\n\n- [ ] first step\n";
};

}  // namespace

// A triage copy filed under the project through File Under…, then Plan on its first item,
// writes the project's PLAN.md; Ctrl+Z takes the write back.
TEST_F(TriageCard, planOnAFiledCopyWritesThePlanAndCtrlZRestoresIt)
{
    launchReady();
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));
    openTriage("1. Cache the index\n2. Split the store\n");
    fileUnderFirst();

    clickAt(*control(status(), "Plan 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return read(work + "/ship/PLAN.md") != plan; }, patience));
    EXPECT_EQ(read(work + "/ship/PLAN.md"), plan + "\n## Sorted\n\n- [ ] Cache the index\n");
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return !control(s, "Plan 1").has_value(); }));

    press("ctrl+z");
    EXPECT_TRUE(QTest::qWaitFor([&] { return read(work + "/ship/PLAN.md") == plan; }, patience))
        << read(work + "/ship/PLAN.md").toStdString();
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return control(s, "Plan 1").has_value(); }));
}

// The open triage tile in both appearances, for a person to look at: an item planned, one
// dropped, one left with its recommendation and reason; only with QUORLEN_SHOTS naming a folder.
TEST_F(TriageCard, screenshots)
{
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    for (const QString look : {"light", "dark"}) {
        QDir().mkpath(home + "/.config/Quorlen/Quorlen");
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look.toUtf8() + "\"}");
        // The clipboard the last run left is read at launch: it must not be a second triage copy.
        xclip("between the runs");
        QProcess& app = launchReady();
        ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));
        openTriage(
            "1. Cache the index\n2. Split the store (slow today; recommended: later)\n"
            "3. Drop the logs\n10. A tenth idea with a longer text that wraps over the "
            "width of the panel\n");
        QProcess::execute("import",
                          {"-window", "root", folder + "/triage-unfiled-" + look + ".png"});
        fileUnderFirst();
        clickAt(*control(status(), "Plan 1"));
        ASSERT_TRUE(
            becomes([](const QJsonObject& s) { return !control(s, "Plan 1").has_value(); }));
        clickAt(*control(status(), "Drop 3"));
        ASSERT_TRUE(
            becomes([](const QJsonObject& s) { return !control(s, "Drop 3").has_value(); }));
        QTest::qWait(800);
        QProcess::execute("import", {"-window", "root", folder + "/triage-" + look + ".png"});
        app.terminate();
        ASSERT_TRUE(app.waitForFinished(patience));
        put(work + "/ship/PLAN.md", plan);
    }
}
