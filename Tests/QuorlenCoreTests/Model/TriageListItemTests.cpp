/*
 * Checks how a line of a triage list is split into text, reason and recommended choice, and how
 * written joins them again. make looks at the bracket that closes the line and sorts its
 * semicolon-separated parts into reason and recommendation; closingBracketStart finds where such a
 * bracket begins.
 */
#include "Model/TriageListItem.h"

#include <gtest/gtest.h>

using namespace quorlen;

TEST(TriageListItem, ReadsTextReasonAndRecommendation)
{
    // An unknown choice such as maybe stays in the reason, so its words aren't lost. With two
    // recommendations the last one wins: plan and then drop gives drop, and the empty parts after
    // it add no reason. When the bracket is the whole line, the text keeps the full line so that
    // the item isn't left without text.
    const struct {
        QString line;
        QString text;
        std::optional<QString> reason;
        std::optional<TriageChoice> recommended;
    } cases[] = {
        {"**Cache the index** (slow on large vaults; recommended: plan)", "Cache the index",
         "slow on large vaults", TriageChoice::plan},
        {"Add caching to the index (slow start; recommended: plan)", "Add caching to the index",
         "slow start", TriageChoice::plan},
        {"Remove the old importer (Recommended Drop)", "Remove the old importer", std::nullopt,
         TriageChoice::drop},
        {"Fix it (recommended: maybe)", "Fix it", "recommended: maybe", std::nullopt},
        {"Fix the crash (seen twice; see (logs))", "Fix the crash", "seen twice; see (logs)",
         std::nullopt},
        {"(recommended: later)", "(recommended: later)", std::nullopt, TriageChoice::later},
        {"(see notes)", "(see notes)", "see notes", std::nullopt},
        {"Tidy the README", "Tidy the README", std::nullopt, std::nullopt},
        {"Unbalanced)", "Unbalanced)", std::nullopt, std::nullopt},
        {"**Bold without end (x)", "**Bold without end", "x", std::nullopt},
        {"A (recommended: plan; recommended: drop;; )", "A", std::nullopt, TriageChoice::drop},
        {"A ()", "A", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const TriageListItem item = TriageListItem::make(3, c.line);
        EXPECT_EQ(item.number, 3);
        EXPECT_EQ(item.text, c.text) << c.line.toStdString();
        EXPECT_EQ(item.reason, c.reason) << c.line.toStdString();
        EXPECT_EQ(item.recommended, c.recommended) << c.line.toStdString();
    }
}

TEST(TriageListItem, WritesTheTailBack)
{
    // The bold marks are gone after reading, so written doesn't restore the line byte for byte.
    EXPECT_EQ(
        TriageListItem::make(1, u"**Cache the index** (slow on large vaults; recommended: plan)")
            .written(),
        QString("Cache the index (slow on large vaults; recommended: plan)"));
    EXPECT_EQ((TriageListItem{1, "T", std::nullopt, TriageChoice::later}).written(),
              QString("T (recommended: later)"));
    // An empty reason counts as none; otherwise an empty bracket would follow the text.
    EXPECT_EQ((TriageListItem{1, "T", QString(""), std::nullopt}).written(), QString("T"));
    EXPECT_EQ((TriageListItem{1, "T", QString("why"), std::nullopt}).written(), QString("T (why)"));
}

TEST(TriageListItem, ClosingBracketStart)
{
    EXPECT_EQ(TriageListItem::closingBracketStart(u"a (b"), std::nullopt);
    // The first closing bracket pairs with the one at index 5, which leaves the last to pair with
    // index 2.
    EXPECT_EQ(TriageListItem::closingBracketStart(u"a (b (c))"), 2);
    EXPECT_EQ(TriageListItem::closingBracketStart(u"a b)"), std::nullopt);
    EXPECT_EQ(TriageListItem::closingBracketStart(u""), std::nullopt);
}
