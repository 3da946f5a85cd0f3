/*
 * Checks how a plan's phases are drawn: which ones fold away, what a phase line shows and does,
 * how the squash card edits its draft, and how rows open and close with motion. The first two
 * tests use plain values and a single line; the others build whole lists on the shared fixture.
 * There a click changes the controller, and the test or the fixture then supplies a new list from
 * which the plan is drawn again, so widgets are looked up afresh after a change. Time moves only
 * when a test advances `timers`, which lets an animation be checked halfway. What is closing or
 * has just opened outlives the widgets, so tests put back what they toggled before the next round.
 */
#include "GroupLinesFixture.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"
#include "TaskRows/AddTaskButton.h"
#include "TaskRows/ClosingRows.h"
#include "TaskRows/PhaseLine.h"
#include "TaskRows/PhaseSquashCard.h"
#include "TaskRows/PlanFoldLine.h"
#include "TaskRows/PlanSection.h"
#include "TaskRows/Reveal.h"
#include "TaskRows/TaskRow.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Phase = Plan::Phase;

TEST(PlanSectionRules, FinishedPhasesFoldAndTheWidestTextSizesTheCounts)
{
    // `finished` is the expected content of the fold, and `widest` the text that sets the width of
    // the count column.
    struct Case {
        std::vector<Phase> phases;
        QSet<qsizetype> justFinished;
        bool foldOpen;
        bool offersSquash;
        std::vector<qsizetype> finished;
        QString widest;
    };
    // A is 12 of 12, B is 0 of 0 and C is 1 of 3. With the fold closed only C is left, so "1 / 3"
    // is the widest text; opening it brings in A's "12 / 12".
    const std::vector<Phase> plan{{"A", 0, 12, 12}, {"B", 1, 0, 0}, {"C", 2, 1, 3}};
    const Case cases[] = {
        // A 0 / 0 phase counts as finished; the closed fold leaves its texts out.
        {plan, {}, false, false, {0, 1}, "1 / 3"},
        // Opening the fold widens the column.
        {plan, {}, true, false, {0, 1}, "12 / 12"},
        // A just finished phase stays among the main phases and may offer "Squash…".
        {plan, {0}, false, true, {1}, "Squash…  "},
        // One done task is not worth squashing.
        {{{"A", 0, 1, 1}, {"C", 2, 1, 3}}, {0}, false, true, {}, "1 / 1"},
        {{}, {}, false, true, {}, ""},
    };
    for (const Case& c : cases) {
        const auto finished = PlanSection::finishedPhases(c.phases, c.justFinished);
        const auto main = PlanSection::mainPhases(c.phases, c.justFinished);
        EXPECT_EQ(finished, c.finished);
        // A closed fold shows the main phases and an open one shows them all. `main` is still
        // passed separately, as only main phases may offer the squash.
        std::vector<qsizetype> shown = main;
        if (c.foldOpen) {
            shown.clear();
            for (qsizetype i = 0; i < qsizetype(c.phases.size()); ++i) shown.push_back(i);
        }
        // In the fourth case "1 / 1" and "1 / 3" are equally long, and the first is expected.
        // Without phases the text is empty.
        EXPECT_EQ(PlanSection::widest(c.phases, shown, main, c.offersSquash), c.widest);
    }
    EXPECT_EQ(PlanFoldLine::title(1), "✓ 1 phase done");
    EXPECT_EQ(PlanFoldLine::title(3), "✓ 3 phases done");
}

