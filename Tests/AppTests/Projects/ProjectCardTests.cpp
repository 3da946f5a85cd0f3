/*
 * Exercises the project card: the one line it reads when folded, its fold, the hide of the news,
 * an info request and the rename card. A test first changes the fixture's projects, health or
 * clock, then calls start(), then card(), because card() dereferences the objects that start()
 * made. Info and rename requests are put on the controller, and the tests call followRequests() to
 * make the card act on them. Fold states go through PanelState, which keeps them in panel.json, so
 * a second state over the same file stands for a relaunch.
 */
#include "../Panel/SteppedTimers.h"
#include "../Tasks/ListFixture.h"

#include "Panel/Clickable.h"
#include "Panel/PanelState.h"
#include "Projects/HealthActions.h"
#include "Projects/HealthPhrase.h"
#include "Projects/ProjectCard.h"
#include "Projects/ProjectInfoFold.h"
#include "Projects/ProjectLooks.h"
#include "Projects/RenameCard.h"
#include "Projects/SinceLine.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"
#include "Tasks/TasksEditors.h"

#include <QTest>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

const RootPath web{u"a"_s, u"web"_s};
const RootPath tool{u"b"_s, u"tool"_s};
const RootPath notesProject{u"a"_s, u"notes"_s};

// Locale, style and calendar are fixed here so that expected date texts do not depend on the
// machine running the tests.
FriendlyDate dates()
{
    return FriendlyDate(FriendlyDate::Style::ordinal, 7, Calendar(), QLocale(u"en_GB"_s));
}

// The project card over the list fixture's projects on the fake engine.
class CardTest : public ListTest {
protected:
    // Has to run before card(): actions takes the controller from make(), and sources()
    // dereferences library, actions, state and looks. Health, projects and clock are set before it
    // in the tests that need them at opening.
    void start()
    {
        open();
        TasksController& tasks = make();
        actions = std::make_unique<HealthActions>(tasks);
        state = panelState();
        looks = std::make_unique<ProjectLooks>(*defaults, clock);
        host.resize(380, 700);
        host.show();
    }

    // Opens panel.json in the same data folder on every call, so a later state finds what an
    // earlier one stored. The relaunch test rests on that.
    std::unique_ptr<PanelState> panelState()
    {
        return std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))),
            timers);
    }

    // The lambdas hold the controller's plain pointer and ask it when called, so the card sees
    // requests made after it was built. Both requests come as a pair, one function to read it and
    // one to clear it by setting nullopt.
    ProjectCard::Sources sources()
    {
        TasksController* tasks = controller.get();
        HealthRows::Sources health{*library,
                                   *actions,
                                   tasks->intents(),
                                   [tasks](const RootPath& p) { return tasks->projectName(p); },
                                   clock,
                                   [] { return dates(); }};
        ProjectInfoView::Sources info{*library, *preferences, nullptr,
                                      [this](const QUrl& url) { revealed << url; }};
        return ProjectCard::Sources{health,
                                    info,
                                    *state,
                                    *looks,
                                    [tasks] { return tasks->infoProject(); },
                                    [tasks] { tasks->setInfoProject(std::nullopt); },
                                    [tasks] { return tasks->editors().renaming(); },
                                    [tasks] { tasks->editors().setRenaming(std::nullopt); }};
    }

    // Replaces the card shown before, so a pointer from an earlier call dangles after the next
    // one. The new card is a child of host, which must outlive it.
    ProjectCard* card(const RootPath& project)
    {
        // A test may have deleted the card itself; the QPointer is null by then and deleting null
        // does nothing.
        delete m_card;
        m_card = new ProjectCard(project, sources(), &host);
        m_card->setFixedWidth(360);
        m_card->show();
        return m_card;
    }

    // Declared before state, which is built with it, so that it is destroyed after state.
    SteppedTimers timers;
    QWidget host;
    std::unique_ptr<HealthActions> actions;
    std::unique_ptr<PanelState> state;
    std::unique_ptr<ProjectLooks> looks;
    QList<QUrl> revealed;
    // Guarded pointer, not an owner: it turns null when the card is deleted, be it here, in a test
    // or by host.
    QPointer<ProjectCard> m_card;
};

