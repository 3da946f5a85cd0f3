/*
 * Checks two readers of marked agent messages. TriageList turns numbered items into text, reason
 * and recommended choice, and AgentMap groups sessions and their handoffs under places. Both
 * refuse a copy that has another kind of marker or nothing to list, and both can sum up what they
 * hold in a short text. The last test compares the triage parser with a slow, simple way of
 * reading the same item on thousands of generated copies.
 */
#include "Clipboard/AgentMap.h"
#include "Clipboard/TriageList.h"

#include "Support/TestText.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <random>

using namespace quorlen;
using namespace quorlen::support;

namespace {

const QString kTriage = s(u"\u2423\u2318 Triage \u00B7 review \u00B7 in ~/code/app");
const QString kAgents = s(u"\u2423\u2318 Agents \u00B7 lead");

std::optional<TriageList> triage(const QString& text)
{
    return TriageList::parse(text);
}
std::optional<AgentMap> agents(const QString& text)
{
    return AgentMap::parse(text);
}

}  // namespace

// Only a "Triage" marker makes a triage list; the items carry their tails' reasons and the
// recommended choice when it is one of plan, later or drop.
TEST(TriageListTest, ReadsItemsAndTails)
{
    // The last one is the bare word: without the two signs in front of it, it is no marker.
    for (const QString& marker : {s(u"\u2423\u2318 Questions"), kAgents, QString("Triage")})
        EXPECT_FALSE(triage(marker + "\n1. Add caching (recommended: plan)"))
            << marker.toStdString();
    EXPECT_FALSE(triage(kTriage + "\nno items here"));

    const auto list = triage(kTriage +
                             "\n# Findings\n\n"
                             "1. Add caching to the index (slow start; recommended: plan)\n"
                             "2. Rename the target (recommended: maybe)\n"
                             "3. Fix the crash)\n"
                             "4. Add caching for the\n"
                             "   index (slow start; Recommended Drop)\n"
                             "# Not a title\n"
                             "Outside any item\n"
                             "  5. continues four\n");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->caption, kTriage);
    EXPECT_EQ(list->title, QString("Findings"));
    using I = TriageList::Item;
    // Item 2 recommends something unknown, so its whole tail stays as the reason. Item 4 shows
    // what a late continuation does: its tail is first read and written back as "recommended:
    // drop", then the indented "5." line follows it. The tail no longer ends the item, so it
    // becomes plain text and both reason and choice are lost. The unindented lines between them
    // belong to no item.
    EXPECT_EQ(
        list->items,
        (std::vector<I>{
            I{1, "Add caching to the index", "slow start", TriageChoice::plan},
            I{2, "Rename the target", "recommended: maybe", std::nullopt},
            I{3, "Fix the crash)", std::nullopt, std::nullopt},
            I{4, "Add caching for the index (slow start; recommended: drop) 5. continues four",
              std::nullopt, std::nullopt},
        }));
    // Keys are item indexes, so key 2 prints as number 3, and the lines follow the order of the
    // items, not of the call.
    EXPECT_EQ(list->summary({{2, TriageChoice::later}, {0, TriageChoice::drop}}),
              "1. Drop\n3. Later");
    EXPECT_EQ(list->summary({}), "");
}