TEST(PhaseLineView, SquashReplacesTheCountAndFocusNeedsFocusPhase)
{
    QStringList done;
    // Each callback writes its own word to `done`, so the order of the words shows which control
    // ran what. The true in the second action puts a divider before it in the menu.
    PhaseLine::Fields squash{.phase = {"Ship", 8, 2, 2},
                             .current = false,
                             .open = false,
                             .focused = false,
                             .actions = {{"Focus Phase", [&] { done << "focus"; }, false},
                                         {"Squash Phase…", [&] { done << "squash menu"; }, true}},
                             .widest = "Squash…  ",
                             .toggle = [&] { done << "toggle"; },
                             .add = [&] { done << "add"; },
                             .squash = [&] { done << "squash"; },
                             .progressBar = {}};
    PhaseLine line(squash);
    line.resize(300, 24);
    line.show();
    // The squash button takes the place of the count, so there is no label to find.
    EXPECT_EQ(line.countLabel(), nullptr);
    ASSERT_NE(line.squashButton(), nullptr);
    line.squashButton()->click();
    ASSERT_TRUE(line.pickAction());
    // `pickAction` returns a function, and the second pair of brackets runs it. It must be the
    // "Focus Phase" action, not the one for squashing.
    line.pickAction()();
    EXPECT_EQ(QStringList({"squash", "focus"}), done);
    const auto menu = line.menu();
    // Two actions and the divider between them make three entries.
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    // Folded: the add button keeps its room but cannot be used.
    ASSERT_NE(line.addButton(), nullptr);
    EXPECT_FALSE(line.addButton()->isEnabled());
    EXPECT_FALSE(line.addButton()->isVisible());
    EXPECT_EQ(line.toolTip(), "Show this phase's tasks");
    // Assistive technology hears what a click does, and whether the tasks show.
    EXPECT_EQ(line.accessibleDescription(), "Shows this phase's tasks");
    EXPECT_EQ(line.accessibilityValue(), "Folded");
    // The point is near the left edge and halfway down the 24 pixels, away from the buttons, so
    // the click reaches the line itself and toggles the phase.
    QTest::mouseClick(&line, Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_EQ(done.last(), "toggle");

    // An empty phase has a full bar and the count 0 / 0; a focused one shows its chip and,
    // offering "Remove Focus" instead, is no pick target.
    PhaseLine::Fields empty{.phase = {"Later", 20, 0, 0},
                            .current = true,
                            .open = true,
                            .focused = true,
                            .actions = {{"Remove Focus", [] {}, false}},
                            .widest = "12 / 12",
                            .toggle = {},
                            .add = {},
                            .squash = {},
                            .progressBar = {}};
    PhaseLine later(empty);
    // 0 / 0 has no quotient, so a phase without tasks is given the value of a finished one.
    EXPECT_EQ(later.fraction(), 1.0);
    ASSERT_NE(later.countLabel(), nullptr);
    EXPECT_EQ(later.countLabel()->text(), "0 / 0");
    EXPECT_EQ(later.nameText(), "Later #focus");
    // Only the focused line has the separate tagged name; the first line has none.
    EXPECT_NE(later.taggedName(), nullptr);
    EXPECT_EQ(line.taggedName(), nullptr);
    EXPECT_FALSE(later.pickAction());
    EXPECT_EQ(later.accessibleName(), "Later, 0 of 0 done, current phase");
    EXPECT_EQ(later.accessibleDescription(), "Folds this phase's tasks");
    EXPECT_EQ(later.accessibilityValue(), "Shown");
    // The count column is as wide as the widest text.
    EXPECT_GE(later.countLabel()->minimumWidth(),
              QFontMetrics(later.countLabel()->font()).horizontalAdvance("12 / 12"));
}

// The tests below share the fixture's controller, timers and list, in which phases 0 to 2 are
// finished and phase 3 is not.
class PlanCardsTest : public GroupLinesTest {};

TEST_F(PlanCardsTest, TheFoldAndPhasesAskTheControllerAndTheSquashCardEditsItsDraft)
{
    TaskList list = fixture();
    // Ship, phase 2, has just finished. It therefore stays outside the fold and offers its squash,
    // while phase 3 is unfinished and does not.
    list.groups[0].sections[0].extras().justFinished = {2};
    auto shown = lines(list);
    // Motion is on, so that the card has a fade to check at the end.
    MotionEnvironment::set(shown.get(), timers, [] { return false; });
    auto* plan = shown->findChild<PlanSection*>();
    ASSERT_NE(plan, nullptr);
    PhaseLine* ship = plan->phaseLine(2);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->squashButton(), nullptr);
    EXPECT_EQ(plan->phaseLine(3)->squashButton(), nullptr);

    // The fold opens through the controller's remembered folds.
    plan->foldLine()->click();
    EXPECT_TRUE(controller->choices().openPlanFolds().contains("r/app/PLAN.md"));
    // The click only changes the controller; the plan is drawn again later. Four lines mean that
    // the finished phases have joined the main ones.
    settle([&] {
        auto* now = shown->findChild<PlanSection*>();
        return now && now->phaseLines().size() == 4u;
    });
    plan = shown->findChild<PlanSection*>();
    // Finished phases behind the fold offer no squash.
    EXPECT_EQ(plan->phaseLine(0)->squashButton(), nullptr);

    plan->phaseLine(2)->squashButton()->click();
    settle([&] { return controller->editors().squashing().has_value(); });
    ASSERT_TRUE(controller->editors().squashing().has_value());
    PhaseSquashCard* card = nullptr;
    // While its card is open the phase offers no squash. A replaced line waits hidden for its
    // deletion and a new one shows once events run, so only the plan shown counts.
    const auto shownPlan = [&]() -> PlanSection* {
        // `isVisibleTo` tells whether a section would show if the lines themselves did, so this
        // works without a window on screen.
        for (auto* section : shown->findChildren<PlanSection*>())
            if (section->isVisibleTo(shown.get())) return section;
        return nullptr;
    };
    // Both halves are needed: the card must be there, and the shown plan must have been redrawn
    // without the squash button.
    settle([&] {
        card = shown->findChild<PhaseSquashCard*>();
        return card && shownPlan() && !shownPlan()->phaseLine(2)->squashButton();
    });
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->card()->verbButton()->text(), "Squash");
    // The default button names its key.
    EXPECT_EQ(card->card()->verbButton()->toolTip(), "Squash (Return)");

    // The draft is copied, given a refusal and set back, which stands in for a squash that was
    // turned down. The card then has to draw the refusal label.
    auto draft = *controller->editors().squashing();
    draft.refusal = RefusalText{};
    draft.refusal->message = "No.";
    controller->editors().setSquashing(draft);
    settle([&] {
        card = shown->findChild<PhaseSquashCard*>();
        return card && card->card()->refusalLabel();
    });
    // Typing clears the refusal at once; blanks cannot be confirmed.
    card->field()->field().setPlainText("  \t ");
    // Typing goes straight into the controller's draft, with no wait: the refusal is gone and the
    // blanks are kept as typed.
    EXPECT_FALSE(controller->editors().squashing()->refusal.has_value());
    EXPECT_EQ(controller->editors().squashing()->text, "  \t ");
    EXPECT_FALSE(PhaseSquashCard::canSubmit("  \t "));
    EXPECT_TRUE(PhaseSquashCard::canSubmit(" done: all "));
    // Typing may have replaced the card, so the pointer is fetched again before its button is
    // used.
    settle([&] { return (card = shown->findChild<PhaseSquashCard*>()) != nullptr; });
    card->card()->cancelButton()->click();
    EXPECT_FALSE(controller->editors().squashing().has_value());

    // The card fades out where it stood, while the phase offers its squash again at once.
    const auto leaving = [&]() -> QWidget* {
        // The fading card is found by its object name. One that is already hidden counts as gone,
        // even if it has not been deleted yet.
        PlanSection* now = shownPlan();
        auto* found = now ? now->findChild<QWidget*>("leavingCard") : nullptr;
        return found && !found->isHidden() ? found : nullptr;
    };
    settle([&] { return shownPlan() && shownPlan()->phaseLine(2)->squashButton() && leaving(); });
    ASSERT_NE(leaving(), nullptr);
    EXPECT_GT(leaving()->height(), 0);
    // One frame more than the spring lasts, so the last step has run and the card can go.
    timers.advance(Tween::springDuration + Tween::frame);
    settle([&] { return !leaving(); });
    EXPECT_EQ(leaving(), nullptr);
    EXPECT_NE(shownPlan()->phaseLine(2)->squashButton(), nullptr);
}