// The health is tied to web, so it belongs under that key when put in the fixture's health.
ProjectHealth flagged(std::vector<HealthSignal> found, const QDateTime& last)
{
    return ProjectHealth{web, last, std::move(found), {}, {}};
}

}  // namespace

// A drift counts as one flag and missing setup as one per file, so drift plus README and LICENSE
// gives 1 + 2 = 3. A stale recency marks the line as stale and adds no flag.
TEST(ProjectCardLineTest, CountsFlagsAndNewsAfterTheRecency)
{
    const QDateTime now(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
    const HealthSignal drift(HealthSignal::DocDrift{u"docs/ARCH.md"_s, now.addDays(-90), now});
    const HealthSignal missing(HealthSignal::MissingSetup{{u"README"_s, u"LICENSE"_s}});
    const HealthSignal stale(HealthSignal::Recency{now.addDays(-60), true});
    ProjectNews news;
    news.done.resize(2);
    news.fresh.resize(1);
    ProjectNews quiet;

    // Fixes the dates and the time, so the cases differ just in health and news. Leaving out the
    // second argument means there is no news to count.
    const auto line = [&](std::optional<ProjectHealth> health,
                          std::optional<ProjectNews> shown = std::nullopt) {
        return ProjectCard::line(health, shown, dates(), now);
    };
    EXPECT_EQ(line(std::nullopt).plain(), u"No activity yet"_s);
    EXPECT_FALSE(line(std::nullopt).stale);
    EXPECT_EQ(line(flagged({drift, missing}, now)).extras, QStringList{u"3 flags"_s});
    EXPECT_EQ(line(flagged({missing}, now)).extras, QStringList{u"2 flags"_s});
    EXPECT_EQ(line(flagged({drift}, now)).extras, QStringList{u"1 flag"_s});
    // Sixty days without activity changes the lead and the stale mark, while the extras stay
    // empty.
    const auto quietLine = line(flagged({stale}, now.addDays(-60)));
    EXPECT_TRUE(quietLine.stale);
    EXPECT_TRUE(quietLine.extras.isEmpty());
    EXPECT_EQ(quietLine.lead, HealthPhrase::recency(now.addDays(-60), true, dates(), now));
    EXPECT_EQ(line(flagged({drift}, now), news).extras,
              (QStringList{u"1 flag"_s, u"2 done"_s, u"1 new"_s}));
    // News with empty lists adds nothing: counts of zero are left out, not written as "0 done".
    EXPECT_EQ(line(flagged({}, now), quiet).extras, QStringList());
}

TEST_F(CardTest, WithoutHealthItReadsNoActivityYetWithoutBars)
{
    start();
    ProjectCard* shown = card(notesProject);
    EXPECT_EQ(shown->statusText(), u"No activity yet"_s);
    EXPECT_FALSE(shown->showsBars());
    EXPECT_FALSE(shown->isOpen());
    // The tooltip names what a click would do, so a folded card offers to show. The unfolded
    // wording is checked in the relaunch test.
    EXPECT_EQ(shown->header()->toolTip(), u"Show this project's health and info"_s);
}

TEST_F(CardTest, OneDriftAndTwoMissingFilesCountThreeFlagsAndShowTheirRows)
{
    const QDateTime now = clock.now();
    health.insert(
        web,
        flagged({HealthSignal(HealthSignal::DocDrift{u"web/docs/ARCH.md"_s, now.addDays(-90), now}),
                 HealthSignal(HealthSignal::MissingSetup{{u"README"_s, u"LICENSE"_s}})},
                now));
    start();
    ProjectCard* shown = card(web);
    // Just the end is compared, since the text before it is the recency.
    EXPECT_TRUE(shown->statusText().endsWith(u" · 3 flags"_s)) << shown->statusText().toStdString();
    QTest::mouseClick(shown->header(), Qt::LeftButton);
    ASSERT_TRUE(shown->isOpen());
    // The click must reach the shared panel state too, not just this widget, or the next card
    // would come up folded.
    EXPECT_TRUE(state->projectCardOpen());
    ASSERT_TRUE(shown->healthRows());
    QStringList labels;
    // The drift path is relative to the root, "web/docs/ARCH.md", and its row drops the project
    // folder to read "docs/ARCH.md". README gains ".md" in its row, LICENSE does not.
    for (const HealthFlag& flag : shown->healthRows()->flags()) labels << flag.label;
    EXPECT_EQ(labels, (QStringList{u"docs/ARCH.md may be out of date"_s, u"No README.md"_s,
                                   u"No LICENSE"_s}));
}

TEST_F(CardTest, HideDropsTheDoneAndNewCountsAtOnce)
{
    health.insert(web, ProjectHealth{web, clock.now(), {}, {}, {}});
    // The clock is moved back before opening so that the memory can begin at 7:00, and then on to
    // 9:00. What the fixture finished or added between the two counts as news.
    clock.set(at(7, 0));
    start();
    // The memory of looks is kept by folder key, not by RootPath, and the key may be missing,
    // hence the check before it is dereferenced.
    const auto folder = ProjectLooks::folderKey(*library, web);
    ASSERT_TRUE(folder);
    looks->lastLooked(*folder);  // the memory begins at 7:00
    clock.set(at(9, 0));
    // Set before the card is built, so it comes up unfolded and has a since line whose button can
    // be clicked.
    state->setProjectCardOpen(true);
    ProjectCard* shown = card(web);
    ASSERT_TRUE(shown->statusText().contains(u" done"_s)) << shown->statusText().toStdString();
    ASSERT_TRUE(shown->sinceLine());
    QTest::mouseClick(shown->sinceLine()->hideButton(), Qt::LeftButton);
    // Checked straight after the click with no followRequests() or new card between: the counts
    // must go at once, along with the since line itself.
    EXPECT_FALSE(shown->statusText().contains(u" done"_s));
    EXPECT_FALSE(shown->statusText().contains(u" new"_s));
    EXPECT_EQ(shown->reviews(), 1);
    EXPECT_FALSE(shown->sinceLine());
}

TEST_F(CardTest, AnInfoRequestUnfoldsTheCardAndItsDetailsAndIsCleared)
{
    start();
    // The details start folded, so that the request further down has something to unfold.
    state->setInfoOpen(web, false, false);
    ProjectCard* shown = card(web);
    // A request for another project must neither open this card nor be cleared by it, or the card
    // it is meant for would miss it.
    controller->setInfoProject(tool);
    shown->followRequests();
    EXPECT_FALSE(shown->isOpen());
    EXPECT_EQ(controller->infoProject(), tool);

    controller->setInfoProject(web);
    shown->followRequests();
    EXPECT_TRUE(shown->isOpen());
    EXPECT_FALSE(state->foldedInfo().contains(web));
    // Clearing marks the request as served. Left in place, it would unfold the card again at the
    // next followRequests().
    EXPECT_EQ(controller->infoProject(), std::nullopt);
    ASSERT_TRUE(shown->infoFold());
    EXPECT_TRUE(shown->infoFold()->isOpen());
    ASSERT_TRUE(shown->infoFold()->view());

    // The details header folds them again, for this project only.
    QTest::mouseClick(shown->infoFold()->header(), Qt::LeftButton);
    EXPECT_TRUE(state->foldedInfo().contains(web));
    EXPECT_FALSE(shown->infoFold()->view());
}

// Whether the card is open is one setting for all projects: opened on web, it is open on tool as
// well. It outlives a new PanelState, while the folded details set here with a last argument of
// false do not.
TEST_F(CardTest, TheFoldFollowsToAnotherProjectAndSurvivesARelaunch)
{
    start();
    QTest::mouseClick(card(web)->header(), Qt::LeftButton);
    state->setInfoOpen(web, false, false);
    EXPECT_TRUE(card(tool)->isOpen());
    EXPECT_EQ(m_card->header()->toolTip(), u"Fold this project's card"_s);
    // The card was built on the old state, so it has to go before that state is replaced.
    delete m_card;
    state = panelState();
    EXPECT_TRUE(state->projectCardOpen());
    EXPECT_TRUE(state->foldedInfo().isEmpty());
    EXPECT_TRUE(card(web)->isOpen());
    QTest::mouseClick(m_card->header(), Qt::LeftButton);
    // Reads through yet another state, which shows that the fold reached the settings and not just
    // the state in use.
    EXPECT_FALSE(panelState()->projectCardOpen());
}

TEST_F(CardTest, TheRenameCardShowsForARenameFromTheCardOnly)
{
    // Gives the project a shown name, "Website", that differs from its folder "web"; the button
    // back to the folder name is expected because of it. It must happen before start() opens the
    // library.
    projects[0].project = Project(u"Website"_s, u"web"_s, {Project::Signal::git}, u"web"_s);
    start();
    ProjectCard* shown = card(web);
    // The second field tells where the rename began: with true the card leaves it alone, with
    // false it shows its own rename card.
    controller->editors().setRenaming(RenameTarget{web, true});
    shown->followRequests();
    EXPECT_FALSE(shown->renameCard());

    controller->editors().setRenaming(RenameTarget{web, false});
    shown->followRequests();
    RenameCard* rename = shown->renameCard();
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->text(), u"Website"_s);
    // The unchanged name cannot be confirmed, yet it gets no note, as nothing is wrong with it.
    EXPECT_FALSE(rename->card()->verbButton()->isEnabled());
    EXPECT_EQ(rename->note(), QString());
    ASSERT_TRUE(rename->folderNameButton());
    EXPECT_EQ(rename->folderNameButton()->toolTip(),
              u"Show it under web again; its earlier names still find it"_s);

    struct Case {
        QString typed;
        bool canRename;
        bool warns;
        QString note;  // empty: only its presence is checked
    };
    // The four rows pair canRename and warns in all four ways, so neither can be derived from the
    // other: a blank name is refused without a warning, and another project's tag is accepted with
    // one.
    for (const Case& c : std::vector<Case>{
             {u"   "_s, false, false, u"Type a name."_s},
             {u"TODAY"_s, false, true,
              u"TODAY is a name the panel already uses. Choose another."_s},
             {u"web"_s, true, false,
              u"Shows under its folder's name again. Its earlier names still find it."_s},
             {u"tool"_s, true, true, u""_s},  // another project's tag: allowed, with a warning
         }) {
        rename->setText(c.typed);
        EXPECT_EQ(rename->verdict().canRename, c.canRename) << c.typed.toStdString();
        EXPECT_EQ(rename->card()->verbButton()->isEnabled(), c.canRename);
        EXPECT_EQ(rename->field()->warns(), c.warns) << c.typed.toStdString();
        if (c.note.isEmpty())
            EXPECT_FALSE(rename->note().isEmpty());
        else
            EXPECT_EQ(rename->note(), c.note);
    }
    // Return on a refused name leaves the card open.
    rename->setText(u"All"_s);
    QTest::keyClick(&rename->field()->field(), Qt::Key_Return);
    EXPECT_TRUE(controller->editors().renaming().has_value());
    rename->setText(u"Site"_s);
    QTest::keyClick(&rename->field()->field(), Qt::Key_Return);
    // An accepted name clears the request on the controller. The rename card itself is expected
    // gone after the followRequests() that comes next.
    EXPECT_FALSE(controller->editors().renaming().has_value());
    shown->followRequests();
    EXPECT_FALSE(shown->renameCard());
}

