/*
 * Pins the raw strings and case order of the item enums, the cycle of test states and the equality
 * of item sources. The raw-value checks share one template helper: each enum passes it a table
 * pairing cases with strings, and a list of near misses to refuse. The table must match allCases
 * in both size and order, so a case added, removed or moved in one of these enums fails here until
 * its table follows.
 */
#include "Model/ItemForm.h"
#include "Model/ItemKind.h"
#include "Model/ItemSource.h"
#include "Model/ItemStatus.h"
#include "Model/TestState.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Every case in order, each raw value reading back, and near misses refused.
template <typename E>
void expectRawValues(const std::vector<std::pair<E, const char*>>& expected,
                     const std::vector<const char*>& refused)
{
    const auto all = allCases<E>();
    // An assert, not an expect, because the loop below indexes all by the size of expected and
    // would run past the end of a shorter list.
    ASSERT_EQ(all.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [value, raw] = expected[i];
        EXPECT_EQ(all[i], value) << raw;
        EXPECT_EQ(toRaw(value), QString::fromUtf8(raw));
        EXPECT_EQ(fromRaw<E>(QString::fromUtf8(raw)), value) << raw;
    }
    for (const char* raw : refused)
        EXPECT_EQ(fromRaw<E>(QString::fromUtf8(raw)), std::nullopt) << raw;
}

}  // namespace

TEST(ItemEnums, RawValuesAreExactAndInOrder)
{
    expectRawValues<ItemKind>({{ItemKind::todo, "todo"},
                               {ItemKind::idea, "idea"},
                               {ItemKind::principle, "principle"},
                               {ItemKind::bug, "bug"},
                               {ItemKind::triage, "triage"}},
                              {"Todo", "todos", "", " bug"});
    expectRawValues<ItemStatus>({{ItemStatus::open, "open"}, {ItemStatus::done, "done"}},
                                {"Done", "closed"});
    expectRawValues<TestState>(
        {{TestState::notRun, "notRun"}, {TestState::pass, "pass"}, {TestState::fail, "fail"}},
        {"notrun", "not-run", "PASS"});
    expectRawValues<ItemForm>({{ItemForm::checkbox, "checkbox"},
                               {ItemForm::plainBullet, "plainBullet"},
                               {ItemForm::line, "line"},
                               {ItemForm::headerStandalone, "headerStandalone"},
                               {ItemForm::headerNested, "headerNested"},
                               {ItemForm::pattern, "pattern"}},
                              {"plainbullet", "Checkbox", "header"});
}

TEST(ItemEnums, TestStateCycles)
{
    // notRun is left on the first step and not entered again: pass and fail then alternate.
    EXPECT_EQ(next(TestState::notRun), TestState::pass);
    EXPECT_EQ(next(TestState::pass), TestState::fail);
    EXPECT_EQ(next(TestState::fail), TestState::pass);
}

TEST(ItemEnums, SourcesCompareWithTheirShape)
{
    EXPECT_EQ(ItemSource::taskFile(TaskShape::plan), ItemSource::taskFile(TaskShape::plan));
    EXPECT_NE(ItemSource::taskFile(TaskShape::plan), ItemSource::taskFile(TaskShape::headerReport));
    EXPECT_NE(ItemSource::taggedHeading(), ItemSource::sectionChild());
    // A default-constructed source equals a tagged line, so a source left unset compares as one.
    EXPECT_EQ(ItemSource::taggedLine(), ItemSource());
    EXPECT_TRUE(ItemSource::taskFile(TaskShape::headerReport).isTaskFile(TaskShape::headerReport));
    EXPECT_FALSE(ItemSource::taggedLine().isTaskFile(TaskShape::headerReport));
}