TEST_F(PlanCardsTest, WhatOpensSinceTheLastDrawingOpensOutUnlessMotionIsReduced)
{
    // Both rounds make the same changes; only the expected motion differs.
    for (const bool reduce : {false, true}) {
        TaskGroupPieces made = pieces();
        made.reduceMotion = [reduce] { return reduce; };
        shown = std::make_shared<const TaskList>(fixture());
        TaskGroupLines drawn(
            state.get(), *controller, shown, TaskList::Scope::all(), std::nullopt, 80,
            [](qsizetype) {}, made);
        // Drawn for the first time, nothing opens out.
        EXPECT_FALSE(drawn.findChild<PlanSection*>()->opensOut(3));

        TaskList opened = fixture();
        // Phase 3 was open before and phase 1 is new, so only phase 1 may open out. As a finished
        // phase it is behind the fold, which is why the fold is toggled too before the list is
        // set.
        opened.groups[0].sections[0].extras().openPhases = {1, 3};
        opened.groups[0].sections[0].rows.emplace_back(
            task("app/PLAN.md", 6, "c", {}, {}, ItemKind::todo, ItemStatus::done));
        controller->choices().togglePlanFold(RootPath{"r", "app/PLAN.md"});
        drawn.setList(std::make_shared<const TaskList>(opened));
        auto* plan = drawn.findChild<PlanSection*>();
        ASSERT_NE(plan->rowsOf(3), nullptr);
        EXPECT_FALSE(plan->opensOut(3));  // it was open already
        EXPECT_EQ(plan->opensOut(1), !reduce);
        EXPECT_EQ(plan->foldOpensOut(), !reduce);
        // The controller serves both rounds, so the fold is closed again for the next one.
        controller->choices().togglePlanFold(RootPath{"r", "app/PLAN.md"});
    }
}