// Pictures of the unfolded card with its rename card below, in both appearances, for a person to
// look at; only with QUORLEN_SHOTS naming a folder.
TEST_F(CardTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    const QDateTime now = clock.now();
    health.insert(web, flagged({HealthSignal(HealthSignal::MissingSetup{{u"README"_s}})}, now));
    start();
    // Both the fold and the rename request are set before card() runs, as the loop calls no
    // followRequests().
    state->setProjectCardOpen(true);
    controller->editors().setRenaming(RenameTarget{web, false});
    for (const bool dark : {false, true}) {
        QPalette colours = host.palette();
        colours.setColor(QPalette::Window,
                         dark ? QColor(0x26, 0x24, 0x22) : QColor(0xF6, 0xF3, 0xEE));
        colours.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        host.setPalette(colours);
        host.setAutoFillBackground(true);
        // A new card is built for each appearance, after the palette of host has changed.
        ProjectCard* shown = card(web);
        // A name the panel refuses, so that the picture includes the note under the field.
        shown->renameCard()->setText(u"All"_s);
        shown->adjustSize();
        // Lets pending layout and paint events run before the grab.
        QTest::qWait(10);
        // Cuts host down to the card, which sits at its top left corner. Saving does not create
        // the folder, so it must exist already.
        host.grab(QRect(QPoint(0, 0), shown->size()))
            .save(folder + (dark ? u"/rename-dark.png"_s : u"/rename-light.png"_s));
    }
}
