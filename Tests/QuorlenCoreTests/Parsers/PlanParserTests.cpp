/*
 * Pins how a Markdown plan is split into phases with task counts. One parse gives two results: the
 * plan, whose phases hold a name, a heading line, a done count and a total, and a flat list of the
 * checkbox items. Overall counts and the current phase are derived from the phases, so tasks
 * outside a phase appear only among the items.
 */
#include "Parsers/PlanParser.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

PlanParser::Result parse(const QStringList& lines)
{
    return PlanParser::parse(MarkdownDocument::fromLines(lines), "PLAN.md");
}

}  // namespace

TEST(Plan, DerivedValues)
{
    // The sums run over the phases: 1 + 0 done of 2 + 1 in total. The current phase is the first
    // one not complete, and there is none when all are complete or the plan is empty.
    Plan plan{{{"Phase 1", 0, 1, 2}, {"Phase 2", 3, 0, 1}}};
    EXPECT_EQ(plan.done(), 1);
    EXPECT_EQ(plan.total(), 3);
    EXPECT_EQ(plan.currentPhase(), (Plan::Phase{"Phase 1", 0, 1, 2}));
    EXPECT_FALSE(plan.phases[0].isComplete());

    Plan complete{{{"A", 0, 1, 1}, {"B", 2, 2, 2}}};
    EXPECT_EQ(complete.currentPhase(), std::nullopt);
    EXPECT_EQ(Plan{}.currentPhase(), std::nullopt);
    EXPECT_EQ(Plan{}.total(), 0);
}

TEST(PlanParser, PhasesCountTheirTasks)
{
    // Nested and numbered checkboxes count, while plain bullets and checkboxes without text do
    // not. The level three heading neither opens a phase nor changes the section while a level two
    // phase is open.
    const auto result = parse({
        "# Plan",              // 0
        "- [ ] early task",    // 1
        "## Phase 1",          // 2
        "- [x] a",             // 3
        "- [ ] b",             // 4
        "### Details",         // 5
        "  - [ ] nested",      // 6
        "1. [ ] numbered",     // 7
        "- plain",             // 8
        "- [ ] Ship #todone",  // 9
        "- [/] half",          // 10
        "- [ ] ",              // 11 (empty)
        "## Empty phase",      // 12
        "## Phase 2",          // 13
        "- [ ] c #idea",       // 14
        "## #p1",              // 15
        "- [x] d",             // 16
    });
    const std::vector<Plan::Phase> phases = {
        {"Phase 1", 2, 2, 6}, {"Phase 2", 13, 0, 1}, {"", 15, 1, 1}};
    EXPECT_EQ(result.plan.phases, phases);
    EXPECT_EQ(result.plan.done(), 3);
    EXPECT_EQ(result.plan.total(), 8);
    ASSERT_TRUE(result.plan.currentPhase().has_value());
    EXPECT_EQ(result.plan.currentPhase()->name, "Phase 1");

    struct Expect {
        qsizetype line;
        ItemStatus status;
        ItemKind kind;
        std::optional<QString> section;
    };
    const std::vector<Expect> expected = {
        {1, ItemStatus::open, ItemKind::todo, std::nullopt},
        {3, ItemStatus::done, ItemKind::todo, "Phase 1"},
        {4, ItemStatus::open, ItemKind::todo, "Phase 1"},
        {6, ItemStatus::open, ItemKind::todo, "Phase 1"},
        {7, ItemStatus::open, ItemKind::todo, "Phase 1"},
        {9, ItemStatus::done, ItemKind::todo, "Phase 1"},
        {10, ItemStatus::open, ItemKind::todo, "Phase 1"},
        {14, ItemStatus::open, ItemKind::idea, "Phase 2"},
        {16, ItemStatus::done, ItemKind::todo, QString("")},
    };
    ASSERT_EQ(result.items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Item& item = result.items[i];
        SCOPED_TRACE(item.text.toStdString());
        EXPECT_EQ(item.line, expected[i].line);
        EXPECT_EQ(item.status, expected[i].status);
        EXPECT_EQ(item.kind, expected[i].kind);
        EXPECT_EQ(item.section, expected[i].section);
        EXPECT_EQ(item.anchor.heading, expected[i].section);
        EXPECT_EQ(item.form, ItemForm::checkbox);
        EXPECT_EQ(item.source, ItemSource::taskFile(TaskShape::plan));
    }
}

TEST(PlanParser, LevelThreeHeadingsArePhasesWhenNoLevelTwoIsOpen)
{
    // The first two level three headings open phases because no level two heading has come yet.
    // After `## Big` the heading `### Sub` is mere structure, and its task goes to `Big`.
    const auto result =
        parse({"### Step A", "- [x] a", "### Step B", "- [ ] b", "## Big", "### Sub", "- [ ] c"});
    const std::vector<Plan::Phase> phases = {
        {"Step A", 0, 1, 1}, {"Step B", 2, 0, 1}, {"Big", 4, 0, 1}};
    EXPECT_EQ(result.plan.phases, phases);
    EXPECT_EQ(result.items.back().section, "Big");
}

TEST(PlanParser, EverythingCompleteHasNoCurrentPhase)
{
    // A capital `X` is done as well. The open box inside the code fence must not count, or `Two`
    // would become the current phase.
    const auto result =
        parse({"## One", "- [x] a", "## Two", "- [X] b", "```", "- [ ] code", "```"});
    EXPECT_EQ(result.plan.total(), 2);
    EXPECT_EQ(result.plan.currentPhase(), std::nullopt);
    EXPECT_EQ(result.items.size(), 2u);
}
