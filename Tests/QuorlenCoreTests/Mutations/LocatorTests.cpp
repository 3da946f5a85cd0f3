/*
 * Looks up an item again from a saved anchor among the items of the current text, with found,
 * ambiguous or missing as the outcome. Equal text counts first, then the heading and then the
 * neighbours narrow several matches down; the neighbours alone decide when no text matches. Items
 * are built by hand with small numbers for their neighbours, so no document is parsed. The last
 * two tests check that mutations and refusals compare by kind and payload.
 */
#include "Mutations/Locator.h"
#include "Mutations/Mutation.h"
#include "Mutations/Refusal.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorlen;

namespace {

// Text and heading are stored both in the item and in its anchor, and must agree. The path is the
// same throughout, so it never decides a lookup here.
Item item(qsizetype line, const QString& text, std::optional<QString> heading, quint64 neighbours)
{
    Item it;
    it.path = "TODO.md";
    it.line = line;
    it.text = text;
    it.section = heading;
    it.anchor = Anchor{"TODO.md", text, heading, neighbours};
    return it;
}

Anchor anchor(const QString& text, std::optional<QString> heading, quint64 neighbours)
{
    return Anchor{"TODO.md", text, heading, neighbours};
}

// Ambiguous and missing both become nullopt, so a table row that expects a line fails on either.
std::optional<qsizetype> foundLine(const LocateResult& result)
{
    if (result.kind() != LocateResult::Kind::found) return std::nullopt;
    return result.item()->line;
}

}  // namespace

TEST(Locator, FindsByTextHeadingAndNeighbours)
{
    const QString a = "Alpha";
    const std::optional<QString> none;
    const std::optional<QString> work = QString("Work");
    const std::optional<QString> home = QString("Home");
    const struct {
        const char* name;
        std::vector<Item> items;
        Anchor anchor;
        std::optional<qsizetype> found;
    } cases[] = {
        {"same text under another heading", {item(3, a, home, 1)}, anchor(a, work, 9), 3},
        {"neighbours tell two apart",
         {item(1, a, work, 5), item(4, a, work, 6)},
         anchor(a, work, 6),
         4},
        {"heading tells apart", {item(1, a, home, 5), item(4, a, work, 5)}, anchor(a, work, 5), 4},
        {"reworded line by neighbours",
         {item(1, "Beta", work, 7), item(2, "Gamma", work, 8)},
         anchor(a, work, 7),
         1},
        {"no heading first", {item(1, a, work, 7), item(2, a, none, 8)}, anchor(a, none, 9), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(foundLine(Locator::locate(c.anchor, c.items)), c.found) << c.name;
}

TEST(Locator, AsksWhenNeighboursDoNotSingleOneOut)
{
    const std::optional<QString> work = QString("Work");
    const std::vector<Item> two = {item(1, "A", work, 5), item(4, "A", work, 5)};
    const LocateResult both = Locator::locate(anchor("A", work, 5), two);
    // The assertion stops the test before the candidates of a result of another kind are read.
    ASSERT_EQ(both.kind(), LocateResult::Kind::ambiguous);
    EXPECT_EQ(both.candidates(), (std::vector<Candidate>{{1, work}, {4, work}}));
    EXPECT_EQ(both.candidates()[1].lineNumber(), 5);

    // Neighbours 4 belong only to the item under "Home", which the heading has already ruled out.
    // None of the three left has them, so all three remain candidates.
    const std::vector<Item> three = {item(1, "A", work, 1), item(2, "A", work, 2),
                                     item(3, "A", work, 3), item(9, "A", QString("Home"), 4)};
    const LocateResult all = Locator::locate(anchor("A", work, 4), three);
    ASSERT_EQ(all.kind(), LocateResult::Kind::ambiguous);
    EXPECT_EQ(all.candidates(), (std::vector<Candidate>{{1, work}, {2, work}, {3, work}}));

    // Narrowed to the two with matching neighbours; the third is no candidate.
    const std::vector<Item> narrowed = {item(1, "A", work, 5), item(2, "A", work, 6),
                                        item(3, "A", work, 5)};
    EXPECT_EQ(Locator::locate(anchor("A", work, 5), narrowed).candidates(),
              (std::vector<Candidate>{{1, work}, {3, work}}));
}

TEST(Locator, MissingWhenNothingOrTooMuchMatchesByNeighbours)
{
    const std::vector<Item> empty;
    EXPECT_EQ(Locator::locate(anchor("A", std::nullopt, 1), empty), LocateResult::missing());
    // With no equal text, two items sharing the neighbours give missing, not a choice between
    // them: neither is known to be the reworded line.
    const std::vector<Item> twoNeighbours = {item(1, "B", std::nullopt, 1),
                                             item(2, "C", std::nullopt, 1)};
    EXPECT_EQ(Locator::locate(anchor("A", std::nullopt, 1), twoNeighbours),
              LocateResult::missing());
    const std::vector<Item> none = {item(1, "B", std::nullopt, 2)};
    EXPECT_EQ(Locator::locate(anchor("A", std::nullopt, 1), none), LocateResult::missing());
}

TEST(Mutation, ComparesByValueWithPayloads)
{
    EXPECT_EQ(Mutation::setPriority(Priority::p1), Mutation::setPriority(Priority::p1));
    // An absent priority is a payload too, the request to take the priority away, and must differ
    // from any set one.
    EXPECT_NE(Mutation::setPriority(Priority::p1), Mutation::setPriority(std::nullopt));
    EXPECT_NE(Mutation::snooze(SnoozeDay{2025, 3, 7}), Mutation::snooze(std::nullopt));
    EXPECT_EQ(Mutation::setTriage(TriageRecord::later()),
              Mutation::setTriage(TriageRecord::later()));
    EXPECT_NE(Mutation::complete(), Mutation::completeInPost());
    EXPECT_EQ(Mutation::setTest(TestState::fail).testState(), TestState::fail);
}

TEST(Refusal, CarriesItsPayload)
{
    EXPECT_EQ(Refusal::missing("a.md").path(), "a.md");
    EXPECT_TRUE(Refusal::ambiguous({{1, std::nullopt}}).isAmbiguous());
    EXPECT_EQ(Refusal::notApplicable("Already done.").sentence(), "Already done.");
    // Equality covers the sentence and the path, so tests that compare whole refusals also check
    // their wording.
    EXPECT_NE(Refusal::notApplicable("Already done."), Refusal::notApplicable("Already open."));
    EXPECT_NE(Refusal::missing("a.md"), Refusal::missing("b.md"));
}