// Sessions group under places; handoffs go to the last session; the summary counts both.
TEST(AgentMapTest, ReadsPlacesSessionsAndHandoffs)
{
    for (const QString& marker : {s(u"\u2423\u2318 Questions"), kTriage})
        EXPECT_FALSE(agents(marker + "\nshop\n- docs")) << marker.toStdString();
    // A place without a session is not enough to make a map.
    EXPECT_FALSE(agents(kAgents + "\nshop\nNotes"));

    const auto map = agents(kAgents +
                            "\n-> nobody: ignored before any session\n"
                            "- lone: Runs alone.\n"
                            "shop (~/code/shop)\n"
                            "  - Shop docs: Writes the help pages. Lane: docs/\n"
                            "    \u2192 api: the new endpoints\n"
                            "* shop\n"
                            "-> docs\n"
                            "Empty (~/nothing)\n"
                            "Server (API) (~/code/api)\n"
                            "\u2022 review\n");
    ASSERT_TRUE(map);
    using S = AgentMap::Session;
    using H = AgentMap::Handoff;
    using P = AgentMap::Place;
    // A session before the first place goes under "elsewhere", and a place without sessions is
    // left out, as "Empty" is. Only the last brackets hold the folder, so "Server (API)" keeps its
    // own. The role loses its closing full stop, and the text from "Lane:" on is split off. A
    // handoff without a colon has an empty note.
    EXPECT_EQ(map->places,
              (std::vector<P>{
                  P{"elsewhere", std::nullopt, {S{"lone", "Runs alone", std::nullopt, {}}}},
                  P{"shop",
                    "~/code/shop",
                    {S{"Shop docs",
                       "Writes the help pages",
                       "Lane: docs/",
                       {H{"api", "the new endpoints"}}},
                     S{"shop", "", std::nullopt, {H{"docs", ""}}}}},
                  P{"Server (API)", "~/code/api", {S{"review", "", std::nullopt, {}}}},
              }));
    // The place's name is dropped from the front of a session's name in any case. A session named
    // just like its place keeps the name, as nothing would be left of it.
    EXPECT_EQ(map->places[1].shortName(u"Shop docs"), "docs");
    EXPECT_EQ(map->places[1].shortName(u"shop"), "shop");
    // The sessions add up as 1 + 2 + 1.
    EXPECT_EQ(map->summary(), "4 sessions in 3 places");
    // Empty brackets are removed from the name but give no folder.
    EXPECT_EQ(AgentMap::place(u"Notes ()"), (P{"Notes", std::nullopt, {}}));
    EXPECT_EQ(AgentMap::place(u"-docs").name, "-docs");

    struct Case {
        const char* text;
        const char* summary;
    };
    for (const Case& c : {Case{"shop\n- a", "1 session in 1 place"},
                          Case{"shop\n- a\n- b", "2 sessions in 1 place"}})
        EXPECT_EQ(agents(kAgents + "\n" + c.text)->summary(), c.summary);
}

// A long item is read piece by piece; it must read exactly as rebuilding the item from its
// written form and each continuation line, one line at a time, would read it.
TEST(TriageListTest, LongItemsReadAsLineByLine)
{
    // The pieces are chosen to open, close and break a tail in odd places. Some, like
    // "recommended:" and "drop", have a meaning only together, so a line break can fall between
    // them.
    const QStringList tokens = {"a",
                                "word",
                                "(",
                                ")",
                                ";",
                                "recommended: plan",
                                "**",
                                "(x)",
                                "(a; b)",
                                "Recommended Drop",
                                " ",
                                "later)",
                                "recommended:",
                                "drop"};
    // A fixed seed gives the same copies on each run, so a failure can be repeated. The remainder
    // is used instead of a standard distribution, whose results may differ between libraries.
    std::mt19937 random(7);
    // Joins one to most tokens with nothing between them; blanks come only from the blank token.
    // Trimming can leave an empty string, which the callers skip.
    auto piece = [&](int most) {
        QString out;
        const int n = 1 + int(random() % most);
        for (int i = 0; i < n; ++i) out += tokens[int(random() % tokens.size())];
        return out.trimmed();
    };
    for (int round = 0; round < 3000; ++round) {
        const QString first = piece(6);
        if (first.isEmpty()) continue;
        TriageListItem expected = TriageListItem::make(1, first);
        QString copy = kTriage + "\n1. " + first + "\n";
        const int lines = int(random() % 6);
        for (int i = 0; i < lines; ++i) {
            const QString line = piece(4);
            // An empty piece is left out of both the copy and the expected item, so the two stay
            // in step.
            if (line.isEmpty()) continue;
            copy += "   " + line + "\n";
            // The expected item is built anew from its written form for each line. A tail that was
            // complete can turn back into text, and one split over two lines can become complete;
            // the parser must reach the same item.
            expected = TriageListItem::make(1, expected.written() + " " + line);
        }
        const auto list = triage(copy);
        ASSERT_TRUE(list) << copy.toStdString();
        // Asserts, not expectations, so the first bad copy ends the test and does not flood the
        // log.
        ASSERT_EQ(list->items.size(), 1u);
        ASSERT_EQ(list->items.front(), expected) << copy.toStdString();
    }
}
