/*
 * Follows one triage item through a plan, using strings in place of files. sorting() takes the
 * earlier choice and the new one and builds the change, which applied() then runs on a text. The
 * plan and the phase from the first step are passed to the later ones, which take the item out
 * again or move it.
 */
#include "Clipboard/CopyTriage.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

QString applied(const FileChange& change, const QString& before)
{
    if (const auto* create = std::get_if<FileChange::Create>(&change.kind)) return create->text;
    auto result = std::get<FileChange::Edit>(change.kind).function(before);
    return result ? *result : QStringLiteral("refused: ") + result.error().sentence();
}

}  // namespace

// Plan creates the plan from its heading; Plan again takes it back under the bare title; Plan
// then Later is one edit; Drop of an undecided item touches nothing.
TEST(CopyTriageTest, DecisionsMoveTheItemThroughThePlan)
{
    const RootPath file{"r", "shop/PLAN.md"};
    const QString line = QStringLiteral("cache the thumbnails");
    // The last argument is the plan's present text; nullopt means there is no plan yet.
    const auto planned =
        CopyTriage::sorting(std::nullopt, TriageChoice::plan, line, {}, {}, file, std::nullopt);
    ASSERT_TRUE(planned.change);
    EXPECT_EQ(planned.title, "Triage Plan");
    EXPECT_TRUE(planned.phase);
    const auto plan = applied(*planned.change, {});
    EXPECT_TRUE(plan.startsWith(CopyTriage::newPlan));
    EXPECT_TRUE(plan.contains("- [ ] " + line));

    const auto back =
        CopyTriage::sorting(TriageChoice::plan, std::nullopt, line, {}, planned.phase, file, plan);
    EXPECT_EQ(back.title, "Triage");
    ASSERT_TRUE(back.change);
    EXPECT_FALSE(applied(*back.change, plan).contains(line));

    const auto later = CopyTriage::sorting(TriageChoice::plan, TriageChoice::later, line, {},
                                           planned.phase, file, plan);
    EXPECT_EQ(later.title, "Triage Later");
    ASSERT_TRUE(later.change);
    const auto moved = applied(*later.change, plan);
    // One match shows that the item was taken from its old place and added to the new one by the
    // same edit.
    EXPECT_EQ(moved.count(line), 1);
    EXPECT_TRUE(moved.contains("Future"));
    // The edit looks at the text it is given when it runs, so an item removed in the meantime
    // leads to a refusal and isn't added again.
    EXPECT_EQ(applied(*later.change, CopyTriage::newPlan), "refused: It's no longer in the plan.");

    EXPECT_FALSE(
        CopyTriage::sorting(std::nullopt, TriageChoice::drop, line, {}, {}, file, plan).change);
}