TEST_F(PlanCardsTest, AFoldedPhaseShrinksItsRowsAwayUnderTheSpringUnlessMotionIsReduced)
{
    using namespace std::chrono_literals;
    for (const bool reduce : {false, true}) {
        // Closing rows are kept outside the widgets and found by key, so any left from an earlier
        // drawing are ended first.
        ClosingRows::finishAll();
        TaskList list = fixture();
        shown = std::make_shared<const TaskList>(list);
        TaskGroupLines drawn(
            state.get(), *controller, shown, TaskList::Scope::all(), std::nullopt, 80,
            [](qsizetype) {}, pieces());
        MotionEnvironment::set(&drawn, timers, [reduce] { return reduce; });
        // A size and a shown window give the rows a real layout; without one the height measured
        // below would mean nothing.
        drawn.resize(420, 800);
        drawn.show();
        auto* plan = drawn.findChild<PlanSection*>();
        ASSERT_NE(plan->rowsOf(3), nullptr);
        // Taken while the phase is open, as the upper limit for the shrinking height below.
        const int rowsHigh = plan->rowsOf(3)->height();
        ASSERT_GT(rowsHigh, 0);
        // The click must come before the new list: it marks the phase as closing, and the list
        // then takes its rows away.
        QTest::mouseClick(plan->phaseLine(3), Qt::LeftButton, {}, QPoint(10, 12));

        // The controller's next list has the phase folded.
        list.groups[0].sections[0].extras().openPhases = {};
        drawn.setList(std::make_shared<const TaskList>(list));
        drain();
        plan = drawn.findChild<PlanSection*>();
        EXPECT_EQ(plan->rowsOf(3), nullptr);
        // The key joins the group's id, a line break and the section's id with the phase number,
        // so equal phase numbers in other plans stay apart. It has to be built just as the plan
        // builds it.
        const QString key =
            PlanSection::phaseKey(list.groups[0].id() + u'\n' + list.groups[0].sections[0].id(), 3);
        if (reduce) {
            // Reduced motion keeps nothing: the rows go at once.
            EXPECT_FALSE(plan->closing(3));
            EXPECT_EQ(ClosingRows::find(key, &controller->state()), nullptr);
            // Nothing is left to animate. This is also the last round, so the toggle at the end of
            // the loop is not needed here.
            continue;
        }
        ASSERT_TRUE(plan->closing(3));
        // The lookup takes the controller's state as well as the key. The phase's two rows are
        // kept there, since the new list no longer shows them.
        const ClosingRows* closing = ClosingRows::find(key, &controller->state());
        ASSERT_NE(closing, nullptr);
        ASSERT_EQ(closing->rows().size(), 2u);
        EXPECT_EQ(closing->rows().front().item.text, "f");
        // The view that holds the kept rows and cuts them to a falling height; `fraction` goes
        // from 1 to 0.
        Reveal* reveal = plan->closingView(3);
        ASSERT_NE(reveal, nullptr);
        EXPECT_EQ(reveal->findChildren<TaskRow*>().size(), 2);
        // Under the spring the rows' height falls, the bottom rows going first, until nothing
        // is left; then the rows are gone from the next drawing.
        timers.advance(64ms);
        drain();
        EXPECT_GT(reveal->fraction(), 0.0);
        EXPECT_LT(reveal->fraction(), 1.0);
        EXPECT_LT(reveal->height(), rowsHigh);
        timers.advance(400ms);
        drain();
        EXPECT_EQ(reveal->fraction(), 0.0);
        EXPECT_EQ(ClosingRows::find(key, &controller->state()), nullptr);
        // The same list is drawn once more to show that the finished closing does not start again.
        drawn.setList(std::make_shared<const TaskList>(list));
        EXPECT_FALSE(drawn.findChild<PlanSection*>()->closing(3));
        // Undoes the click, so that the round with reduced motion starts from an open phase.
        controller->choices().togglePhase(3, list.groups[0].sections[0]);
    }
}

