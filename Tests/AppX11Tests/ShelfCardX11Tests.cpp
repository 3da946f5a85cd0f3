/*
 * Launches the app over seeded notes and photographs it, once for each pairing of an appearance
 * with a choice of which drafts Today shows. Each round writes the settings before the launch,
 * waits on the status the app reports until the wanted item has a place on screen, and only then
 * takes the picture. Clicks use the places in that same status, so a target has to be reported
 * before it can be clicked.
 */
#include "AppProcess.h"

#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

// A notes project beside the seeded one, with drafts (one gone cold) and four notes of three
// years, drawn on the Posts list, on the project's own page and on Today, in the light and dark
// appearance, for a person to look at; only with QUORLEN_SHOTS naming a folder.
class ShelfCardX11 : public AppProcess {
protected:
    // The ages are set through file modification times, since the front matter here carries no
    // dates. Both drafts are marked alike and differ only in age: now against 60 days ago.
    void makeJournal()
    {
        ASSERT_TRUE(QDir().mkpath(work + "/journal/.obsidian"));
        ASSERT_TRUE(QDir().mkpath(work + "/journal/2023"));
        put(work + "/journal/TODO.md", "- [ ] sort the photos\n");
        const QDateTime now = QDateTime::currentDateTime();
        const struct {
            const char* path;
            QByteArray text;
            QDateTime modified;
        } notes[] = {
            {"plans.md", "---\ntitle: Plans for the spring\ndraft: true\n---\nSoon.\n", now},
            {"letter.md", "---\ntitle: A letter never sent\ndraft: true\n---\nDear.\n",
             now.addDays(-60)},
            {"coast.md",
             "---\ntitle: The coast\nworking_on: Three days of wind and one of sun, and a long "
             "road home along the cliffs\n---\n",
             now.addDays(-3)},
            {"hills.md", "# The hills\n", QDateTime(QDate(now.date().year(), 1, 5), QTime(9, 0))},
            {"meadow.md", "# The meadow\n", QDateTime(QDate(now.date().year(), 1, 2), QTime(9, 0))},
            {"2023/lakes.md", "# The lakes\n", QDateTime(QDate(2023, 8, 1), QTime(9, 0))},
            {"forest.md", "# The forest\n", QDateTime(QDate(2022, 4, 2), QTime(9, 0))},
        };
        for (const auto& note : notes) {
            const QString path = work + "/journal/" + note.path;
            put(path, note.text);
            QFile file(path);
            // ReadWrite keeps the text just put there, where WriteOnly alone would truncate it.
            // The time is set after the writing, which would otherwise move it back to now.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(note.modified, QFileDevice::FileModificationTime));
        }
    }

    // True means the click was sent, not that the app acted on it, so callers wait for the result
    // with becomes. An unknown name gives an empty array, which fails the size check.
    bool click(const QString& name)
    {
        const QJsonArray at = status()["targets"].toObject()[name].toArray();
        if (at.size() != 2) {
            ADD_FAILURE() << "nothing named " << name.toStdString();
            return false;
        }
        QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(at[0].toInt()),
                                      QString::number(at[1].toInt()), "click", "1"});
        return true;
    }

    static void shoot(const QString& name)
    {
        QTest::qWait(800);  // the panel's own motion ends
        QProcess::execute("import", {"-window", "root",
                                     qEnvironmentVariable("QUORLEN_SHOTS") + "/" + name + ".png"});
    }

    // Both values are pasted into the JSON unescaped, so they must hold no quotes or backslashes.
    void settings(const QByteArray& look, const QByteArray& show)
    {
        QDir().mkpath(home + "/.config/Quorlen/Quorlen");
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look + "\", \"panel.todayShow\": \"" + show + "\"}");
    }
};

TEST_F(ShelfCardX11, screenshotsOfAShelfAndOfTodaysDrafts)
{
    if (qEnvironmentVariableIsEmpty("QUORLEN_SHOTS")) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    makeJournal();
    for (const QByteArray look : {"light", "dark"}) {
        for (const QByteArray show : {"drafts", "stale"}) {
            settings(look, show);
            QProcess& app = launchReady();
            // Only the draft untouched for weeks has gone cold.
            const QString shown =
                show == "drafts" ? "Draft: Plans for the spring" : "Draft: A letter never sent";
            EXPECT_TRUE(becomes([&](const QJsonObject& s) {
                return s["targets"].toObject().contains(shown);
            })) << QJsonDocument(status()).toJson().toStdString();
            shoot("today-" + show + "-" + look);
            // The shelf is shot in the drafts round alone, so each look yields four pictures: two
            // of Today, the list and the page.
            if (show == "drafts") {
                ASSERT_TRUE(click("Posts"));
                ASSERT_TRUE(becomes([](const QJsonObject& s) {
                    return s["targets"].toObject().contains("journal");
                })) << QJsonDocument(status()).toJson().toStdString();
                shoot("shelf-list-" + look);
                ASSERT_TRUE(click("journal"));
                EXPECT_TRUE(becomes([](const QJsonObject& s) {
                    return s["targets"].toObject().contains("2022");
                })) << QJsonDocument(status()).toJson().toStdString();
                shoot("shelf-page-" + look);
            }
            // The app must be gone before the next round rewrites its settings and launches again.
            app.terminate();
            ASSERT_TRUE(app.waitForFinished(patience));
        }
    }
}

}  // namespace
