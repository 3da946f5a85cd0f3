/*
 * Tests the memory of when each project folder was last looked at and which flags were seen then,
 * stored as JSON settings. From it follow whether activity is news, which flags are new and what
 * was done or added since. Time comes from a fixed clock standing at 9:00, so the tests choose
 * exactly what lies before, on and after a look. The object is created at the first call of
 * looks(), which lets a test write the settings file beforehand.
 */
#include "Projects/ProjectLooks.h"

#include "Model/JsonSettingsFormat.h"
#include "Snapshot/IndexSnapshot.h"
#include "Support/FixedClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace quorlen;
using quorlen::support::FixedClock;

namespace {

// The zero point of the tests: the clock starts here, and the other times are given as seconds
// from it.
const QDateTime start(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

ProjectHealth active(const QDateTime& at, std::vector<HealthSignal> signalList = {})
{
    ProjectHealth health;
    health.lastActivity = at;
    health.signalList = std::move(signalList);
    return health;
}

HealthSignal missing(QStringList files)
{
    return HealthSignal::MissingSetup{std::move(files)};
}

// Both times are fixed, so two drifts of the same document compare equal.
HealthSignal drift(const QString& doc)
{
    return HealthSignal::DocDrift{doc, start, start};
}

class Looks : public ::testing::Test {
protected:
    QString file() const { return dir.filePath("settings.json"); }
    // Opens the settings on first use and returns the same object afterwards. A test that seeds
    // the file must do so before its first call.
    ProjectLooks& looks()
    {
        if (!m_looks) {
            settings.reset(JsonSettingsFormat::open(file()));
            m_looks = std::make_unique<ProjectLooks>(*settings, clock);
        }
        return *m_looks;
    }
    // The settings file as written.
    QJsonObject stored()
    {
        // Brings pending changes to disk before the file is read. The settings are null until
        // looks() has been called once, so that has to come first.
        settings->sync();
        QFile read(file());
        EXPECT_TRUE(read.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(read.readAll()).object();
    }

    QTemporaryDir dir;
    FixedClock clock{start};
    // The order of these members matters: on destruction the looks go first, then the settings
    // they use, then the clock and the folder holding the file.
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<ProjectLooks> m_looks;
};

}  // namespace

TEST_F(Looks, TheFirstQuestionStartsTheMemoryAndActivityAfterItIsNews)
{
    const QString web = "/home/u/work/web";
    // A project without health has no news, and the question alone is enough to begin the memory.
    EXPECT_FALSE(looks().hasNews(web, nullptr));
    const ProjectHealth before = active(start.addSecs(-60));
    EXPECT_FALSE(looks().hasNews(web, &before));
    EXPECT_EQ(stored()["projects.lookedSince"].toDouble(), double(start.toSecsSinceEpoch()));
    ProjectHealth none;
    EXPECT_FALSE(looks().hasNews(web, &none)) << "no last activity, no news";

    // Moves the clock to 9:10. Had the start been stored again by a later question, activity at
    // 9:01 would no longer be news and the stored value would differ.
    clock.advance(600);
    const ProjectHealth same = active(start);
    EXPECT_FALSE(looks().hasNews(web, &same)) << "activity at the last look is not news";
    const ProjectHealth later = active(start.addSecs(60));
    EXPECT_TRUE(looks().hasNews(web, &later));
    // The start stays where it was first put.
    EXPECT_EQ(stored()["projects.lookedSince"].toDouble(), double(start.toSecsSinceEpoch()));

    // The look is at 9:02, so activity at 9:01 is behind it for web. The other folder has no look
    // of its own and is still measured from the start at 9:00.
    looks().look(web, {}, start.addSecs(120));
    EXPECT_FALSE(looks().hasNews(web, &later));
    EXPECT_TRUE(looks().hasNews("/home/u/work/tool", &later)) << "a look leaves the others";
    const QJsonObject looked = stored()["projects.looked"].toObject();
    EXPECT_EQ(looked.keys(), QStringList{web});
}

TEST_F(Looks, FlagsSeenAtTheLastLookAreNotNew)
{
    const QString web = "/w/web";
    const std::vector<HealthSignal> first{missing({"README", "LICENSE"}),
                                          HealthSignal::Recency{start, true}};
    EXPECT_TRUE(looks().newFlags(web, first).empty()) << "the first comparison seeds";
    // Two keys are stored, one per missing file; the recency leaves none.
    EXPECT_EQ(stored()["projects.reviewedFlags"].toObject()[web].toArray().size(), 2);
    EXPECT_EQ(looks().newFlags(web, {drift("PLAN.md")}), std::vector{drift("PLAN.md")});

    // A look that saw only README.
    looks().look(web, {missing({"README"})}, start);
    // LICENSE was not seen at that look, so the flag is new again, and it comes back whole, not
    // cut down to LICENSE.
    EXPECT_EQ(looks().newFlags(web, first), std::vector{missing({"README", "LICENSE"})})
        << "not every key of it was seen; recency is never new";
    EXPECT_TRUE(looks().newFlags(web, {missing({"README"})}).empty())
        << "LICENSE was added, so the flag names README only";

    // A look that saw nothing is still a look: README is new after it. Without any record the
    // comparison would seed and return nothing, as it did first.
    looks().look(web, {}, start);
    EXPECT_EQ(looks().newFlags(web, {missing({"README"})}), std::vector{missing({"README"})});
    EXPECT_TRUE(looks().newFlags(web, {HealthSignal::Recency{start, false}}).empty());
}

TEST_F(Looks, StoredValuesOfAnotherShapeReadAsEmptyAndAreReplacedWhole)
{
    {
        // The inner scope closes these settings, which writes them out, before looks() opens the
        // same file.
        std::unique_ptr<QSettings> seeded(JsonSettingsFormat::open(file()));
        seeded->setValue("projects.looked", QVariantMap{{"/w/web", 100.0}, {"/w/tool", "soon"}});
        seeded->setValue("projects.lookedSince", "yesterday");
        seeded->setValue("projects.reviewedFlags", QVariantList{1, 2});
    }
    const ProjectHealth later = active(start.addSecs(60));
    // The value for web was a valid number, yet it is dropped along with the bad one for the other
    // folder. The start was text, so it begins anew at the clock's time, which is the result here.
    EXPECT_EQ(looks().lastLooked("/w/web"), start) << "a dictionary with one bad value is empty";
    EXPECT_TRUE(looks().hasNews("/w/web", &later));
    EXPECT_TRUE(looks().newFlags("/w/web", {missing({"README"})}).empty());
    looks().look("/w/tool", {}, start);
    const QJsonObject written = stored();
    // The old entry for web is gone: the look wrote a new dictionary and did not add to the mixed
    // one.
    EXPECT_EQ(written["projects.looked"].toObject().keys(), QStringList{"/w/tool"});
    EXPECT_TRUE(written["projects.lookedSince"].isDouble());
    // One key comes from the look at tool, the other from the comparison for web, which seeded its
    // flags.
    EXPECT_EQ(written["projects.reviewedFlags"].toObject().keys(),
              (QStringList{"/w/tool", "/w/web"}));
}

TEST_F(Looks, NewsListsWhatWasDoneAndWhatAppearedSinceTheLastLook)
{
    const RootPath web{"a", "web"};
    // The line number is what tells the items apart in the checks below.
    const auto task = [&](const QString& text, qsizetype line) {
        IndexedItem made;
        made.root = "a";
        made.project = web;
        made.item.path = "web/TODO.md";
        made.item.line = line;
        made.item.text = "- [ ] " + text;
        return made;
    };
    IndexedItem done = task("ship", 0);
    done.doneSince = start.addSecs(60);
    // Has the same time as the finished item above, so it is the doneBeforeFirstRead mark alone
    // that keeps it out.
    IndexedItem doneBefore = task("old", 1);
    doneBefore.doneSince = start.addSecs(60);
    doneBefore.doneBeforeFirstRead = true;
    // Finished at the very second of the look, which does not count as after it.
    IndexedItem onTheLook = task("edge", 2);
    onTheLook.doneSince = start;
    IndexedItem fresh = task("new", 3);
    fresh.openSince = start.addSecs(30);
    // Appeared at the same time as the fresh task, but a tagged heading is not listed as new.
    IndexedItem heading = task("## Later #web", 4);
    heading.openSince = start.addSecs(30);
    heading.item.source = ItemSource::taggedHeading();
    IndexSnapshot snapshot;
    snapshot.setItems({done, doneBefore, onTheLook, fresh, heading});
    snapshot.setHealth({{web, active(start.addSecs(90),
                                     {missing({"README"}), HealthSignal::Recency{start, false}})}});

    // Sets the look to 9:00 with no flags seen; the times above are measured against it.
    looks().look("/w/web", {}, start);
    // Takes the project twice: the RootPath finds its items and health in the snapshot, the folder
    // path finds its last look.
    const auto news = looks().news(snapshot, web, "/w/web");
    ASSERT_TRUE(news);
    EXPECT_EQ(news->since, start);
    ASSERT_EQ(news->done.size(), 1u);
    EXPECT_EQ(news->done[0].item.line, 0);
    ASSERT_EQ(news->fresh.size(), 1u);
    EXPECT_EQ(news->fresh[0].item.line, 3);
    EXPECT_EQ(news->flagged, std::vector{missing({"README"})}) << "a recency that is not stale";
    EXPECT_EQ(news->flags, std::vector{missing({"README"})}) << "the look saw no flag";
}
