/*
 * Tests the widgets that head a group of rows: section headings with their menu, glyphs and source
 * path, the tally line, group cards and names, and the overlay for picking a focus. Handlers
 * passed in are mostly small lambdas that raise a local counter, so a test can tell which one ran
 * and how often. Optional parts depend on what the widget was given: without a handler or source,
 * the matching entry, glyph or line is absent. Tests that check visibility or send clicks show the
 * widget first, since Qt reports children of an unshown window as not visible.
 */
#include "Panel/Palette.h"
#include "Rows/FocusPickTarget.h"
#include "Rows/GroupCard.h"
#include "Rows/GroupName.h"
#include "Rows/HeadingGlyph.h"
#include "Rows/ItemSection.h"
#include "Rows/QuietButton.h"
#include "Rows/SectionHeading.h"
#include "Rows/TallyLine.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// The menu's entries, a divider written as "-".
QStringList entries(const QMenu& menu)
{
    QStringList out;
    for (const QAction* action : menu.actions())
        out.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

// Builds a heading action that counts its runs in ran, or does nothing when ran is null. The
// pointer is kept in the lambda, so the counter must outlive the heading. With divided set, the
// menu puts a divider before the entry.
HeadingAction named(const QString& title, bool divided = false, int* ran = nullptr)
{
    return {title,
            [ran] {
                if (ran) ++*ran;
            },
            divided};
}

// Sends the enter or leave event straight to the widget, so no real pointer has to move.
// sendEvent() returns after the event was handled, so the new state can be checked on the next
// line.
void hover(QWidget& widget, bool on)
{
    if (on) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
    }
}

