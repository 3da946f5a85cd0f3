/*
 * Checks how a new test round is described, how its card edits a shared draft, and how a progress
 * line redraws. The text rules are tested on plain `RoundDraft` values, with no widget. The card
 * test puts a draft into the controller's editors, builds the lines, then works the real boxes,
 * field and buttons and reads the result back from the controller. The draft in the controller is
 * thus the shared state, and it must be set before the lines are built.
 */
#include "GroupLinesFixture.h"

#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"
#include "TaskRows/NewRoundRow.h"
#include "TaskRows/ProgressLine.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using RoundTest = TestRound::Test;

// A round with one passed and two failed tests. The failures differ on purpose: T2 is already
// logged, while Search has no number and is picked by its title.
RoundDraft draft()
{
    RoundDraft made;
    made.file = RootPath{"r", "app/TESTING.md"};
    made.version = "1.3";
    made.fromChangelog = true;
    made.summary.tests = {RoundTest{"T1", "Login", TestState::pass, std::nullopt, 1},
                          RoundTest{"T2", "Logout", TestState::fail, std::nullopt, 2},
                          RoundTest{std::nullopt, "Search", TestState::fail, std::nullopt, 3}};
    made.bugs = RootPath{"r", "app/TODO.md"};
    // With no bugs file yet, the card's heading ends in "(new)".
    made.bugsExists = false;
    made.logged = {"T2"};
    made.picked = {"Search"};
    return made;
}

TEST(NewRoundRowText, DestinationNoteAndLabels)
{
    // No earlier run is set at first, so the destination is the file name alone; setting `ran`
    // adds ", after 1.2". The count in the note is of passed tests: only T1 passed, hence 1 of 3.
    RoundDraft round = draft();
    EXPECT_EQ(NewRoundRow::destination(round), "TESTING.md");
    round.summary.ran = "1.2";
    EXPECT_EQ(NewRoundRow::destination(round), "TESTING.md, after 1.2");
    // The note says what the round does to the results: nothing is unticked when they stay.
    EXPECT_EQ(NewRoundRow::note(round),
              "Unticks 1 of 3 tests and logs the round. Ctrl+Z puts it all back.");
    round.clearResults = false;
    EXPECT_EQ(NewRoundRow::note(round),
              "Logs the round and keeps the results. Ctrl+Z puts it all back.");
    EXPECT_EQ(NewRoundRow::label(RoundTest{"T3", "Login", TestState::fail, std::nullopt, 0}),
              "T3. Login");
    EXPECT_EQ(
        NewRoundRow::label(RoundTest{std::nullopt, "Login", TestState::fail, std::nullopt, 0}),
        "Login");
}

class NewRoundRowTest : public GroupLinesTest {};

TEST_F(NewRoundRowTest, TheCardEditsTheControllersDraftUntilItIsDropped)
{
    controller->editors().setRound(draft());
    auto shown = lines(fixture());
    NewRoundRow* row = shown->findChild<NewRoundRow*>();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->changelogNote(), nullptr);
    EXPECT_EQ(row->changelogNote()->text(), "from CHANGELOG.md");
    ASSERT_NE(row->bugsHeading(), nullptr);
    EXPECT_EQ(row->bugsHeading()->text(), "Log failures in TODO.md (new):");
    // Of the three tests only the failures get a box, in the draft's order, so T2 is at 0 and
    // Search at 1.
    ASSERT_EQ(row->failureBoxes().size(), 2u);
    QCheckBox* logout = row->failureBoxes()[0];
    QCheckBox* search = row->failureBoxes()[1];
    EXPECT_EQ(logout->text(), "T2. Logout");
    EXPECT_FALSE(logout->isEnabled());  // already logged
    EXPECT_FALSE(logout->isChecked());
    EXPECT_TRUE(search->isChecked());

    // Search was picked, so one click takes it out of the controller's draft.
    search->click();
    EXPECT_FALSE(controller->editors().round()->picked.contains("Search"));
    row->clearBox()->click();
    EXPECT_FALSE(controller->editors().round()->clearResults);
    EXPECT_EQ(row->card()->noteLabel()->text(),
              "Logs the round and keeps the results. Ctrl+Z puts it all back.");

    // Blanks are no version.
    row->field()->field().setPlainText(" \t");
    // The draft keeps the blanks exactly as typed; only the button judges them.
    EXPECT_EQ(controller->editors().round()->version, " \t");
    EXPECT_FALSE(row->card()->verbButton()->isEnabled());
    row->field()->field().setPlainText("1.4");
    EXPECT_TRUE(row->card()->verbButton()->isEnabled());
    // The changelog note stays: typing does not change where the version came from.
    EXPECT_TRUE(controller->editors().round()->fromChangelog);

    row->card()->cancelButton()->click();
    EXPECT_FALSE(controller->editors().round().has_value());
    // An edit after the draft was dropped does nothing.
    row->clearBox()->click();
    EXPECT_FALSE(controller->editors().round().has_value());
}

TEST(ProgressLineView, DrawsNothingWithoutTasks)
{
    ProgressLine none({0, 0});
    EXPECT_FALSE(none.draws());
    EXPECT_EQ(none.countLabel(), nullptr);
    // Starts at -1, a value no progress gives, so the check below proves that the bar maker was
    // called with 3 / 4 = 0.75.
    double fraction = -1;
    ProgressLine some({3, 4}, [&](double f, int) {
        fraction = f;
        return new QLabel;
    });
    EXPECT_TRUE(some.draws());
    EXPECT_EQ(fraction, 0.75);
    EXPECT_EQ(some.countLabel()->text(), "3 / 4");
    EXPECT_EQ(some.accessibleName(), "3 of 4 done");

    // Newer numbers are drawn in place, the bar made anew for its fraction.
    some.setProgress({4, 5});
    EXPECT_EQ(fraction, 0.8);
    EXPECT_EQ(some.countLabel()->text(), "4 / 5");
    EXPECT_EQ(some.accessibleName(), "4 of 5 done");
    some.setProgress({0, 0});
    EXPECT_FALSE(some.draws());
    EXPECT_EQ(some.height(), 0);
    // A line that began without tasks has no label until its first real numbers arrive.
    none.setProgress({1, 2});
    EXPECT_TRUE(none.draws());
    ASSERT_NE(none.countLabel(), nullptr);
    EXPECT_EQ(none.countLabel()->text(), "1 / 2");
}

}  // namespace