TEST_F(PlanCardsTest, TheFinishedPhasesStayDrawnWhileTheirFoldCloses)
{
    using namespace std::chrono_literals;
    ClosingRows::finishAll();
    TaskList list = fixture();
    shown = std::make_shared<const TaskList>(list);
    TaskGroupLines drawn(
        state.get(), *controller, shown, TaskList::Scope::all(), std::nullopt, 80, [](qsizetype) {},
        pieces());
    MotionEnvironment::set(&drawn, timers, [] { return false; });
    drawn.resize(420, 800);
    drawn.show();
    // Open the fold, then fold it again.
    drawn.findChild<PlanSection*>()->foldLine()->click();
    // Setting the same list again is enough to redraw: whether the fold is open comes from the
    // controller, not from the list.
    drawn.setList(std::make_shared<const TaskList>(list));
    auto* plan = drawn.findChild<PlanSection*>();
    ASSERT_EQ(plan->phaseLines().size(), 4u);
    plan->foldLine()->click();
    EXPECT_FALSE(controller->choices().openPlanFolds().contains("r/app/PLAN.md"));
    drawn.setList(std::make_shared<const TaskList>(list));
    plan = drawn.findChild<PlanSection*>();
    // The fold is already closed in the controller, yet its phases stay drawn until the motion
    // ends. The count of lines therefore goes from 4, still 4 while closing, to 1.
    EXPECT_TRUE(plan->foldClosing());
    // -1 stands for the fold itself, where a phase would give its own number.
    ASSERT_NE(plan->closingView(-1), nullptr);
    EXPECT_EQ(plan->phaseLines().size(), 4u);
    timers.advance(400ms);
    drain();
    drawn.setList(std::make_shared<const TaskList>(list));
    plan = drawn.findChild<PlanSection*>();
    EXPECT_FALSE(plan->foldClosing());
    EXPECT_EQ(plan->phaseLines().size(), 1u);
}

TEST_F(PlanCardsTest, APhaseOpenedOpensOutInTheNextDrawingOfTheLists)
{
    // The page draws its lists anew on every change: what opened still opens out there.
    for (const bool reduce : {false, true}) {
        // A fresh list in each round, so the open phases set below do not carry over.
        TaskList list = fixture();
        TaskList::Section& plan = list.groups[0].sections[0];
        // Keeps phase 2 out of the closed fold, so that it has a line to click.
        plan.extras().justFinished = {2};
        plan.rows.emplace_back(task("app/PLAN.md", 9, "d"));
        auto before = std::make_unique<TaskGroupLines>(
            state.get(), *controller, std::make_shared<const TaskList>(list),
            TaskList::Scope::all(), std::nullopt, 80, [](qsizetype) {}, pieces());
        MotionEnvironment::set(before.get(), timers, [reduce] { return reduce; });
        before->show();
        PhaseLine* ship = before->findChild<PlanSection*>()->phaseLine(2);
        ASSERT_NE(ship, nullptr);
        ASSERT_FALSE(ship->fields().open);
        QTest::mouseClick(ship, Qt::LeftButton, {}, QPoint(10, 12));
        // The old lines are destroyed before the new ones are built, so the fact that phase 2 was
        // just opened has to survive outside them.
        before.reset();

        // Phase 2 is the one clicked. Phase 3 was open before, so it must not move.
        plan.extras().openPhases = {2, 3};
        TaskGroupLines after(
            state.get(), *controller, std::make_shared<const TaskList>(list),
            TaskList::Scope::all(), std::nullopt, 80, [](qsizetype) {}, pieces());
        auto* drawn = after.findChild<PlanSection*>();
        ASSERT_NE(drawn->rowsOf(2), nullptr);
        EXPECT_EQ(drawn->opensOut(2), !reduce);
        EXPECT_FALSE(drawn->opensOut(3));
        // Once: a later drawing shows the rows as they stand.
        TaskGroupLines later(
            state.get(), *controller, std::make_shared<const TaskList>(list),
            TaskList::Scope::all(), std::nullopt, 80, [](qsizetype) {}, pieces());
        // The drawing before this one used up the opening, so the same list now shows phase 2 at
        // rest.
        EXPECT_FALSE(later.findChild<PlanSection*>()->opensOut(2));
        // Takes back the click, so that phase 2 is closed when the next round begins.
        controller->choices().togglePhase(2, plan);
    }
}

}  // namespace