TEST(SectionHeading, theMenuListsItsEntriesInOrderWithTheirDividers)
{
    struct Case {
        const char* name;
        std::vector<HeadingAction> focus;
        bool newRound, addHere, squash;
        QStringList menu;
    };
    // The menu runs from focus actions through the new round to adding and squashing, with
    // dividers between these groups. A group that stands alone gets no divider before or after it,
    // as "only a new round" shows, while add and squash share one group and have none between
    // them.
    const std::vector<Case> cases = {
        {"focus actions and squash",
         {named("Remove Focus"), named("Focus File"), named("Copy", true)},
         false,
         false,
         true,
         {"Remove Focus", "Focus File", "-", "Copy", "-", "Squash Done"}},
        {"add and squash", {}, false, true, true, {"Add Task Here", "Squash Done"}},
        {"only a new round", {}, true, false, false, {"New Round\u2026"}},
        {"new round then the rest",
         {named("Focus Section"), named("Copy", true)},
         true,
         true,
         true,
         {"Focus Section", "-", "Copy", "-", "New Round\u2026", "-", "Add Task Here",
          "Squash Done"}},
        {"focus actions alone", {named("Copy")}, false, false, false, {"Copy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null handler must take its entry out of the menu altogether, not leave it there
        // disabled, because entries() would list a disabled one too.
        SectionHeading heading({.title = QStringLiteral("Inbox"),
                                .onAddHere = c.addHere ? SectionHeading::Action([] {}) : nullptr,
                                .onSquash = c.squash ? SectionHeading::Action([] {}) : nullptr,
                                .onNewRound = c.newRound ? SectionHeading::Action([] {}) : nullptr,
                                .focusActions = c.focus});
        EXPECT_EQ(entries(*heading.menu()), c.menu);
    }
}

TEST(SectionHeading, menuEntriesRunTheirActions)
{
    int copied = 0, squashed = 0;
    SectionHeading heading({.title = QStringLiteral("Inbox"),
                            .onSquash = [&] { ++squashed; },
                            .focusActions = {named("Copy", false, &copied)}});
    auto menu = heading.menu();
    // The loop triggers whatever the menu holds, dividers included, and still each counter must
    // end at exactly 1.
    for (QAction* action : menu->actions()) action->trigger();
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(squashed, 1);
}

TEST(SectionHeading, thePickIsFocusSectionThenFocusFileElseNone)
{
    int section = 0, file = 0;
    // Focus File stands first in the list, yet Focus Section is the one picked, so the order of
    // the list does not decide.
    SectionHeading both({.title = QStringLiteral("A"),
                         .focusActions = {named("Focus File", false, &file),
                                          named("Focus Section", false, &section)}});
    both.pickAction()();
    EXPECT_EQ(section, 1);
    SectionHeading fileOnly(
        {.title = QStringLiteral("A"),
         .focusActions = {named("Remove Focus"), named("Focus File", false, &file),
                          named("Copy", true)}});
    fileOnly.pickAction()();
    // The counter is shared with the first heading, so a value of 1 also proves that the earlier
    // pick did not run Focus File.
    EXPECT_EQ(file, 1);
    SectionHeading neither(
        {.title = QStringLiteral("A"), .focusActions = {named("Remove Focus"), named("Copy")}});
    // With neither title present the pick is empty and tests as false; callers have to check it
    // before they call it.
    EXPECT_FALSE(neither.pickAction());
}

TEST(SectionHeading, aClickRevealsAndHidesTheSourcePath)
{
    SectionHeading heading({.title = QStringLiteral("Inbox"), .source = QStringLiteral("a/b.md")});
    // The height comes from the hint before the path line is revealed, and the click at (5, 5)
    // stays clear of the edges.
    heading.resize(300, heading.sizeHint().height());
    heading.show();
    EXPECT_EQ(heading.openArrow(), nullptr);  // no arrow without onOpenSource
    QTest::mouseClick(&heading, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(heading.revealed());
    // Stops the test here if no path line was made, since the next lines dereference it.
    ASSERT_NE(heading.pathLine(), nullptr);
    EXPECT_TRUE(heading.pathLine()->isVisible());
    EXPECT_EQ(heading.pathLine()->text(), QStringLiteral("a/b.md"));
    QTest::mouseClick(&heading, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(heading.revealed());
    // The line is hidden again but still exists, so the pointer remains usable after the second
    // click.
    EXPECT_FALSE(heading.pathLine()->isVisible());

    SectionHeading sourceless({.title = QStringLiteral("Inbox")});
    sourceless.show();
    // Without a source there is nothing to reveal: the same click must neither change the state
    // nor create a path line.
    QTest::mouseClick(&sourceless, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(sourceless.revealed());
    EXPECT_EQ(sourceless.pathLine(), nullptr);
}

TEST(SectionHeading, theRoundGlyphShowsOnlyUnderThePointerAndTheArrowAlways)
{
    int opened = 0, rounds = 0;
    SectionHeading heading({.title = QStringLiteral("Round 2"),
                            .source = QStringLiteral("app/TESTING.md"),
                            .onOpenSource = [&] { ++opened; },
                            .onNewRound = [&] { ++rounds; }});
    heading.resize(300, 40);
    heading.show();
    ASSERT_NE(heading.openArrow(), nullptr);
    // The glyph exists from the start and is merely hidden, which is why it can be fetched before
    // the pointer arrives.
    ASSERT_NE(heading.newRoundGlyph(), nullptr);
    EXPECT_TRUE(heading.openArrow()->isVisible());
    EXPECT_FALSE(heading.newRoundGlyph()->isVisible());
    EXPECT_EQ(heading.openArrow()->toolTip(), QStringLiteral("Open app/TESTING.md"));
    EXPECT_EQ(heading.openArrow()->accessibleName(), QStringLiteral("Open app/TESTING.md"));
    EXPECT_EQ(heading.newRoundGlyph()->toolTip(), QStringLiteral("New Round\u2026"));
    hover(heading, true);
    EXPECT_TRUE(heading.newRoundGlyph()->isVisible());
    // This click has to come while the heading is hovered, because the glyph is hidden again once
    // the pointer leaves.
    QTest::mouseClick(heading.newRoundGlyph(), Qt::LeftButton);
    QTest::mouseClick(heading.openArrow(), Qt::LeftButton);
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(heading.revealed());  // the buttons' clicks are their own
    hover(heading, false);
    EXPECT_FALSE(heading.newRoundGlyph()->isVisible());

    SectionHeading plain({.title = QStringLiteral("Inbox")});
    // Here the glyph is missing rather than hidden, so code that uses it must allow for null.
    EXPECT_EQ(plain.newRoundGlyph(), nullptr);
}

TEST(ItemSection, theTallySitsBetweenTheHeadingAndTheRows)
{
    // The rows are given as a callback that builds the widget, not as a finished widget.
    ItemSection withTally({.heading = {.title = QStringLiteral("Tests")},
                           .tally = TestTally{.passed = 1, .failed = 0, .notRun = 2},
                           .rows = [] { return new QLabel(QStringLiteral("rows")); }});
    withTally.resize(300, withTally.sizeHint().height());
    withTally.show();
    ASSERT_NE(withTally.tallyLine(), nullptr);
    EXPECT_GT(withTally.tallyLine()->y(), withTally.heading().y());
    // QRect::bottom() is top + height - 1, so rows that start directly under the tally, without a
    // gap, still pass.
    EXPECT_GT(withTally.rows()->y(), withTally.tallyLine()->geometry().bottom());

    ItemSection without({.heading = {.title = QStringLiteral("Inbox")},
                         .rows = [] { return new QLabel(QStringLiteral("rows")); }});
    // A section without a tally has no tally line at all, not an empty one.
    EXPECT_EQ(without.tallyLine(), nullptr);
}

TEST(TallyLine, wordsBarAndButtonFollowTheCounts)
{
    struct Case {
        TestTally tally;
        QString words;
        bool button;
        qreal passed, failed;  // parts of a 70-point bar
    };
    // Passed is named even at 0, while failed and to run are left out at 0. The bar shares its
    // width by count over total: 2 failed of 7 on 70 points gives 20, and 4 passed of 5 gives 56.
    // The empty tally must give 0 for both parts instead of dividing by zero. It also offers the
    // button, since nothing is left to run.
    const std::vector<Case> cases = {
        {{3, 0, 0}, "3 passed", true, 70, 0},
        {{0, 2, 5}, "0 passed \u00B7 2 failed \u00B7 5 to run", false, 0, 20},
        {{4, 0, 1}, "4 passed \u00B7 1 to run", false, 56, 0},
        {{0, 0, 0}, "0 passed", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.toStdString());
        TallyLine line(c.tally, [] {});
        EXPECT_EQ(TallyLine::words(c.tally), c.words);
        EXPECT_EQ(line.accessibleName(), c.words);
        EXPECT_EQ(line.offersNewRound(), c.button);
        const TallyLine::Bar bar = TallyLine::bar(c.tally, 70);
        EXPECT_DOUBLE_EQ(bar.passed, c.passed);
        EXPECT_DOUBLE_EQ(bar.failed, c.failed);
        // Without a handler the button is never offered, even for the tallies that would otherwise
        // bring it in.
        TallyLine noRound(c.tally, nullptr);
        EXPECT_FALSE(noRound.offersNewRound());
    }
}

TEST(TallyLine, theLastTestRunBringsInTheButton)
{
    int rounds = 0;
    // One test is still to run, so the button exists but stays hidden until setTally() brings
    // notRun to 0 on the line already shown.
    TallyLine line({.passed = 2, .failed = 0, .notRun = 1}, [&] { ++rounds; });
    line.resize(300, line.sizeHint().height());
    line.show();
    EXPECT_FALSE(line.newRoundButton()->isVisible());
    line.setTally({.passed = 3, .failed = 0, .notRun = 0});
    ASSERT_TRUE(line.newRoundButton()->isVisible());
    EXPECT_EQ(line.newRoundButton()->text(), QStringLiteral("New Round\u2026"));
    EXPECT_EQ(line.newRoundButton()->toolTip(),
              QStringLiteral("Every test has run: start the next round"));
    QTest::mouseClick(line.newRoundButton(), Qt::LeftButton);
    EXPECT_EQ(rounds, 1);
    // The bar has to make room for the button and end to its left, or the two would overlap.
    EXPECT_LT(line.barRect().right(), line.newRoundButton()->x());
}

TEST(GroupCard, entriesAreRuledAndInset)
{
    GroupCard one({new QLabel(QStringLiteral("One"))}, nullptr, {new QLabel(QStringLiteral("a"))});
    // Rules lie between entries, so there is one fewer than entries: none for one entry, two for
    // three.
    EXPECT_TRUE(one.rules().empty());
    GroupCard three({new QLabel(QStringLiteral("Three"))}, nullptr,
                    {new QLabel(QStringLiteral("a")), new QLabel(QStringLiteral("b")),
                     new QLabel(QStringLiteral("c"))});
    EXPECT_EQ(three.rules().size(), 2u);
    ASSERT_EQ(three.entryFrames().size(), 3u);
    // QMargins takes left, top, right, bottom. Only the top differs: the first entry has 2, while
    // the second, which follows a rule, has 8.
    EXPECT_EQ(three.entryFrames()[0]->layout()->contentsMargins(), QMargins(12, 2, 12, 10));
    EXPECT_EQ(three.entryFrames()[1]->layout()->contentsMargins(), QMargins(12, 8, 12, 10));
}

TEST(GroupName, tagNamesAreNeverLinksAndOtherNamesLinkOnlyWithAnAction)
{
    int opened = 0;
    // An action is passed here, yet the tag name must not become a link or offer a tooltip.
    GroupName tag(QStringLiteral("#home"), Palette::Name::moss, [&] { ++opened; });
    EXPECT_FALSE(tag.isLink());
    EXPECT_TRUE(tag.toolTip().isEmpty());

    GroupName project(QStringLiteral("Quorlen"), std::nullopt, [&] { ++opened; });
    project.resize(project.sizeHint());
    project.show();
    EXPECT_TRUE(project.isLink());
    // A name without a colour has no dot, which shows as a null rectangle; the amber name further
    // down has one.
    EXPECT_TRUE(project.dotRect().isNull());
    EXPECT_EQ(project.toolTip(), QStringLiteral("Show Quorlen"));
    EXPECT_FALSE(project.underlined());
    hover(project, true);
    EXPECT_TRUE(project.underlined());
    QTest::mouseClick(&project, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(opened, 1);

    GroupName plain(QStringLiteral("Quorlen"), Palette::Name::amber, nullptr);
    plain.resize(plain.sizeHint());
    // Hovering alone must not underline the name: with no action there is nothing to click.
    hover(plain, true);
    EXPECT_FALSE(plain.underlined());
    EXPECT_FALSE(plain.dotRect().isNull());
}

}  // namespace

namespace {

TEST(FocusPickTarget, whilePickingAHeadingWithAPickTakesTheClickForThePick)
{
    int file = 0, picks = 0;
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    // The layout hands the heading to the page, which deletes it. The counters are declared before
    // the page, so they are still alive when the heading and its lambdas go.
    auto* heading = new SectionHeading({.title = QStringLiteral("Inbox"),
                                        .source = QStringLiteral("a.md"),
                                        .focusActions = {named("Focus File", false, &file)}});
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(heading);
    page.resize(300, 80);
    page.show();
    // The callback receives the action and has to run it itself. Counting both picks and file
    // shows that the action ran once and only through this callback.
    heading->setFocusPick([&](const FocusPickTarget::Action& action) {
        ++picks;
        action();
    });
    FocusPickTarget* target = heading->pickTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isVisible());
    // The target reaches 3 pixels beyond the heading on each side, in the page's coordinates: a
    // heading at x 10 has its target at x 7. The layout margins of 10 leave room for that.
    EXPECT_EQ(target->geometry(), heading->geometry().adjusted(-3, -3, 3, 3));
    EXPECT_EQ(target->toolTip(), QStringLiteral("Make this the focus"));
    EXPECT_EQ(target->accessibleName(), QStringLiteral("Make this the focus"));
    EXPECT_FALSE(target->hovering());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(target->hovering());

    // The click goes to the window, not to a widget, so Qt itself finds what lies on top at that
    // point. A click sent to the heading directly would bypass the target and prove nothing.
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, heading->geometry().center());
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(file, 1);
    EXPECT_FALSE(heading->revealed());  // the heading's own click did not run

    // Picking over: clicks reach the heading again.
    heading->setFocusPick(nullptr);
    // The target is hidden, not deleted, when picking ends, so the pointer fetched earlier can
    // still be used.
    EXPECT_FALSE(target->isVisible());
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, heading->geometry().center());
    EXPECT_TRUE(heading->revealed());

    // Copy is no pick, so even while picking this heading gets no target and its clicks remain its
    // own.
    SectionHeading noPick({.title = QStringLiteral("Inbox"), .focusActions = {named("Copy")}});
    noPick.setFocusPick([&](const FocusPickTarget::Action&) { ++picks; });
    EXPECT_EQ(noPick.pickTarget(), nullptr);
}

}  // namespace
